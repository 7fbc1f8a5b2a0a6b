#include "game/rules/market.h"

#include <cstdio>

#include "game/records/logbook.h"
#include "game/rules/purse.h"
#include "game/state/clock.h"
#include "game/state/feedback.h"
#include "game/state/standing.h"
#include "game/state/world.h"

int16_t market_good = 0;

namespace {

PortId market_port(PortId port) {
    return port >= 0 && port < PORT_COUNT ? port : 0;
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

int16_t refuse(const char* line) {
    show_message(MSG_STANDARD, "MARKET", line);
    return 0;
}

} // namespace

int16_t buy_price(PortId port, GoodId good) {
    port = market_port(port);
    good = market_index(good);
    int16_t p = base_price(port, good);
    const int16_t s = standing_of(port);
    if (s >= 85) {
        p = percent_of(p, 85);
    } else if (s >= 70) {
        p = percent_of(p, 90);
    } else if (s <= 15) {
        p = percent_of_up(p, 125);
    } else if (s <= 30) {
        p = percent_of_up(p, 115);
    }
    p = scale_pct(p, buy_price_pct);
    p = event_buy_price(port, good, p);
    return p < 1 ? 1 : p;
}

int16_t sell_price(PortId port, GoodId good) {
    port = market_port(port);
    good = market_index(good);
    int16_t p = percent_of(base_price(port, good), 75);
    if (p < 1) {
        p = 1;
    }
    const int16_t s = standing_of(port);
    if (s >= 85) {
        p = percent_of(p, 115);
    } else if (s >= 70) {
        p = percent_of(p, 110);
    } else if (s <= 15) {
        p = percent_of(p, 75);
    } else if (s <= 30) {
        p = percent_of(p, 85);
    }
    p = scale_pct(p, sell_price_pct);
    p = event_sell_price(port, good, p);
    return p < 1 ? 1 : p;
}

void reset_hold() {
    market_good = 0;
    for (int16_t& units : game_state.hold) {
        units = 0;
    }
}

void market_prev_good() {
    --market_good;
    if (market_good < 0) {
        market_good = GOOD_COUNT - 1;
    }
}

void market_next_good() {
    ++market_good;
    if (market_good > GOOD_COUNT - 1) {
        market_good = 0;
    }
}

int16_t buy_unit() {
    GameState& g = game_state;
    if (g.has_ship == 0) {
        return refuse("YOU NEED A SHIP FIRST");
    }
    if (g.crew <= 0) {
        return refuse("YOU NEED A CREW FIRST");
    }
    const GoodId good = market_index(market_good);
    const int16_t price = buy_price(g.port, good);
    if (g.ducats < price) {
        return refuse("NOT ENOUGH DUCATS");
    }
    if (g.cargo_used >= g.cargo_capacity) {
        return refuse("NO CARGO SPACE");
    }
    g.ducats -= price;
    ++g.hold[good];
    ++g.cargo_used;
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "BOUGHT %s", good_name(good));
    play_effect(COINOUT);
    show_message(MSG_STANDARD, "MARKET", text);
    record_expense(price, text);
    return 1;
}

int16_t sell_unit() {
    GameState& g = game_state;
    if (g.has_ship == 0) {
        return refuse("YOU NEED A SHIP FIRST");
    }
    if (g.crew <= 0) {
        return refuse("YOU NEED A CREW FIRST");
    }
    const GoodId good = market_index(market_good);
    if (g.hold[good] <= 0) {
        return refuse("NONE ON SHIP");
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
