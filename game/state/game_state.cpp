#include "game/state/game_state.h"

GameState game_state;
