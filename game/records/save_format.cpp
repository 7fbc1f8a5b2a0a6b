/*
 * Turns the game state into the bytes of a save file and back, in the current layout or an older
 * one. The visit functions walk the fields in file order and hand each to a visitor: ByteCounter
 * adds up sizes at compile time, Writer packs, Reader unpacks and MigratingReader unpacks older
 * files. Current files go through visit_record whole, while decode_old_payload picks the groups
 * its version stored. The decoders take the length as given, so the caller must first find the
 * version's row and compare the file's size with it.
 */
#include "save_format.h"

#include <cstring>
#include <initializer_list>

#include "standing.h"

namespace {

// The sizes count the whole file and grow by what each version added: 3 brought four standings,
// 1658 + 4 x 2 = 1666, and 5 brought two values for each of four ports, 3206 + 16 = 3222.
constexpr SaveVersion SAVE_VERSIONS[] = {
    {"NAUTIC18", 1, 118},  {"NAUTIC22", 2, 1658},
    {"NAUTIC23", 3, 1666}, {"NAUTIC24", 4, 3206},
    {"NAUTIC25", 5, 3222}, {CURRENT_SAVE_MAGIC, SAVE_VERSION, SAVE_FILE_BYTES},
};

constexpr int OLD_VERSION_PORTS = 4;

// The record's fields in file order, in groups that older versions stored or lacked. One list
// serves writing, reading and migrating, so the three can never disagree on the layout.
template <typename State, typename Visitor>
constexpr void visit_voyage_fields(State& s, Visitor& v) {
    v.text(s.captain_name);
    // The braces deduce one pointer type, so a field of another type stops the build. The order
    // here is the order in the file: moving an entry would make existing saves read into the wrong
    // fields.
    for (auto* field : {&s.port,
                        &s.ducats,
                        &s.difficulty,
                        &s.year,
                        &s.month,
                        &s.day,
                        &s.hour,
                        &s.has_ship,
                        &s.ship_type,
                        &s.ship_speed,
                        &s.cargo_capacity,
                        &s.cargo_used,
                        &s.crew_capacity,
                        &s.hull,
                        &s.sails,
                        &s.crew,
                        &s.morale,
                        &s.fatigue,
                        &s.wage,
                        &s.wages_unpaid,
                        &s.supply_shortage,
                        &s.deserters,
                        &s.contract_active,
                        &s.contract_from,
                        &s.contract_to,
                        &s.contract_cargo,
                        &s.contract_reward,
                        &s.contract_deadline,
                        &s.contract_hours}) {
        v.number(*field);
    }
    v.text(s.contract_goods);
    v.numbers(s.hold, GOOD_COUNT);
}

// A record ring: its count, its head and every entry's text.
template <typename Number, typename Entries, typename Visitor>
constexpr void visit_ring(Number& count, Number& head, Entries& entries, Visitor& v) {
    v.number(count);
    v.number(head);
    for (auto& entry : entries) {
        v.text(entry.text);
    }
}

template <typename State, typename Visitor> constexpr void visit_log_fields(State& s, Visitor& v) {
    visit_ring(s.log_count, s.log_head, s.log, v);
}

template <typename State, typename Visitor>
constexpr void visit_ledger_fields(State& s, Visitor& v) {
    visit_ring(s.ledger_count, s.ledger_head, s.ledger, v);
}

template <typename State, typename Visitor> constexpr void visit_record(State& s, Visitor& v) {
    visit_voyage_fields(s, v);
    visit_log_fields(s, v);
    v.numbers(s.standing, PORT_COUNT);
    visit_ledger_fields(s, v);
    v.numbers(s.port_event, PORT_COUNT);
    v.numbers(s.port_event_hours, PORT_COUNT);
}

struct ByteCounter {
    size_t bytes = 0;

    constexpr void number(const int16_t&) { bytes += 2; }
    constexpr void numbers(const int16_t*, int count) { bytes += 2 * static_cast<size_t>(count); }
    template <size_t N> constexpr void text(const char (&)[N]) { bytes += N; }
};

constexpr size_t packed_record_bytes() {
    const GameState state{};
    ByteCounter counter;
    visit_record(state, counter);
    return counter.bytes;
}

static_assert(packed_record_bytes() == GAME_STATE_BYTES, "the field list misses a field");

struct Writer {
    uint8_t* at;

