/*
 * Keeps the selected good, draws the market over the port screen and carries out trades of one
 * unit, a short run or as many as possible. Buttons, keys and clicks with Shift or Ctrl are all
 * tables that lead to ids, and market_action alone turns an id into a change of good or a trade.
 * The draw changes nothing: it reads the selection and game_state afresh, so the result of an
 * action shows at the next draw.
 */
#include "market_screen.h"

#include <cstdio>

#include "list_cursor.h"
#include "market.h"
#include "port.h"
#include "standing.h"
#include "toolkit.h"
#include "world.h"

// Tied to hold_resets, so the selection goes back to the first good when that counter moves.
ViewValue market_good{hold_resets};

namespace {

enum : int16_t {
    MARKET_PREV = 601,
    MARKET_NEXT = 602,
    MARKET_BUY = 603,
    MARKET_SELL = 604,
    MARKET_BACK = 605,
    // Runs of trades, from the keys and clicks with Shift or Ctrl.
    MARKET_BUY_RUN = 606,
    // The run ids have no button in MARKET_BUTTONS; they come from the key and held-click tables.
    MARKET_BUY_ALL = 607,
    MARKET_SELL_RUN = 608,
    MARKET_SELL_ALL = 609,
};

// Units one Shift+B or Shift+S trades at most; Ctrl trades as many as the rules allow.
constexpr int16_t RUN_UNITS = 10;

constexpr Button MARKET_BUTTONS[] = {
    {MARKET_PREV, 34, 164, 48, 16, "PREV"},  {MARKET_NEXT, 88, 164, 48, 16, "NEXT"},
    {MARKET_BUY, 144, 164, 48, 16, "BUY"},   {MARKET_SELL, 200, 164, 48, 16, "SELL"},
    {MARKET_BACK, 256, 164, 48, 16, "BACK"},
};

// Arrow keys are matched by scan code with character 0, letters by character with scan code 0. B
// has three meanings: with Shift it gives 606, with Ctrl 607, and otherwise the plain 603; S does
// the same with 608, 609 and 604.
constexpr KeyButton MARKET_KEYS[] = {
    {0, SCAN_LEFT, MARKET_PREV},
    {0, SCAN_RIGHT, MARKET_NEXT},
    {'B', 0, MARKET_BUY_RUN, HELD_SHIFT},
    {'B', 0, MARKET_BUY_ALL, HELD_CTRL},
    {'B', 0, MARKET_BUY},
    {'S', 0, MARKET_SELL_RUN, HELD_SHIFT},
    {'S', 0, MARKET_SELL_ALL, HELD_CTRL},
    {'S', 0, MARKET_SELL},
    {KEYCODE_ESC, 0, MARKET_BACK},
};

// Turns a click on BUY or SELL into the id of the matching run while Shift or Ctrl is held, so
// that clicks and keys end in the same cases of market_action.
constexpr HeldClick MARKET_HELD_CLICKS[] = {
    {MARKET_BUY, HELD_SHIFT, MARKET_BUY_RUN},
    {MARKET_BUY, HELD_CTRL, MARKET_BUY_ALL},
    {MARKET_SELL, HELD_SHIFT, MARKET_SELL_RUN},
    {MARKET_SELL, HELD_CTRL, MARKET_SELL_ALL},
};

constexpr HelpLine MARKET_HELP[] = {
    {"LEFT, RIGHT", "PREVIOUS / NEXT GOODS"},
    {"B, S", "BUY / SELL ONE UNIT"},
    {"SHIFT+B, S", "BUY / SELL UP TO 10"},
    {"CTRL+B, S", "BUY / SELL ALL YOU CAN"},
    {"SHIFT+CLICK", "UP TO 10 ON BUY, SELL"},
    {"CTRL+CLICK", "ALL YOU CAN ON BUY, SELL"},
    {"ESC", "BACK TO THE PORT"},
    {"ON SHIP", "UNITS OF IT ABOARD"},
    {"CARGO", "HOLD USED / ITS SPACE"},
    {"STANDING", "HOW THE PORT SEES YOU"},
    {"REP", "REPUTATION HERE, 0-100"},
    {"EVENT", "PORT NEWS WHILE IT LASTS"},
};

} // namespace

// The selection stays within the goods by wrapping: going back from good 0 gives the last,
// GOOD_COUNT - 1.
void market_prev_good() {
    market_good = cursor_back(market_good, GOOD_COUNT);
}

void market_next_good() {
    market_good = cursor_on(market_good, GOOD_COUNT);
}

void draw_market_screen(int16_t hot) {
    // Painted first because the panel lies over it; the -1 leaves the port's own buttons without a
    // highlight.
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
    // The event row is filled only while the event lasts.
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
    // The reminder stands at x 160, to the right of the purse and event rows, whose texts start at
    // x 36.
    if (g.crew <= 0) {
        ui_panel_text(160, 132, "NO CREW", UI_BRIGHT);
        ui_panel_text(160, 146, "VISIT TAVERN", UI_TEXT);
    }

    for (const Button& b : MARKET_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

// The single place where market ids take effect. Trades and changes of good answer 0 and keep the
// screen open, whatever came of the trade.
int16_t market_action(int16_t id) {
    switch (id) {
    case MARKET_PREV:
        market_prev_good();
        return 0;
    case MARKET_NEXT:
        market_next_good();
        return 0;
    case MARKET_BUY:
        buy_unit(market_good);
        return 0;
    case MARKET_SELL:
        sell_unit(market_good);
        return 0;
    case MARKET_BUY_RUN:
        // Asks for ten units at most; the trade may end sooner if the rules stop it.
        buy_units(market_good, RUN_UNITS);
        return 0;
    case MARKET_BUY_ALL:
        // INT16_MAX, 32767, sets no useful limit of its own, so the number traded is left to the
        // rules in buy_units.
        buy_units(market_good, INT16_MAX);
        return 0;
    case MARKET_SELL_RUN:
        sell_units(market_good, RUN_UNITS);
        return 0;
    case MARKET_SELL_ALL:
        sell_units(market_good, INT16_MAX);
        return 0;
    case MARKET_BACK:
        return 1;
    default:
        return 0;
    }
}

void run_market_screen() {
    run_screen(Screen{.draw = draw_market_screen,
                      .buttons = MARKET_BUTTONS,
                      .keys = MARKET_KEYS,
                      .held_clicks = MARKET_HELD_CLICKS,
                      .help = {"MARKET", MARKET_HELP},
                      .action = market_action});
}
