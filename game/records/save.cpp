#include "save.h"

#include <cstdio>
#include <cstring>

#include "files.h"

#include "game_state.h"
#include "logbook.h"
#include "save_format.h"
#include "standing.h"

namespace {

constexpr size_t FILE_BASE_CHARS = 8;
// The current version is the largest; bytes beyond a version's size are ignored.
constexpr size_t LARGEST_SAVE_FILE_BYTES = SAVE_FILE_BYTES;

// What the game state was at the last save, load or new voyage, packed as a save holds it.
uint8_t unchanged_file[SAVE_FILE_BYTES];
bool unchanged_known = false;

uint32_t games_loaded_count = 0;

// Reads up to max bytes from the start of the file; -1 when it cannot be opened, and then
// `missing` tells whether it is not there at all.
long read_file_start(const char* name, uint8_t* buffer, size_t max, bool& missing) {
    File file;
    if (!file_open(file, name, FileMode::READ)) {
        missing = file_is_missing(file);
        return -1;
    }
    const size_t got = file_read(file, buffer, max);
    file_close(file);
    return static_cast<long>(got);
}

// Every version's header starts with this, then two digits: how a save is told from other files.
constexpr char SAVE_MAGIC_FAMILY[] = "NAUTIC";
constexpr size_t SAVE_MAGIC_FAMILY_CHARS = sizeof SAVE_MAGIC_FAMILY - 1;

bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// What the bytes are to the load and, when READABLE, the version row they load as.
SaveImageVerdict classify_save_image(const uint8_t* bytes, size_t size, const SaveVersion*& row) {
    row = nullptr;
    if (size < SAVE_MAGIC_BYTES ||
        std::memcmp(bytes, SAVE_MAGIC_FAMILY, SAVE_MAGIC_FAMILY_CHARS) != 0 ||
        !is_digit(bytes[6]) || !is_digit(bytes[7])) {
        return SaveImageVerdict::NOT_A_SAVE;
    }
    if (size < SAVE_HEADER_BYTES) {
        return SaveImageVerdict::DAMAGED;
    }
    const int16_t version = read_le16(bytes + SAVE_MAGIC_BYTES + 1);
    row = find_save_version(bytes, version);
    if (row == nullptr) {
        // A later game numbers both its magic and its version on from ours.
        const bool later_magic = std::memcmp(bytes, CURRENT_SAVE_MAGIC, SAVE_MAGIC_BYTES) >= 0;
        return version > SAVE_VERSION && later_magic ? SaveImageVerdict::NEWER_VERSION
                                                     : SaveImageVerdict::DAMAGED;
    }
    if (size < row->file_bytes) {
        row = nullptr;
        return SaveImageVerdict::DAMAGED;
    }
    return SaveImageVerdict::READABLE;
}

// The version row of a file that loads: a known header and at least that version's size.
const SaveVersion* loadable_version(const uint8_t* bytes, size_t size) {
    const SaveVersion* row = nullptr;
    classify_save_image(bytes, size, row);
    return row;
}

bool is_upper_or_digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The temporary file of a save sits beside it with the extension TMP.
void temporary_file_name(const char (&file_name)[SAVE_FILE_NAME_SIZE],
                         char (&temporary)[SAVE_FILE_NAME_SIZE]) {
    std::memcpy(temporary, file_name, SAVE_FILE_NAME_SIZE);
    std::memcpy(std::strrchr(temporary, '.'), ".TMP", 5);
}

// A count outside the ring empties the list; a head outside it restarts at slot 0.
void repair_ring_counters(int16_t& count, int16_t& head, void (*clear_list)()) {
    if (count < 0 || count > RECORD_RING_SIZE) {
        clear_list();
    }
    if (head < 0 || head >= RECORD_RING_SIZE) {
        head = 0;
    }
}

template <size_t N> void terminate_text(char (&text)[N]) {
    text[N - 1] = 0;
}

// Texts from a file are cut to their field so nothing reads past it.
void terminate_texts() {
    terminate_text(game_state.captain_name);
    terminate_text(game_state.contract_goods);
    for (LogEntry& entry : game_state.log) {
        terminate_text(entry.text);
    }
    for (LedgerEntry& entry : game_state.ledger) {
        terminate_text(entry.text);
    }
}

// The first version kept no logbook, so its migration adds no entry either.
void note_migration(const SaveVersion& row) {
    if (row.version == 1) {
        return;
    }
    char entry[32];
    std::snprintf(entry, sizeof entry, "%s SAVE MIGRATED", row.magic);
    log_event(entry);
}

// What the voyage's own numbers may not hold; the rest of the record is repaired where it is
// kept (the logbook, the ledger, the standing and the events).
void repair_voyage(GameState& s) {
    if (s.port < 0 || s.port >= PORT_COUNT) {
        s.port = 0;
    }
    if (s.difficulty < DIFFICULTY_EASY || s.difficulty > DIFFICULTY_HARD) {
        s.difficulty = DIFFICULTY_NORMAL;
    }
    if (s.ship_type < -1 || s.ship_type >= SHIP_TYPE_COUNT) {
        s.has_ship = 0;
        s.ship_type = -1;
    }
}

void validate_loaded_state() {
    GameState& s = game_state;
    repair_voyage(s);
    repair_ring_counters(s.log_count, s.log_head, clear_logbook);
    validate_standing();
    validate_port_events();
    repair_ring_counters(s.ledger_count, s.ledger_head, clear_ledger);
}

// The record of a loadable file, before any repair.
void decode_save_image(const SaveVersion& row, const uint8_t* bytes, GameState& state) {
    const uint8_t* payload = bytes + SAVE_HEADER_BYTES;
    if (row.version != SAVE_VERSION) {
        decode_old_payload(row.version, payload, state);
    } else {
        decode_game_state(payload, state);
    }
}

} // namespace

