// The contract board, run from the port screen.
#pragma once

#include <cstdint>

#include "view_value.h"

// Which of the current port's offers the board shows (0-based): the first again after a
// contract was cleared or a game loaded, otherwise kept when the ship moves on.
extern ViewValue contract_offer_index;

// Offer table row selected at the current port, or -1 when the port has none; brings the index
// into the port's offers (to 0 when it has none).
int16_t current_offer();
// Page through the current port's offers, wrapping round.
void prev_offer();
void next_offer();

// The port screen with the board over it, button `hot` highlighted (-1 none): the active
// contract, or the current port's offer selected by contract_offer_index.
void draw_contract_board(int16_t hot);
// Answers 1 to leave the board, also after a contract was accepted.
int16_t contract_board_action(int16_t id);
// Runs until BACK, Esc or B, or until a contract is accepted.
void run_contract_board();
