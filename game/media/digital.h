// The game's sound effects: the card found at start-up with sound on, and an effect loaded,
// played to its end and freed each time one is asked for.
#pragma once

#include <cstdint>

#include "blaster.h"
#include "feedback.h"

// Digital sound was set up; a Sound Blaster answered.
extern int16_t digital_ready;
extern int16_t digital_present;
extern SoundBlaster game_card;

void digital_start();
void digital_end();
void play_click();
// play_effect is declared in game/rules/feedback.h.
