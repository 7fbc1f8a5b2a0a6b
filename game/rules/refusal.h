// Why the captain may not do something, asked once per action: the rule that does it and the
// screen that offers it read the same answer, so each check and its message exist once.
#pragma once

#include <cstdint>

#include "feedback.h"

// The title and line of the message box that refuses; no title when nothing stands in the way.
struct Refusal {
    const char* title = nullptr;
    const char* line = nullptr;

    explicit operator bool() const { return title != nullptr; }
};

// Shows the refusal in the style of the screen it comes from; answers 0, what a refused action
// answers.
inline int16_t refuse(MessageStyle style, const Refusal& refusal) {
    show_message(style, refusal.title, refusal.line);
    return 0;
}
