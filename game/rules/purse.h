// Money coming into and going out of the purse. The purse is 16-bit: every addition saturates at
// 32767 so a rich captain never wraps round to debt.
#pragma once

#include <cstdint>

// Adds amount to game_state.ducats; the result is kept within 0..32767 (only damaged saved
// numbers could push it below 0).
void add_ducats(int16_t amount);

// Takes amount, which the caller has checked is there, out of the purse with the sound of
// coins and a ledger expense line of text.
void pay_ducats(int16_t amount, const char* text);
