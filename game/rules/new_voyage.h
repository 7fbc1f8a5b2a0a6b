// The new-voyage form's values and the start of a new game from them.
#pragma once

#include <cstdint>

#include "game_state.h"

// What the new-voyage form chooses; program run, not saved.
struct NewVoyageForm {
    char name[CAPTAIN_NAME_SIZE];
    PortId port;
    int16_t purse; // purse choice 0..2
    Difficulty difficulty;
};

extern NewVoyageForm new_voyage_form;

// CAPTAIN, RAGUSA, 320 DUCATS, NORMAL.
void reset_new_voyage_form();
// How often the form was reset this program run: the form screen starts again with name entry
// off and the port row focused when this moves on.
uint32_t form_resets();

// Fills game_state for a fresh game from new_voyage_form.
void new_voyage();
