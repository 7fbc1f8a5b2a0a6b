#include "market.h"

#include <cstdio>

#include "clock.h"
#include "crew.h"
#include "feedback.h"
#include "logbook.h"
#include "purse.h"
#include "routes.h"
#include "standing.h"
#include "world.h"

namespace {

uint32_t hold_reset_count = 0;

PortId market_port(PortId port) {
    return valid_port(port) ? port : 0;
}

GoodId market_index(GoodId good) {
    return good >= 0 && good < GOOD_COUNT ? good : 0;
}

// p x pct / 100 in 32 bits, truncated.
int16_t percent_of(int16_t p, int16_t pct) {
    return static_cast<int16_t>(int32_t{p} * pct / 100);
}

// p x pct / 100 in 32 bits, rounded up.
int16_t percent_of_up(int16_t p, int16_t pct) {
    return static_cast<int16_t>((int32_t{p} * pct + 99) / 100);
}

int16_t refuse_trade(const char* line) {
    return refuse(MSG_STANDARD, {"MARKET", line});
}

// Percentage of the price a port's standing gives: at 85 or more, at 70 or more, at 15 or
// less, at 30 or less (tried in that order); 100 in between.
int16_t standing_pct(PortId port, int16_t high, int16_t good, int16_t poor, int16_t low) {
    const int16_t s = standing_of(port);
    if (s >= 85) {
        return high;
    }
    if (s >= 70) {
        return good;
    }
    if (s <= 15) {
        return poor;
    }
    return s <= 30 ? low : 100;
}

int16_t at_least_one(int16_t p) {
    return p < 1 ? 1 : p;
}

} // namespace

int16_t buy_price(PortId port, GoodId good) {
    port = market_port(port);
    good = market_index(good);
    int16_t p = base_price(port, good);
    // A surcharge for poor standing rounds up, a discount for good standing down.
    const int16_t pct = standing_pct(port, 85, 90, 125, 115);
    p = pct > 100 ? percent_of_up(p, pct) : percent_of(p, pct);
    p = scale_pct(p, buy_price_pct);
    return at_least_one(event_buy_price(port, good, p));
}

int16_t sell_price(PortId port, GoodId good) {
    port = market_port(port);
    good = market_index(good);
    int16_t p = at_least_one(percent_of(base_price(port, good), 75));
    p = percent_of(p, standing_pct(port, 115, 110, 75, 85));
    p = scale_pct(p, sell_price_pct);
    return at_least_one(event_sell_price(port, good, p));
}

void reset_hold() {
    for (int16_t& units : game_state.hold) {
        units = 0;
    }
    ++hold_reset_count;
}

uint32_t hold_resets() {
    return hold_reset_count;
}

Refusal why_cannot_trade() {
    if (const char* why = missing_ship_or_crew()) {
        return {"MARKET", why};
    }
    return {};
}

int16_t buy_unit(GoodId good) {
    GameState& g = game_state;
    if (const Refusal why = why_cannot_trade()) {
        return refuse(MSG_STANDARD, why);
    }
    good = market_index(good);
    const int16_t price = buy_price(g.port, good);
    if (g.ducats < price) {
        return refuse_trade("NOT ENOUGH DUCATS");
    }
    if (g.cargo_used >= g.cargo_capacity) {
        return refuse_trade("NO CARGO SPACE");
    }
    ++g.hold[good];
    ++g.cargo_used;
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "BOUGHT %s", good_name(good));
    pay_ducats(price, text);
    show_message(MSG_STANDARD, "MARKET", text);
    return 1;
}

int16_t sell_unit(GoodId good) {
    GameState& g = game_state;
    if (const Refusal why = why_cannot_trade()) {
        return refuse(MSG_STANDARD, why);
    }
    good = market_index(good);
    if (g.hold[good] <= 0) {
        return refuse_trade("NONE ON SHIP");
    }
    const int16_t price = sell_price(g.port, good);
    --g.hold[good];
    add_ducats(price);
    if (g.cargo_used > 0) {
        --g.cargo_used;
    }
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "SOLD %s", good_name(good));
    play_effect(COININ);
    show_message(MSG_STANDARD, "MARKET", text);
    record_income(price, text);
    return 1;
}
