// Loads arbitrary bytes as a save file and then plays the game on whatever was loaded: the
// bytes after the file (which the loader ignores) choose the actions. A loaded file may hold
// any value the loader does not repair, and no rule may crash, read out of bounds or hang on
// one.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "clock.h"
#include "contracts.h"
#include "crew.h"
#include "feedback.h"
#include "game_state.h"
#include "hours.h"
#include "logbook.h"
#include "market.h"
#include "routes.h"
#include "save.h"
#include "save_format.h"
#include "ships.h"
#include "standing.h"
#include "voyage.h"

// The screens and the sound driver stand-ins: every text shown must be a whole text.
void show_message(MessageStyle, const char* title, const char* line) {
    volatile size_t length = std::strlen(title) + (line ? std::strlen(line) : 0);
    (void)length;
}

int16_t play_effect(SoundEffect) {
    return 1;
}

namespace {

constexpr size_t MAX_ACTIONS = 64;

size_t loaded_file_bytes(const uint8_t* data) {
    const SaveVersion* row = find_save_version(data, read_le16(data + SAVE_MAGIC_BYTES + 1));
    return row->file_bytes;
}

// Ports, goods and ship types range over -2..9 so that refused and out-of-range choices are
// played too.
int16_t index_argument(uint8_t arg) {
    return static_cast<int16_t>(arg % 12 - 2);
}

// Offer rows over -2..25: the port's own, other ports' and none.
int16_t row_argument(uint8_t arg) {
    return static_cast<int16_t>(arg % 28 - 2);
}

void play(uint8_t action, uint8_t arg) {
    const GameState& s = game_state;
    volatile int16_t sink = 0;
    switch (action % 20) {
    case 0:
        buy_unit(index_argument(arg));
        break;
    case 1:
        sell_unit(index_argument(arg));
        break;
    case 2:
        accept_contract(nth_offer(s.port, index_argument(arg)));
        break;
    case 3:
        accept_contract(row_argument(arg));
        break;
    case 4:
        hire_sailor();
        break;
    case 5:
        rest_crew();
        break;
    case 6:
        buy_or_trade_ship(index_argument(arg));
        break;
    case 7:
        repair_hull();
        break;
    case 8:
        repair_sails();
        break;
    case 9:
        sink = ship_price(index_argument(arg)) + repair_cost(s.hull, index_argument(arg));
        break;
    case 10:
        sail_to_port(index_argument(arg));
        break;
    case 11:
        advance_hours(static_cast<int16_t>(arg));
        report_crew_troubles(MSG_PORT);
        break;
    case 12:
        sink = static_cast<int16_t>(offer_fits_hold(row_argument(arg)));
        break;
    case 13:
        complete_contract();
        break;
    case 14:
        sink = offer_reward(row_argument(arg)) + offer_deadline(row_argument(arg));
        break;
    case 15:
        for (GoodId good = 0; good < GOOD_COUNT; ++good) {
            sink = buy_price(s.port, good) + sell_price(s.port, good);
        }
        break;
    case 16:
        sink = trade_in_value() + effective_speed() + hire_cost() + rest_cost() +
               daily_wage_bill() + daily_supply_need() + crew_will_work();
        break;
    case 17:
        for (PortId to = 0; to < PORT_COUNT; ++to) {
            sink = travel_hours(route_distance(s.port, to)) + storm_chance(to) + standing_of(to) +
                   port_event_active(to);
            sink = static_cast<int16_t>(std::strlen(standing_label(to)));
        }
        show_port_news(s.port);
        break;
    case 18:
        for (int16_t n = 0; n < RECORD_RING_SIZE; ++n) {
            sink =
                static_cast<int16_t>(std::strlen(logbook_entry(n)) + std::strlen(ledger_entry(n)));
        }
        break;
    default:
        roll_port_event(index_argument(arg));
        adjust_standing(index_argument(arg), static_cast<int16_t>(arg) - 128);
        break;
    }
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game_state = GameState{};
    seed_random(12345);
    if (load_save_image(data, size) != 1) {
        return 0;
    }
    size_t at = loaded_file_bytes(data);
    for (size_t done = 0; done < MAX_ACTIONS && at + 1 < size; ++done, at += 2) {
        play(data[at], data[at + 1]);
    }
    uint8_t file[SAVE_FILE_BYTES];
    encode_save_file(game_state, file);
    return 0;
}
