// The contract board, run from the port screen.
#pragma once

#include <cstdint>

// The port screen with the board over it, button `hot` highlighted (-1 none): the active
// contract, or the current port's offer selected by contract_offer_index.
void draw_contract_board(int16_t hot);
// Answers 1 to leave the board, also after a contract was accepted.
int16_t contract_board_action(int16_t id);
// Runs until BACK, Esc or B, or until a contract is accepted.
void run_contract_board();
