// The logbook and the financial ledger as paged lists over the cabin, eight entries a page,
// oldest first. The page each shows survives between visits (logbook_page, ledger_page).
#pragma once

#include <cstdint>

// Each runs until BACK, Esc or B.
void run_logbook_screen();
void run_ledger_screen();
