// The keyboard focus of a screen: which of its places (its buttons, or the places it names, as
// the sea map's ports) Enter and Space act on. Tab and Shift+Tab go through the places in
// reading order, the arrows and the pad's D-pad to the nearest place in their direction.
#pragma once

#include <cstdint>

#include "toolkit.h"

enum class FocusDirection : uint8_t { UP, DOWN, LEFT, RIGHT };

// The most places a screen has (the name grid's 41 cells).
constexpr int16_t FOCUS_MAX_PLACES = 48;

// A screen's places in reading order: by their top edge, then by their left edge.
struct FocusPlaces {
    Button places[FOCUS_MAX_PLACES];
    int16_t count = 0;
};

FocusPlaces places_in_reading_order(ButtonTable table);

// The index of the place with this id, or -1.
int16_t place_index(const FocusPlaces& places, int16_t id);

// The place after (delta 1) or before (delta -1) the one at index, wrapping round; from -1 the
// first (or the last).
int16_t step_focus(const FocusPlaces& places, int16_t index, int16_t delta);

// The nearest place whose centre lies that way from the centre of the one at index: of those
// in line with it (overlapping it across the direction) the nearest along the way, else the
// nearest counting a step across twice; index itself when there is none, the first place from
// -1.
int16_t focus_toward(const FocusPlaces& places, int16_t index, FocusDirection direction);

// The direction of an arrow key or a pad's D-pad key; false for any other key.
bool focus_direction_of(ScreenKey key, FocusDirection& direction);
