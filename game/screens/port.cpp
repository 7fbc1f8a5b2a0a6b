/*
 * Shows the port the captain is in and turns each button into a visit to another place, an hour's
 * wait or a way out to the menu. Places with conditions first ask a function for a Refusal, and
 * open_unless either shows that refusal or runs the screen. Game data is read from game_state at
 * each draw, so changes made by another screen appear the next time this one is painted.
 * run_port_screen puts begin_voyage before the screen loop and end_voyage after it, and the two
 * must stay paired.
 */
#include "port.h"

#include "display.h"

#include "cabin.h"
#include "contract_board.h"
#include "crew.h"
#include "hours.h"
#include "market.h"
#include "market_screen.h"
#include "ships.h"
#include "shipyard.h"
#include "standing.h"
#include "tavern.h"
#include "toolkit.h"
#include "unsaved_voyage.h"
#include "world.h"

namespace {

enum : int16_t {
    PORT_MARKET = 201,
    PORT_CONTRACTS = 202,
    PORT_SHIPYARD = 203,
    PORT_TAVERN = 204,
    PORT_CABIN = 205,
    PORT_HOURGLASS = 206,
    PORT_MENU = 207,
};

constexpr Button PORT_BUTTONS[] = {
    {PORT_MARKET, 224, 28, 92, 16, "MARKET"},     {PORT_CONTRACTS, 224, 48, 92, 16, "CONTRACTS"},
    {PORT_SHIPYARD, 224, 68, 92, 16, "SHIPYARD"}, {PORT_TAVERN, 224, 88, 92, 16, "TAVERN"},
    {PORT_CABIN, 224, 112, 92, 16, "CABIN"},      {PORT_HOURGLASS, 224, 138, 92, 16, "HOURGLASS"},
    {PORT_MENU, 224, 166, 92, 16, "MENU"},
};

constexpr HelpLine PORT_HELP[] = {
    {"MARKET", "BUY AND SELL GOODS"},      {"CONTRACTS", "DELIVERIES FOR A REWARD"},
    {"SHIPYARD", "BUY A SHIP, REPAIR IT"}, {"TAVERN", "HIRE SAILORS, REST CREW"},
    {"CABIN", "REPORTS, SAVE, SEA MAP"},   {"HOURGLASS", "WAIT ONE HOUR"},
    {"M, ESC", "BACK TO THE MAIN MENU"},   {"STANDING", "HOW THE PORT SEES YOU"},
    {"EVENT", "PORT NEWS WHILE IT LASTS"}, {"TO START", "SHIPYARD, TAVERN, MARKET"},
};

constexpr int16_t PANEL_TEXT_X = 16;

void draw_status_panel(PortId shown_port) {
    const GameState& g = game_state;
    // Wide enough for a 16-character captain's name, the longest standing and the longest event.
    ui_panel(8, 8, 212, 88);

    ui_panel_text(PANEL_TEXT_X, 15, port_name(shown_port), UI_BRIGHT);
    // The precision cuts a longer name at 16 characters, the length the panel was sized for.
    ui_panel_textf(PANEL_TEXT_X, 27, UI_TEXT, "CAPTAIN: %.16s", g.captain_name);
    ui_panel_textf(PANEL_TEXT_X, 38, UI_TEXT, "DUCATS: %d", g.ducats);
    // The ship type is looked up only when there is a ship; without one, whatever ship_type holds
    // is ignored.
    ui_panel_textf(PANEL_TEXT_X, 49, UI_TEXT, "SHIP: %s",
                   g.has_ship ? ship_type_info(g.ship_type).name : "NONE");
    ui_panel_textf(PANEL_TEXT_X, 60, UI_TEXT, "%02d.%02d.%d  %02d:00", g.day, g.month, g.year,
                   g.hour);
    ui_panel_textf(PANEL_TEXT_X, 71, UI_GOLD, "STANDING: %s %d", standing_label(g.port),
                   standing_of(g.port));
    if (port_event_active(g.port)) {
        ui_panel_textf(PANEL_TEXT_X, 82, UI_BRIGHT, "EVENT: %s", event_name(g.port_event[g.port]));
    }
}

// Both keys send the MENU button's id, so they pass the same may_leave_voyage question as a click
// does.
constexpr KeyButton PORT_KEYS[] = {
    {KEYCODE_ESC, 0, PORT_MENU},
    {'M', 0, PORT_MENU},
};

// Runs the screen unless there is a refusal, which the port shows in its own style.
void open_unless(const Refusal& why, void (*run)()) {
    // A Refusal tests true when it carries a reason. The empty one returned when nothing stands in
    // the way tests false and lets the screen run.
    if (why) {
        refuse(MSG_PORT, why);
    } else {
        run();
    }
}

// The board opens only to a ship with a crew that will work.
Refusal why_board_closed() {
    // Asked before morale, so a captain with no ship or no crew hears about that and not about the
    // mood of sailors who are not there.
    if (const char* why = missing_ship_or_crew()) {
        return {"CONTRACTS", why};
    }
    if (!crew_will_work()) {
        return {"CONTRACTS", "CREW MORALE TOO LOW"};
    }
    return {};
}

// The tavern and the cabin are a ship's.
Refusal why_no_ship(const char* title) {
    const char* why = missing_ship();
    return why ? Refusal{title, why} : Refusal{};
}

} // namespace

void draw_port_screen(int16_t hot) {
    // A port number below 0 or from PORT_COUNT up is replaced by 0 for the picture and the name.
    const PortId p = game_state.port < 0 || game_state.port >= PORT_COUNT ? 0 : game_state.port;
    const PortInfo& info = port_info(p);
    // The picture has to come first, because the status panel and the buttons are painted over it.
    ui_show_picture(info.picture, info.palette, apply_scene_colours);
    draw_status_panel(p);
    for (const Button& b : PORT_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

int16_t port_action(int16_t id) {
    switch (id) {
    case PORT_MARKET:
        open_unless(why_cannot_trade(), run_market_screen);
        return 0;
    case PORT_CONTRACTS:
        open_unless(why_board_closed(), run_contract_board);
        return 0;
    case PORT_SHIPYARD:
        // Opens without any condition, since this is where a captain who has no ship gets one.
        run_shipyard_screen();
        return 0;
    case PORT_TAVERN:
        open_unless(why_no_ship("TAVERN"), run_tavern_screen);
        return 0;
    case PORT_CABIN:
        open_unless(why_no_ship("CABIN"), run_cabin_screen);
        return 0;
    case PORT_HOURGLASS:
        // The hour is applied before anything is reported, so report_crew_troubles works on the
        // state the wait has led to.
        advance_hours(1);
        show_message(MSG_PORT, "TIME PASSES", "ONE HOUR LATER");
        report_crew_troubles(MSG_PORT);
        return 0;
    case PORT_MENU:
        // The main menu has no way back into a voyage.
        return may_leave_voyage() ? 1 : 0;
    default:
        return 0;
    }
}

void run_port_screen() {
    begin_voyage();
    run_screen(Screen{.draw = draw_port_screen,
                      .buttons = PORT_BUTTONS,
                      .keys = PORT_KEYS,
                      .help = {"PORT", PORT_HELP},
                      .action = port_action});
    end_voyage();
}
