// How the game ends: what it releases on the way out, in which order, and the one way it reports
// an unrecoverable problem.
#pragma once

// Places in the teardown (common/at_exit.h), first to last. A fatal error releases the ship
// sprite, the cursor, the music and the video mode only; the digital sound and the font stay.
enum TeardownRank : int {
    RELEASE_SHIP_SPRITE,
    RELEASE_CURSOR,
    RELEASE_MUSIC,
    RELEASE_DIGITAL_SOUND,
    RELEASE_FONT,
    RELEASE_VIDEO_MODE,
};

// Releases what is held, returns to text mode, prints the error screen, waits for a key and
// ends the program with exit code 1.
[[noreturn]] void fatal_error(const char* title, const char* detail);
