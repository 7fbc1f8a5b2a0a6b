/*
 * Prices goods from a port's base price and trades them unit by unit. A price passes through the
 * port's standing, then difficulty, then port events, and ends at no less than 1. Buying and
 * selling share one loop, trade_units, which is given a check and an action. The check runs again
 * before each unit, so the actions themselves test neither purse nor space, and hold, cargo_used,
 * purse and ledger move together.
 */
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
    // Adding 99 before the division rounds up: 7 at 115 percent is (805 + 99) / 100 = 9, where
    // truncating would give 8.
    return static_cast<int16_t>((int32_t{p} * pct + 99) / 100);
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
    // Tested before the limit of 30, which would otherwise catch these values too: 15 gives poor,
    // 16 to 30 give low.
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
    // With a base price of 10, standing 20 gives 115 percent and 12 ducats, and standing 90 gives
    // 85 percent and 8.
    p = pct > 100 ? percent_of_up(p, pct) : percent_of(p, pct);
    p = scale_pct(p, buy_price_pct);
    return at_least_one(event_buy_price(port, good, p));
}

int16_t sell_price(PortId port, GoodId good) {
    port = market_port(port);
    good = market_index(good);
    // The market pays three quarters of the base price, and every percentage step here truncates:
    // 20 becomes 15, and standing 20 then gives 85 percent of that, 12. The minimum of 1 matters
    // for a base price of 1, which would truncate to 0.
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
    // An empty Refusal tests as false, which is how callers read that nothing stands in the way.
    return {};
}

namespace {

Refusal why_cannot_buy(GoodId good) {
    const GameState& g = game_state;
    if (const Refusal why = why_cannot_trade()) {
        return why;
    }
    // Uses the same price buy_one will charge, so the purse covers the unit once this check has
    // passed.
    if (g.ducats < buy_price(g.port, good)) {
        return {"MARKET", "NOT ENOUGH DUCATS"};
    }
    if (g.cargo_used >= g.cargo_capacity) {
        return {"MARKET", "NO CARGO SPACE"};
    }
    return {};
}

Refusal why_cannot_sell(GoodId good) {
    if (const Refusal why = why_cannot_trade()) {
        return why;
    }
    // Indexes the hold directly; trade_units has already brought good into range.
    if (game_state.hold[good] <= 0) {
        return {"MARKET", "NONE ON SHIP"};
    }
    return {};
}

using TradeText = char[RECORD_TEXT_SIZE];

void buy_one(GoodId good, TradeText& text) {
    GameState& g = game_state;
    const int16_t price = buy_price(g.port, good);
    ++g.hold[good];
    ++g.cargo_used;
    std::snprintf(text, sizeof text, "BOUGHT %s", good_name(good));
    pay_ducats(price, text);
}

void sell_one(GoodId good, TradeText& text) {
    GameState& g = game_state;
    const int16_t price = sell_price(g.port, good);
    --g.hold[good];
    add_ducats(price);
    // Stops at 0 in case cargo_used is lower than the hold entries add up to.
    if (g.cargo_used > 0) {
        --g.cargo_used;
    }
    std::snprintf(text, sizeof text, "SOLD %s", good_name(good));
    play_effect(COININ);
    record_income(price, text);
}

struct Trade {
    Refusal (*why_not)(GoodId good);
    void (*one)(GoodId good, TradeText& text);
};

constexpr Trade BUYING{why_cannot_buy, buy_one};
constexpr Trade SELLING{why_cannot_sell, sell_one};

// The loop body runs before most is tested, so 0 or a negative count still tries one unit. With 25
// ducats, a steady price of 10 and most = 5, two units are bought, the third is refused, the
// refusal is the only box shown and the answer is 2.
int16_t trade_units(const Trade& trade, GoodId good, int16_t most) {
    good = market_index(good);
    TradeText text = "";
    int16_t done = 0;
    do {
        if (const Refusal why = trade.why_not(good)) {
            refuse(MSG_STANDARD, why);
            return done;
        }
        trade.one(good, text);
        ++done;
    } while (done < most);
    show_message(MSG_STANDARD, "MARKET", text);
    return done;
}

} // namespace

int16_t buy_unit(GoodId good) {
    return buy_units(good, 1);
}

int16_t sell_unit(GoodId good) {
    return sell_units(good, 1);
}

int16_t buy_units(GoodId good, int16_t most) {
    return trade_units(BUYING, good, most);
}

int16_t sell_units(GoodId good, int16_t most) {
    return trade_units(SELLING, good, most);
}
