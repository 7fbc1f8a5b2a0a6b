// The logbook and the financial ledger as paged lists over the cabin, eight entries a page,
// oldest first.
#pragma once

#include <cstdint>

#include "view_value.h"

// The page each list shows (0-based): kept between visits, the first again once the list was
// emptied or a game loaded.
extern ViewValue logbook_page;
extern ViewValue ledger_page;

// Each runs until BACK, Esc or B.
void run_logbook_screen();
void run_ledger_screen();
