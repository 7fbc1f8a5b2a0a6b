/*
 * Replaces the real message and sound calls with ones that append to a shared list. Expected
 * entries in tests and recorded ones come from the same two builders, so they compare field by
 * field; describe() turns an entry into text when a comparison fails. The list grows until it is
 * cleared.
 */
#include "feedback_recorder.h"

std::vector<RecordedCall> recorded_calls;

RecordedCall message_call(MessageStyle style, const char* title, const char* line) {
    RecordedCall call;
    call.style = style;
    call.title = title ? title : "";
    // Null and "" both store an empty string, and this flag alone keeps them unequal.
    call.has_line = line != nullptr;
    call.line = line ? line : "";
    return call;
}

RecordedCall effect_call(SoundEffect effect) {
    RecordedCall call;
    call.is_effect = true;
    call.effect = effect;
    return call;
}

void clear_recorded_calls() {
    recorded_calls.clear();
}

std::string describe(const RecordedCall& call) {
    static const char* const style_names[] = {"MSG_STANDARD", "MSG_PORT", "MSG_CABIN",
                                              "MSG_SHIPYARD", "MSG_SEA"};
    // Indexed by the SoundEffect value, so the names must keep the enum's order and number
    // SOUND_EFFECT_COUNT.
    static const char* const effect_names[] = {"CLICK",  "COININ", "COINOUT", "SAIL",
                                               "ARRIVE", "STORM",  "WRECK",   "SUCCESS",
                                               "FAIL",   "EVENT",  "WARN"};
    if (call.is_effect) {
        int e = call.effect;
        return std::string("effect ") +
               (e >= 0 && e < SOUND_EFFECT_COUNT ? effect_names[e] : std::to_string(e));
    }
    int s = call.style;
    std::string text = std::string("message ") +
                       (s >= 0 && s <= MSG_SEA ? style_names[s] : std::to_string(s)) + " \"" +
                       call.title + "\"";
    text += call.has_line ? " / \"" + call.line + "\"" : " / null";
    return text;
}

void PrintTo(const RecordedCall& call, std::ostream* out) {
    *out << describe(call);
}

void show_message(MessageStyle style, const char* title, const char* line) {
    recorded_calls.push_back(message_call(style, title, line));
}

int16_t play_effect(SoundEffect effect) {
    recorded_calls.push_back(effect_call(effect));
    return 1;
}
