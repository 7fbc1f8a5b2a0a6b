/*
 * Draws the market panel over the port screen and turns buttons and keys into single-unit trades
 * or a change of the selected good. run_screen gets four functions: the draw, the hit test, the
 * button action and the key handler. Buttons and keys call the same trade functions, and the draw
 * reads prices, hold and purse afresh from game_state, so a trade shows at the next draw.
 */
#include "game/screens/market.h"

#include <cstdio>
#include <iterator>

#include "game/rules/market.h"
#include "game/screens/port.h"
#include "game/screens/toolkit.h"
#include "game/state/standing.h"
#include "game/state/world.h"

namespace {

enum : int16_t {
    MARKET_PREV = 601,
    MARKET_NEXT = 602,
    MARKET_BUY = 603,
    MARKET_SELL = 604,
    MARKET_BACK = 605,
};

constexpr Button MARKET_BUTTONS[] = {
    {MARKET_PREV, 34, 164, 48, 16, "PREV"},  {MARKET_NEXT, 88, 164, 48, 16, "NEXT"},
    {MARKET_BUY, 144, 164, 48, 16, "BUY"},   {MARKET_SELL, 200, 164, 48, 16, "SELL"},
    {MARKET_BACK, 256, 164, 48, 16, "BACK"},
};
// Taken from the table, so a button added there is also covered by the hit test.
constexpr int16_t MARKET_BUTTON_COUNT = static_cast<int16_t>(std::size(MARKET_BUTTONS));

// Turns a point into a button id, looking in the same table that the draw uses, so the clickable
// areas match what is seen.
int16_t hit_market_screen(int16_t x, int16_t y) {
    return hit_button(MARKET_BUTTONS, MARKET_BUTTON_COUNT, x, y);
}

// Sorts the key first and acts afterwards, so that a key with no meaning here is ignored without a
// click sound. Left and Right change the good, B and S trade one unit, and Esc leaves.
ScreenKeyResult market_key(ScreenKey key) {
    const bool left = is_extended_key(key, SCAN_LEFT);
    const bool right = is_extended_key(key, SCAN_RIGHT);
    const bool buy = is_letter_key(key, 'B');
    const bool sell = is_letter_key(key, 'S');
    const bool leave = key.code == KEYCODE_ESC;
    if (!left && !right && !buy && !sell && !leave) {
        return SCREEN_KEY_IGNORED;
    }
    play_effect(CLICK);
    if (leave) {
        return SCREEN_KEY_LEAVE;
    }
    if (left) {
        market_prev_good();
    } else if (right) {
        market_next_good();
    } else if (buy) {
        buy_unit();
    } else {
        // Reached only for S, since the test at the top has turned away keys that match none of
        // the five.
        sell_unit();
    }
    return SCREEN_KEY_STAY;
}

} // namespace

void draw_market_screen(int16_t hot) {
    // The port screen is the background, so it has to come before the panel.
    draw_port_screen(-1);
    const GameState& g = game_state;
    // The same fallback the prices use for a selection out of range.
    const GoodId good = market_good >= 0 && market_good < GOOD_COUNT ? market_good : 0;
    const int16_t buy = buy_price(g.port, good);
    const int16_t sell = sell_price(g.port, good);

    ui_panel(16, 22, 292, 162);

    char text[64];
    std::snprintf(text, sizeof text, "MARKET - %s", port_name(g.port));
    ui_text_centred_shadow(16, 308, 32, text, UI_BRIGHT, UI_SHADOW);

    ui_panel_textf(36, 46, UI_BRIGHT, "GOODS: %s", good_name(good));
    ui_panel_textf(36, 72, UI_TEXT, "BUY PRICE: %d DUCATS", buy);
    ui_panel_textf(36, 86, UI_TEXT, "SELL PRICE: %d DUCATS", sell);
    ui_panel_textf(36, 104, UI_TEXT, "ON SHIP: %d", g.hold[good]);
    ui_panel_textf(36, 118, UI_TEXT, "CARGO: %d/%d", g.cargo_used, g.cargo_capacity);
    ui_panel_textf(36, 132, UI_TEXT, "DUCATS: %d", g.ducats);
    // The event name is looked up and its row filled only while the port's event is active.
    if (port_event_active(g.port)) {
        ui_panel_textf(36, 146, UI_GOLD, "EVENT: %s", event_name(g.port_event[g.port]));
    }
    ui_panel_textf(144, 104, UI_GOLD, "STANDING: %s", standing_label(g.port));
    ui_panel_textf(144, 118, UI_TEXT, "REP: %d", standing_of(g.port));
    // The kind of goods beside their name and its advice under it: the price lines are too long
    // to share their rows.
    const bool supply = good == GOOD_FOOD || good == GOOD_WATER;
    ui_panel_text(176, 46, supply ? "SUPPLY GOODS" : "TRADE GOODS", UI_BRIGHT);
    ui_panel_text(36, 59, supply ? "FOR YOUR CREW" : "BUY LOW SELL HIGH", UI_TEXT);
    // Without a crew, two more lines at the right point the player to the tavern.
    if (g.crew <= 0) {
        ui_panel_text(160, 132, "NO CREW", UI_BRIGHT);
        ui_panel_text(160, 146, "VISIT TAVERN", UI_TEXT);
    }

    for (const Button& b : MARKET_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

// Answers 1 for BACK, which ends the screen, and 0 for the rest, an unknown id included.
int16_t market_action(int16_t id) {
    switch (id) {
    case MARKET_PREV:
        market_prev_good();
        return 0;
    case MARKET_NEXT:
        market_next_good();
        return 0;
    case MARKET_BUY:
        buy_unit();
        return 0;
    case MARKET_SELL:
        sell_unit();
        return 0;
    case MARKET_BACK:
        return 1;
    default:
        return 0;
    }
}

void run_market_screen() {
    run_screen(Screen{.draw = draw_market_screen,
                      .hit = hit_market_screen,
                      .action = market_action,
                      .key = market_key});
}
