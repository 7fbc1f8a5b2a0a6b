// Feeds arbitrary bytes to the save loader. After a load that succeeds, every repaired value
// must be in range and every text must end inside its field; the list screens' readers and
// saving must then work on what was loaded.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game_state.h"
#include "logbook.h"
#include "save.h"
#include "save_format.h"

namespace {

template <size_t N> void require_terminated(const char (&text)[N]) {
    if (std::memchr(text, 0, N) == nullptr) {
        __builtin_trap();
    }
}

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void check_loaded_state() {
    const GameState& s = game_state;
    require(s.port >= 0 && s.port < PORT_COUNT);
    require(s.difficulty >= 0 && s.difficulty <= 2);
    require(s.ship_type >= -1 && s.ship_type < SHIP_TYPE_COUNT);
    require(s.log_count >= 0 && s.log_count <= RECORD_RING_SIZE);
    require(s.log_head >= 0 && s.log_head < RECORD_RING_SIZE);
    require(s.ledger_count >= 0 && s.ledger_count <= RECORD_RING_SIZE);
    require(s.ledger_head >= 0 && s.ledger_head < RECORD_RING_SIZE);
    for (int p = 0; p < PORT_COUNT; ++p) {
        require(s.standing[p] >= 0 && s.standing[p] <= 100);
        require(s.port_event[p] >= 0 && s.port_event[p] <= 8);
        require((s.port_event[p] == 0) == (s.port_event_hours[p] <= 0));
    }
    require_terminated(s.captain_name);
    require_terminated(s.contract_goods);
    for (int i = 0; i < RECORD_RING_SIZE; ++i) {
        require_terminated(s.log[i].text);
        require_terminated(s.ledger[i].text);
    }
    size_t total = 0;
    for (int16_t n = 0; n < RECORD_RING_SIZE; ++n) {
        total += std::strlen(logbook_entry(n)) + std::strlen(ledger_entry(n));
    }
    require(total <= 2 * RECORD_RING_SIZE * (RECORD_TEXT_SIZE - 1));

    // What was loaded saves back to a file that loads to the same record.
    uint8_t file[SAVE_FILE_BYTES];
    encode_save_file(s, file);
    const GameState loaded = s;
    require(load_save_image(file, sizeof file) == 1);
    uint8_t again[SAVE_FILE_BYTES];
    encode_save_file(game_state, again);
    require(std::memcmp(file, again, sizeof file) == 0);
    game_state = loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game_state = GameState{};
    if (load_save_image(data, size) == 1) {
        check_loaded_state();
    }
    return 0;
}
