/*
 * Changes the purse: income is clamped, while a payment is subtracted as given, then sounded and
 * recorded.
 */
#include "purse.h"

#include <algorithm>

#include "feedback.h"
#include "game_state.h"
#include "logbook.h"

void add_ducats(int16_t amount) {
    // Summed in 32 bits: 30000 + 5000 gives 35000, stored as 32767.
    const int32_t sum = int32_t{game_state.ducats} + amount;
    game_state.ducats = static_cast<int16_t>(std::clamp<int32_t>(sum, 0, INT16_MAX));
}

void pay_ducats(int16_t amount, const char* text) {
    game_state.ducats -= amount;
    play_effect(COINOUT);
    record_expense(amount, text);
}
