// The port screen, hub of a game: the port's picture, the status panel and the seven buttons.
#pragma once

#include <cstdint>

// The whole screen with button `hot` highlighted (-1 none); also the background of the market,
// contract board, tavern and shipyard screens, which pass -1.
void draw_port_screen(int16_t hot);
// Answers 1 to leave the port screen.
int16_t port_action(int16_t id);
// Runs until MENU, Esc or M.
void run_port_screen();
