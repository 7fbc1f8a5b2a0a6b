// Test stand-in for the screen toolkit and the sound driver: records every show_message and
// play_effect call in order, so tests can compare the exact sequence an action produces.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "feedback.h"

struct RecordedCall {
    bool is_effect = false;
    MessageStyle style = MSG_STANDARD;
    std::string title;
    std::string line;
    bool has_line = false; // false when the line was null
    SoundEffect effect = CLICK;

    bool operator==(const RecordedCall&) const = default;
};

// Expected entries, written as message_call(MSG_SEA, "PORT NEWS", "LASTS 24 HOURS").
RecordedCall message_call(MessageStyle style, const char* title, const char* line);
RecordedCall effect_call(SoundEffect effect);

// Every call since the last clear, oldest first.
extern std::vector<RecordedCall> recorded_calls;
void clear_recorded_calls();

// Readable form for test failure output (GoogleTest picks up PrintTo).
std::string describe(const RecordedCall& call);
void PrintTo(const RecordedCall& call, std::ostream* out);
