// The logbook and the financial ledger: two rings of the 24 newest dated texts in game_state.
#pragma once

#include <cstdint>

// Appends "DD.MM.YYYY text" to the logbook; null does nothing.
void log_event(const char* text);
// Appends "DD.MM.YYYY +amount text" to the ledger; nothing for an amount of 0 or less; null
// text reads "INCOME".
void record_income(int16_t amount, const char* text);
// Appends "DD.MM.YYYY -amount text"; null text reads "EXPENSE".
void record_expense(int16_t amount, const char* text);

// Empty the list.
void clear_logbook();
void clear_ledger();
// How often each list was emptied this program run: the list screens start again from the first
// page when this moves on.
uint32_t logbook_clears();
uint32_t ledger_clears();

// Text of the entry with display index n (0 = oldest); "" when there is no such entry.
const char* logbook_entry(int16_t n);
const char* ledger_entry(int16_t n);
