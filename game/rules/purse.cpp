#include "game/rules/purse.h"

#include "game/rules/saturate.h"
#include "game/state/game_state.h"

void add_ducats(int16_t amount) {
    game_state.ducats = saturate16(int32_t{game_state.ducats} + amount);
}
