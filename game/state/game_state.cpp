/*
 * Defines the one zero-initialised game record that all rules share.
 */
#include "game_state.h"

GameState game_state;
