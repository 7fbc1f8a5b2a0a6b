// Sound switched on or off while the game runs, as the setting read at start-up would have had
// it: the FM driver and the card started or released, and the main song again once it is back.
#pragma once

#include <cstdint>

// Answers 0 when sound cannot come on because no FM chip answers: it then stays off.
int16_t switch_sound(int16_t on);
