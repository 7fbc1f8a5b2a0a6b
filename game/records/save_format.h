// The save file's byte layout: an 11-byte header ("NAUTICxx", a 0 byte, a 16-bit version)
// and the game record packed little-endian field by field, whatever the in-memory layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game_state.h"

constexpr size_t SAVE_MAGIC_BYTES = 8;
constexpr size_t SAVE_HEADER_BYTES = 11;
constexpr size_t GAME_STATE_BYTES = 3235;
constexpr size_t SAVE_FILE_BYTES = SAVE_HEADER_BYTES + GAME_STATE_BYTES;
constexpr int16_t SAVE_VERSION = 6;
constexpr char CURRENT_SAVE_MAGIC[] = "NAUTIC30";

// One readable save format: magic, version and the whole file's size.
struct SaveVersion {
    const char* magic;
    int16_t version;
    size_t file_bytes;
};

// The row whose magic (first 8 bytes of the file) and version both match, or null.
const SaveVersion* find_save_version(const uint8_t* magic, int16_t version);

// Writes the header of the current version and the packed record: SAVE_FILE_BYTES bytes.
void encode_save_file(const GameState& state, uint8_t* file);

// Reads the packed record (GAME_STATE_BYTES bytes) into state unchanged.
void decode_game_state(const uint8_t* payload, GameState& state);

// Copies what an older version's payload holds into a zeroed state: texts cut to their width,
// standing and events of ports 0..3 only. What the version lacked stays empty (no log, ledger or
// event), except standing, which reads 50 for every port it did not store.
void decode_old_payload(int16_t version, const uint8_t* payload, GameState& state);

// 16-bit little-endian helpers.
int16_t read_le16(const uint8_t* bytes);
void write_le16(uint8_t* bytes, int16_t value);
