// The sound set-up program: one text-mode form that chooses sound on or off and writes it to
// VELMARO.CFG.
#pragma once

int setup_main();
