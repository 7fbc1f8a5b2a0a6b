// The calls the game makes to the mouse driver (interrupt 33h). The driver's own pointer is never
// shown; the game draws its cursor (game/media/cursor.h).
#pragma once

#include <cstdint>

// A mouse driver answered; set by find_mouse, before the intro and again by the main menu.
extern int16_t mouse_present;

// 1 when a driver answers the reset; a wheel it has is then reported too.
int16_t mouse_reset();
// Resets the driver and sets mouse_present; a mouse gets the whole screen for its range and
// its own pointer hidden.
void find_mouse();
void mouse_hide();
// The pointer's range: the whole 320 x 200 screen.
void mouse_set_range();
void mouse_read(int16_t& x, int16_t& y, int16_t& buttons);
// Notches of the wheel turned since the last call, as the reads saw them (towards the user
// positive); 0 without a wheel.
int16_t mouse_wheel_turned();
