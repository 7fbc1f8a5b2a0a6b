// The new-voyage form's values and the start of a new game from them.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"

// Program-run values of the new-voyage form; not saved.
struct NewVoyageForm {
    char name[CAPTAIN_NAME_SIZE];
    PortId port;
    int16_t purse; // purse choice 0..2
    Difficulty difficulty;
    int16_t name_entry;  // 1 while typed characters go into the name
    int16_t focused_row; // 0 port, 1 purse, 2 difficulty: the row Left and Right change
};

extern NewVoyageForm new_voyage_form;

// CAPTAIN, RAGUSA, 320 DUCATS, NORMAL, name entry off, port row focused.
void reset_new_voyage_form();

// Fills game_state for a fresh game from new_voyage_form.
void new_voyage();
