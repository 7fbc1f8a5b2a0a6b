// What a media module's last operation came to: one text per module of at most 79 characters,
// "NO ERROR" after a success.
#pragma once

#include <cstdint>
#include <cstdio>

struct ErrorText {
    char text[80] = "NO ERROR";

    void set(const char* message) { std::snprintf(text, sizeof text, "%s", message); }
    // Sets the text and answers 0, what a failed operation answers.
    int16_t fail(const char* message) {
        set(message);
        return 0;
    }
};
