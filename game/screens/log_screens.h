// The logbook and the financial ledger as paged lists over the cabin, eight entries a page,
// oldest first. The page each shows survives between visits (logbook_page, ledger_page).
#pragma once

#include <cstdint>

// The list over the cabin with button `hot` highlighted (-1 none).
void draw_logbook_screen(int16_t hot);
void draw_ledger_screen(int16_t hot);
// Each runs until BACK, Esc or B.
void run_logbook_screen();
void run_ledger_screen();
