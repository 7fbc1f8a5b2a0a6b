// The market screen, run from the port screen.
#pragma once

void run_market_screen();
