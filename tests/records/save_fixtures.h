// Save files built in code: a game in progress with a distinct value in every field, and the
// same game in the current and every older file format.
#pragma once

#include <cstdint>
#include <string>

#include "game_state.h"

using Bytes = std::string;

GameState sample_state();

// The current format's whole file.
Bytes encode(const GameState& state);

// The file of an older version (1..5): the current payload without what that version lacked.
Bytes old_version_file(const GameState& state, int16_t version);

Bytes le16(int16_t value);
int16_t le16_at(const Bytes& bytes, size_t at);
Bytes header(const char* magic, int16_t version);
