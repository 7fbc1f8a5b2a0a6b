/*
 * Builds one fixed voyage and turns it into save files for the tests. The current format comes
 * from the game's own encoder; an older file is cut out of that result and put behind an older
 * header, so the old layouts here depend on the current one's offsets. The tests expect many of
 * the voyage's values as plain numbers, so a change to one has to be carried into them.
 */
#include "save_fixtures.h"

#include <algorithm>
#include <cstring>

#include "save_format.h"

namespace {

// The field is zeroed first so that short text is padded with zeros. Text that fills the width
// gets no terminator.
void set_text(char* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width));
}

} // namespace

// A game in progress with a distinct value in every field.
GameState sample_state() {
    GameState s{};
    set_text(s.captain_name, sizeof s.captain_name, "JOHN SMITH");
    s.port = 4;
    s.ducats = 31000;
    s.difficulty = 2;
    s.year = 1488;
    s.month = 6;
    s.day = 3;
    s.hour = 17;
    s.has_ship = 1;
    s.ship_type = 2;
    s.ship_speed = 11;
    s.cargo_capacity = 120;
    s.cargo_used = 73;
    s.crew_capacity = 30;
    s.hull = 64;
    s.sails = 58;
    s.crew = 21;
    s.morale = 66;
    s.fatigue = 12;
    s.wage = 5;
    s.wages_unpaid = 1;
    s.supply_shortage = 3;
    s.deserters = 4;
    s.contract_active = 1;
    s.contract_from = -1;
    s.contract_to = 6;
    s.contract_cargo = 25;
    s.contract_reward = 480;
    s.contract_deadline = 96;
    s.contract_hours = 40;
    set_text(s.contract_goods, sizeof s.contract_goods, "SILK");
    for (int g = 0; g < GOOD_COUNT; ++g) {
        s.hold[g] = static_cast<int16_t>(10 * g - 7);
    }
    // The head is the slot the next entry goes into: entries in slots 0 to 4 make it 5.
    s.log_count = 5;
    s.log_head = 5;
    for (int i = 0; i < RECORD_RING_SIZE; ++i) {
        set_text(s.log[i].text, RECORD_TEXT_SIZE,
                 i < 5 ? "01.05.1488 LOG " + std::to_string(i) : "");
        set_text(s.ledger[i].text, RECORD_TEXT_SIZE,
                 i < 3 ? "02.05.1488 +" + std::to_string(i + 1) + " SOLD SILK" : "");
    }
    s.ledger_count = 3;
    s.ledger_head = 3;
    for (int p = 0; p < PORT_COUNT; ++p) {
        s.standing[p] = static_cast<int16_t>(10 + p * 11);
        s.port_event[p] = static_cast<int16_t>(p + 1);
        s.port_event_hours[p] = static_cast<int16_t>(24 + p);
    }
    return s;
}

Bytes encode(const GameState& s) {
    Bytes file(SAVE_FILE_BYTES, '\0');
    encode_save_file(s, reinterpret_cast<uint8_t*>(file.data()));
    return file;
}

Bytes le16(int16_t v) {
    // Shifting the unsigned value keeps the high byte right for negative numbers: -7 is 0xFFF9 and
    // gives F9 FF.
    return {static_cast<char>(v & 0xFF), static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF)};
}

int16_t le16_at(const Bytes& b, size_t at) {
    // Plain char may be signed, and a byte such as F9 would then widen to a negative int whose
    // sign bits spoil the high byte.
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) |
                                (static_cast<uint8_t>(b[at + 1]) << 8));
}

Bytes header(const char* magic, int16_t version) {
    return Bytes(magic, 8) + '\0' + le16(version);
}

// An older version's file: the current payload with the parts that version lacked left out.
Bytes old_version_file(const GameState& s, int16_t version) {
    static const char* const magics[] = {"",         "NAUTIC18", "NAUTIC22",
                                         "NAUTIC23", "NAUTIC24", "NAUTIC25"};
    const Bytes payload = encode(s).substr(SAVE_HEADER_BYTES);
    // Payload offsets are file offsets less the 11 header bytes: 107 is byte 118 of the file,
    // where the hold ends and the log counters begin.
    Bytes file = header(magics[version], version) + payload.substr(0, 107);
    if (version >= 2) {
        // Two 2-byte counters and 24 entries of 64 bytes make 1540.
        file += payload.substr(107, 1540); // log counters and entries
    }
    if (version >= 3) {
        file += payload.substr(1647, 8); // standing of ports 0..3
    }
    if (version >= 4) {
        file += payload.substr(1663, 1540); // ledger counters and entries
    }
    if (version >= 5) {
        // The current format has 16 bytes of events for eight ports, so the hours start at 3219;
        // version 5 has four of each with no gap between.
        file += payload.substr(3203, 8) + payload.substr(3219, 8); // events 0..3, their hours
    }
    return file;
}
