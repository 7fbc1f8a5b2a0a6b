/*
 * Keeps two things for each port in game_state: the captain's standing, and a temporary event
 * stored as a type with the hours it has left. An event counts as running while it has both, so
 * rolling one writes the pair and the hourly countdown clears the type when the hours reach 0. The
 * price, cost and storm functions look up the running event of the port they are given and adjust
 * a number by it. Stored values are repaired in place by the validate functions, and the lookups
 * check ranges again for themselves.
 */
#include "standing.h"

#include <algorithm>
#include <cstdio>

#include "clock.h"
#include "feedback.h"
#include "logbook.h"
#include "saturate.h"
#include "world.h"

namespace {

struct EventText {
    const char* name;
    const char* effect;
};

// Indexed by event type, so the rows must stay in the order of the EVENT_ numbers: a dock strike
// is 4 and takes the fifth row.
const EventText event_texts[PORT_EVENT_TYPE_COUNT] = {
    {"NO EVENT", ""},
    {"FOOD SHORTAGE", "FOOD PRICES RISE"},
    {"WATER SHORTAGE", "WATER PRICES RISE"},
    {"GOOD MARKET", "SELL PRICES BETTER"},
    {"DOCK STRIKE", "REPAIRS COST MORE"},
    {"CALM SEAS", "STORM RISK LOWER"},
    {"ROUGH SEAS", "STORM RISK HIGHER"},
    {"MERCHANT FESTIVAL", "TRADE GOODS SELL HIGH"},
    {"SICKNESS IN PORT", "REST COSTS MORE"},
};

bool valid_standing(int16_t s) {
    return s >= 0 && s <= 100;
}

const EventText& event_text(PortEventType type) {
    return event_texts[type >= 0 && type < PORT_EVENT_TYPE_COUNT ? type : 0];
}

// The event running in the port, or EVENT_NONE.
PortEventType running_event(PortId port) {
    // port_event_active also checks the port's range, so the array is read with a valid index
    // only.
    return port_event_active(port) ? game_state.port_event[port] : PortEventType{EVENT_NONE};
}

// (value x pct + round) / 100 in 32-bit, kept inside 16 bits rather than wrapping.
int16_t percent_of(int16_t value, int32_t pct, int32_t round) {
    // 30000 at 150 percent is 45000 and comes back as 32767.
    return saturate16((int32_t{value} * pct + round) / 100);
}

// Half as much again, rounded up.
int16_t half_again_up(int16_t value) {
    // 5 gives (750 + 99) / 100 = 8, where cutting off would give 7.
    return percent_of(value, 150, 99);
}

// A cost, half as much again while the event runs in the port; never below floor.
int16_t surcharge_during(PortId port, PortEventType event, int16_t cost, int16_t floor) {
    if (running_event(port) == event) {
        cost = half_again_up(cost);
    }
    // The floor holds without an event too, so a rest cost of 3 is raised to 5 in a quiet port.
    return std::max(cost, floor);
}

bool shortage_of(PortEventType type, GoodId good) {
    return (type == EVENT_FOOD_SHORTAGE && good == GOOD_FOOD) ||
           (type == EVENT_WATER_SHORTAGE && good == GOOD_WATER);
}

} // namespace

void reset_standing() {
    std::fill_n(game_state.standing, PORT_COUNT, START_STANDING);
}

void validate_standing() {
    for (int16_t& s : game_state.standing) {
        if (!valid_standing(s)) {
            s = START_STANDING;
        }
    }
}

int16_t standing_of(PortId port) {
    if (!valid_port(port)) {
        return START_STANDING;
    }
    const int16_t s = game_state.standing[port];
    // Checked on reading as well, so a damaged entry counts as 50 even where validate_standing has
    // not run.
    return valid_standing(s) ? s : START_STANDING;
}

const char* standing_label(PortId port) {
    int16_t s = standing_of(port);
    // Tested from the top down, so each label starts at its own limit and ends just below the
    // previous one: 45 to 69 is neutral, which includes the starting 50.
    if (s >= 85) {
        return "HONOURED";
    }
    if (s >= 70) {
        return "TRUSTED";
    }
    if (s >= 45) {
        return "NEUTRAL";
    }
    if (s >= 30) {
        return "DOUBTFUL";
    }
    return "DISTRUSTED";
}

void adjust_standing(PortId port, int16_t delta) {
    if (!valid_port(port) || delta == 0) {
        return;
    }
    // Scaling by difficulty can bring a small change down to 0; then nothing is stored or logged.
    int16_t d = scale_standing_change(delta);
    if (d == 0) {
        return;
    }
    // Starts from the checked value, so a damaged entry is replaced by 50 plus the change.
    int16_t old_value = standing_of(port);
    auto new_value = static_cast<int16_t>(std::clamp(old_value + d, 0, 100));
    game_state.standing[port] = new_value;
    // The log gets the change left after clamping: at 97 a change of +5 stores 100 and logs +3,
    // and at 100 it logs nothing.
    int change = new_value - old_value;
    if (change == 0) {
        return;
    }
    char text[RECORD_TEXT_SIZE];
    // A negative number prints its own minus sign, so only a rise needs the sign in the text.
    std::snprintf(text, sizeof text, change > 0 ? "STANDING +%d AT %s" : "STANDING %d AT %s",
                  change, port_name(port));
    log_event(text);
}

