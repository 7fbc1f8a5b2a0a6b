// The tavern screen, run from the port screen.
#pragma once

void run_tavern_screen();
