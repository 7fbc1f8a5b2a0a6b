// Money coming into the purse. The purse is 16-bit: every addition saturates at 32767 so a
// rich captain never wraps round to debt.
#pragma once

#include <cstdint>

// Adds amount to game_state.ducats; the result is kept within 0..32767 (only damaged saved
// numbers could push it below 0).
void add_ducats(int16_t amount);