void clear_port_events() {
    std::fill_n(game_state.port_event, PORT_COUNT, EVENT_NONE);
    std::fill_n(game_state.port_event_hours, PORT_COUNT, 0);
}

void validate_port_events() {
    for (int p = 0; p < PORT_COUNT; ++p) {
        PortEventType& type = game_state.port_event[p];
        int16_t& hours = game_state.port_event_hours[p];
        // The order of the four checks matters. A bad type turns into EVENT_NONE and then loses
        // its hours, and hours that are 0 by now remove a leftover type, so each port ends with
        // both or neither.
        if (type < 0 || type >= PORT_EVENT_TYPE_COUNT) {
            type = EVENT_NONE;
        }
        if (hours < 0) {
            hours = 0;
        }
        if (type == EVENT_NONE) {
            hours = 0;
        }
        if (hours == 0) {
            type = EVENT_NONE;
        }
    }
}

void tick_port_events() {
    for (int p = 0; p < PORT_COUNT; ++p) {
        PortEventType& type = game_state.port_event[p];
        int16_t& hours = game_state.port_event_hours[p];
        if (type == EVENT_NONE || hours <= 0) {
            continue;
        }
        --hours;
        // An event with 1 hour left ends in this call. Dropping the type together with the last
        // hour keeps the pair in step.
        if (hours == 0) {
            type = EVENT_NONE;
        }
    }
}

int16_t port_event_active(PortId port) {
    return valid_port(port) && game_state.port_event[port] != EVENT_NONE &&
                   game_state.port_event_hours[port] > 0
               ? 1
               : 0;
}

const char* event_name(PortEventType type) {
    return event_text(type).name;
}

const char* event_effect_text(PortEventType type) {
    return event_text(type).effect;
}

int16_t roll_port_event(PortId port) {
    // A port holds one event at a time, so a running one blocks the roll and is not replaced or
    // prolonged.
    if (!valid_port(port) || port_event_active(port)) {
        return 0;
    }
    int16_t chance = std::clamp<int16_t>(port_event_chance, 0, 90);
    // With a chance of 30 the remainders 0 to 29 start an event and 30 to 99 do not. The limit of
    // 90 leaves room for a quiet arrival at any setting.
    if (next_random() % 100 >= chance) {
        return 0;
    }
    // Remainders 0 to 7 become types 1 to 8, which leaves out EVENT_NONE. The 8 has to follow the
    // number of real events if one is added.
    auto type = static_cast<PortEventType>(next_random() % 8 + 1);
    int16_t hours = random_range(24, 48);
    game_state.port_event[port] = type;
    game_state.port_event_hours[port] = hours;
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s: %s", port_name(port), event_name(type));
    log_event(text);
    return 1;
}

void show_port_news(PortId port) {
    if (!port_event_active(port)) {
        return;
    }
    PortEventType type = game_state.port_event[port];
    play_effect(EVENT);
    show_message(MSG_SEA, event_name(type), event_effect_text(type));
    char line[RECORD_TEXT_SIZE];
    std::snprintf(line, sizeof line, "LASTS %d HOURS", game_state.port_event_hours[port]);
    show_message(MSG_SEA, "PORT NEWS", line);
}

int16_t event_buy_price(PortId port, GoodId good, int16_t price) {
    // Without an event the price passes through as it came; the minimum of 1 applies only while
    // one runs.
    if (!port_event_active(port)) {
        return price;
    }
    if (shortage_of(running_event(port), good)) {
        price = half_again_up(price);
    }
    return std::max<int16_t>(price, 1);
}

int16_t event_sell_price(PortId port, GoodId good, int16_t price) {
    if (!port_event_active(port)) {
        return price;
    }
    // One raise at most applies, and the result is cut off: a price of 21 sells for 31 in a
    // shortage, 24 in a good market and 26 at a festival. Buying rounds up instead, so the same 21
    // costs 32 in a shortage.
    PortEventType type = running_event(port);
    if (shortage_of(type, good)) {
        price = percent_of(price, 150, 0);
    } else if (type == EVENT_GOOD_MARKET) {
        price = percent_of(price, 115, 0);
    } else if (type == EVENT_MERCHANT_FESTIVAL && good >= GOOD_OLIVE_OIL && good <= GOOD_SILK) {
        // The range test relies on the trade goods being numbered in a row from olive oil to silk.
        price = percent_of(price, 125, 0);
    }
    return std::max<int16_t>(price, 1);
}

int16_t event_repair_cost(PortId port, int16_t cost) {
    return surcharge_during(port, EVENT_DOCK_STRIKE, cost, 0);
}

int16_t event_rest_cost(PortId port, int16_t cost) {
    return surcharge_during(port, EVENT_SICKNESS_IN_PORT, cost, 5);
}

int16_t storm_chance(PortId port) {
    // With an offset of 0 the chance is 20, or 5 in calm and 35 in rough seas. The clamp comes
    // last so that it covers the offset and the event together.
    int chance = 20 + storm_chance_offset;
    PortEventType type = running_event(port);
    if (type == EVENT_CALM_SEAS) {
        chance -= 15;
    } else if (type == EVENT_ROUGH_SEAS) {
        chance += 15;
    }
    return static_cast<int16_t>(std::clamp(chance, 0, 90));
}
