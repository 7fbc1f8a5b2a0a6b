// The cabin screen, run from the port screen.
#pragma once

void run_cabin_screen();