    void number(const int16_t& value) {
        write_le16(at, value);
        at += 2;
    }
    void numbers(const int16_t* values, int count) {
        for (int i = 0; i < count; ++i) {
            number(values[i]);
        }
    }
    template <size_t N> void text(const char (&field)[N]) {
        std::memcpy(at, field, N);
        at += N;
    }
};

// Takes every byte as stored.
struct Reader {
    const uint8_t* at;

    void number(int16_t& value) {
        value = read_le16(at);
        at += 2;
    }
    void numbers(int16_t* values, int count) {
        for (int i = 0; i < count; ++i) {
            number(values[i]);
        }
    }
    // No terminator is added, so a damaged file can leave the text without one; load_save_image
    // terminates the texts afterwards.
    template <size_t N> void text(char (&field)[N]) {
        std::memcpy(field, at, N);
        at += N;
    }
};

// Older versions: a text is copied up to its first 0 and at most N - 1 characters, the rest of
// the field left zero.
struct MigratingReader : Reader {
    // Hides Reader::text, which works because the visit functions are templates and see the
    // concrete type; numbers still come from the base.
    template <size_t N> void text(char (&field)[N]) {
        std::memset(field, 0, N);
        for (size_t i = 0; i < N - 1 && at[i] != 0; ++i) {
            field[i] = static_cast<char>(at[i]);
        }
        // Skips the full stored width even when the copy stopped early, or every later field would
        // be read from the wrong place.
        at += N;
    }
};

} // namespace

int16_t read_le16(const uint8_t* bytes) {
    // The cast to signed makes FF FF read as -1; 34 12 gives 0x1234.
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

void write_le16(uint8_t* bytes, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(bits & 0xFF);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
}

const SaveVersion* find_save_version(const uint8_t* magic, int16_t version) {
    for (const SaveVersion& row : SAVE_VERSIONS) {
        // Magic and version must agree on one row: NAUTIC22 with version 3 finds nothing.
        if (row.version == version && std::memcmp(magic, row.magic, SAVE_MAGIC_BYTES) == 0) {
            return &row;
        }
    }
    return nullptr;
}

void encode_save_file(const GameState& state, uint8_t* file) {
    std::memcpy(file, CURRENT_SAVE_MAGIC, SAVE_MAGIC_BYTES);
    file[SAVE_MAGIC_BYTES] = 0;
    write_le16(file + SAVE_MAGIC_BYTES + 1, SAVE_VERSION);
    Writer writer{file + SAVE_HEADER_BYTES};
    visit_record(state, writer);
}

void decode_game_state(const uint8_t* payload, GameState& state) {
    Reader reader{payload};
    visit_record(state, reader);
}

void decode_old_payload(int16_t version, const uint8_t* payload, GameState& state) {
    // Clearing first leaves zeros in every group the version lacks, such as the ring counts and
    // the port events.
    state = GameState{};
    MigratingReader reader{{payload}};
    visit_voyage_fields(state, reader);
    if (version >= 2) {
        visit_log_fields(state, reader);
    }
    int stored_standings = 0;
    if (version >= 3) {
        reader.numbers(state.standing, OLD_VERSION_PORTS);
        stored_standings = OLD_VERSION_PORTS;
    }
    // Versions 1 and 2 stored no standings, so all ports get START_STANDING; from 3 on only those
    // past the fourth do.
    for (int port = stored_standings; port < PORT_COUNT; ++port) {
        state.standing[port] = START_STANDING;
    }
    if (version >= 4) {
        visit_ledger_fields(state, reader);
    }
    if (version >= 5) {
        // Old files hold four events, then four hour counts; the other ports keep the zeros set
        // above.
        reader.numbers(state.port_event, OLD_VERSION_PORTS);
        reader.numbers(state.port_event_hours, OLD_VERSION_PORTS);
    }
}
