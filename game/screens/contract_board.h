// The contract board, run from the port screen.
#pragma once

void run_contract_board();
