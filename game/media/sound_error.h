// The digital sound's one error text (at most 79 characters, "NO ERROR" after a success), set by
// the card, the DSP, DMA and interrupt steps and the samples alike.
#pragma once

#include <cstdint>

const char* sound_error_text();
void set_sound_error(const char* text);
// Sets the text and answers 0, what a failed step answers.
int16_t sound_failure(const char* text);
