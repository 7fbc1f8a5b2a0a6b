// The options, over any screen (F2) and from the main menu: sound on or off (VELMARO.CFG, as
// the set-up program writes it), the music's and the effects' volume, full screen and the FM
// synthesis (kept by the host for the next run), and where all of it is kept. Every change
// takes effect at once; Esc, F2 or BACK close the panel.
#pragma once

void run_options_panel();
