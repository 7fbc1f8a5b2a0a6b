#include "game/records/save.h"

#include <cstdio>
#include <cstring>

#include "common/files.h"

#include "game/records/logbook.h"
#include "game/records/save_format.h"
#include "game/rules/contracts.h"
#include "game/state/game_state.h"
#include "game/state/standing.h"

namespace {

constexpr size_t FILE_BASE_CHARS = 8;
// The current version is the largest; bytes beyond a version's size are ignored.
constexpr size_t LARGEST_SAVE_FILE_BYTES = SAVE_FILE_BYTES;

// Reads up to max bytes from the start of the file; -1 when it cannot be opened.
long read_file_start(const char* name, uint8_t* buffer, size_t max) {
    File file;
    if (!file_open(file, name, FileMode::READ)) {
        return -1;
    }
    const size_t got = file_read(file, buffer, max);
    file_close(file);
    return static_cast<long>(got);
}

// Writes the new contents under a temporary name, commits them to the disk and only then
// renames them over the old file, so a failed save never costs the previous one.
bool replace_file(const char* name, const char* temporary_name, const uint8_t* bytes, size_t size) {
    File file;
    if (!file_open(file, temporary_name, FileMode::WRITE)) {
        return false;
    }
    const bool written =
        file_write(file, bytes, size) == size && pc::dos_commit(file.handle) == pc::DOS_OK;
    file_close(file);
    if (!written || pc::dos_rename(temporary_name, name) != pc::DOS_OK) {
        pc::dos_delete(temporary_name);
        return false;
    }
    return true;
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

void validate_loaded_state() {
    GameState& s = game_state;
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
    repair_ring_counters(s.log_count, s.log_head, clear_logbook);
    validate_standing();
    validate_port_events();
    repair_ring_counters(s.ledger_count, s.ledger_head, clear_ledger);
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

int16_t save_game(char (&file_name)[SAVE_FILE_NAME_SIZE]) {
    char captain_name[CAPTAIN_NAME_SIZE];
    std::memcpy(captain_name, game_state.captain_name, CAPTAIN_NAME_SIZE);
    terminate_text(captain_name);
    save_file_name(captain_name, file_name);

    uint8_t file[SAVE_FILE_BYTES];
    encode_save_file(game_state, file);
    char temporary[SAVE_FILE_NAME_SIZE];
    temporary_file_name(file_name, temporary);
    return replace_file(file_name, temporary, file, sizeof file) ? 1 : 0;
}

int16_t load_game(const char* typed_name, char (&file_name)[SAVE_FILE_NAME_SIZE]) {
    save_file_name(typed_name, file_name);
    uint8_t file[LARGEST_SAVE_FILE_BYTES];
    const long size = read_file_start(file_name, file, sizeof file);
    if (size < 0) {
        return 0;
    }
    return load_save_image(file, static_cast<size_t>(size));
}

int16_t load_save_image(const uint8_t* bytes, size_t size) {
    if (size < SAVE_HEADER_BYTES) {
        return 0;
    }
    const SaveVersion* row = find_save_version(bytes, read_le16(bytes + SAVE_MAGIC_BYTES + 1));
    if (row == nullptr || size < row->file_bytes) {
        return 0;
    }
    const uint8_t* payload = bytes + SAVE_HEADER_BYTES;
    const bool migrated = row->version != SAVE_VERSION;
    if (migrated) {
        decode_old_payload(row->version, payload, game_state);
    } else {
        decode_game_state(payload, game_state);
    }
    terminate_texts();
    // Repaired counters first: the migration entry goes into the logbook's ring.
    validate_loaded_state();
    if (migrated) {
        note_migration(*row);
    }
    contract_offer_index = 0;
    logbook_page = 0;
    ledger_page = 0;
    return 1;
}