void save_file_name(const char* captain_name, char (&file_name)[SAVE_FILE_NAME_SIZE]) {
    size_t taken = 0;
    for (const char* c = captain_name ? captain_name : ""; *c != 0 && taken < FILE_BASE_CHARS;
         ++c) {
        const char upper = (*c >= 'a' && *c <= 'z') ? static_cast<char>(*c - 'a' + 'A') : *c;
        if (is_upper_or_digit(upper)) {
            file_name[taken++] = upper;
        }
    }
    if (taken == 0) {
        std::memcpy(file_name, "CAPTAIN", 7);
        taken = 7;
    }
    std::memcpy(file_name + taken, ".SAV", 5);
}

void game_save_file_name(char (&file_name)[SAVE_FILE_NAME_SIZE]) {
    char captain_name[CAPTAIN_NAME_SIZE];
    std::memcpy(captain_name, game_state.captain_name, CAPTAIN_NAME_SIZE);
    terminate_text(captain_name);
    save_file_name(captain_name, file_name);
}

int16_t save_game(char (&file_name)[SAVE_FILE_NAME_SIZE]) {
    game_save_file_name(file_name);
    if (!write_save_file(file_name)) {
        return 0;
    }
    forget_unsaved_changes();
    return 1;
}

int16_t write_save_file(const char (&file_name)[SAVE_FILE_NAME_SIZE]) {
    uint8_t file[SAVE_FILE_BYTES];
    encode_save_file(game_state, file);
    char temporary[SAVE_FILE_NAME_SIZE];
    temporary_file_name(file_name, temporary);
    return file_replace(file_name, temporary, file, sizeof file, "save") ? 1 : 0;
}

int16_t load_game(const char* typed_name, char (&file_name)[SAVE_FILE_NAME_SIZE]) {
    save_file_name(typed_name, file_name);
    return load_game_file(file_name);
}

int16_t load_game_file(const char* file_name) {
    uint8_t file[LARGEST_SAVE_FILE_BYTES];
    bool missing = false;
    const long size = read_file_start(file_name, file, sizeof file, missing);
    if (size < 0 || !load_save_image(file, static_cast<size_t>(size))) {
        return 0;
    }
    forget_unsaved_changes();
    return 1;
}

SaveFileState read_save_summary(const char* file_name, SaveSummary& summary) {
    summary = SaveSummary{};
    uint8_t file[LARGEST_SAVE_FILE_BYTES];
    bool missing = false;
    const long size = read_file_start(file_name, file, sizeof file, missing);
    if (size < 0) {
        return missing ? SaveFileState::MISSING : SaveFileState::DAMAGED;
    }
    if (summarize_save_image(file, static_cast<size_t>(size), summary) !=
        SaveImageVerdict::READABLE) {
        return SaveFileState::DAMAGED;
    }
    return SaveFileState::READABLE;
}

SaveImageVerdict summarize_save_image(const uint8_t* bytes, size_t size, SaveSummary& summary) {
    summary = SaveSummary{};
    const SaveVersion* row = nullptr;
    const SaveImageVerdict verdict = classify_save_image(bytes, size, row);
    if (row == nullptr) {
        return verdict;
    }
    GameState held{};
    decode_save_image(*row, bytes, held);
    repair_voyage(held);
    std::memcpy(summary.captain_name, held.captain_name, CAPTAIN_NAME_SIZE);
    terminate_text(summary.captain_name);
    summary.port = held.port;
    summary.day = held.day;
    summary.month = held.month;
    summary.year = held.year;
    summary.ducats = held.ducats;
    return verdict;
}

bool has_unsaved_changes() {
    uint8_t file[SAVE_FILE_BYTES];
    encode_save_file(game_state, file);
    return !unchanged_known || std::memcmp(file, unchanged_file, sizeof file) != 0;
}

void forget_unsaved_changes() {
    encode_save_file(game_state, unchanged_file);
    unchanged_known = true;
}

void mark_unsaved_changes() {
    unchanged_known = false;
}

uint32_t games_loaded() {
    return games_loaded_count;
}

int16_t load_save_image(const uint8_t* bytes, size_t size) {
    const SaveVersion* row = loadable_version(bytes, size);
    if (row == nullptr) {
        return 0;
    }
    decode_save_image(*row, bytes, game_state);
    terminate_texts();
    // Repaired counters first: the migration entry goes into the logbook's ring.
    validate_loaded_state();
    if (row->version != SAVE_VERSION) {
        note_migration(*row);
    }
    ++games_loaded_count;
    return 1;
}
