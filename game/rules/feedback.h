// What a rule shows and plays. The rules call these; the screen toolkit defines
// show_message and the digital sound driver defines play_effect. Unit tests of the rules
// link a recorder in their place.
#pragma once

#include <cstdint>

enum MessageStyle : int16_t { MSG_STANDARD, MSG_PORT, MSG_CABIN, MSG_SHIPYARD, MSG_SEA, MSG_MENU };

enum SoundEffect : int16_t {
    CLICK,
    COININ,
    COINOUT,
    SAIL,
    ARRIVE,
    STORM,
    WRECK,
    SUCCESS,
    FAIL,
    EVENT,
    WARN,
    SOUND_EFFECT_COUNT
};

// Draws a box over the screen and waits for a key or about two seconds; line may be null.
void show_message(MessageStyle style, const char* title, const char* line);

// Plays one effect to its end; answers 1 when it played. Callers ignore the answer.
int16_t play_effect(SoundEffect effect);
