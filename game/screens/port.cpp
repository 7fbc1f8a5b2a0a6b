#include "game/screens/port.h"

#include <iterator>

#include "game/media/display.h"
#include "game/media/sprite.h"
#include "game/records/save.h"
#include "game/rules/crew.h"
#include "game/screens/cabin.h"
#include "game/screens/contract_board.h"
#include "game/screens/market.h"
#include "game/screens/shipyard.h"
#include "game/screens/tavern.h"
#include "game/screens/toolkit.h"
#include "game/state/clock.h"
#include "game/state/standing.h"
#include "game/state/world.h"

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
constexpr int16_t PORT_BUTTON_COUNT = static_cast<int16_t>(std::size(PORT_BUTTONS));

constexpr int16_t PANEL_TEXT_X = 16;

void draw_status_panel(PortId shown_port) {
    const GameState& g = game_state;
    // Wide enough for a 16-character captain's name, the longest standing and the longest event.
    ui_panel(8, 8, 212, 88);

    ui_panel_text(PANEL_TEXT_X, 15, port_name(shown_port), UI_BRIGHT);
    ui_panel_textf(PANEL_TEXT_X, 27, UI_TEXT, "CAPTAIN: %.16s", g.captain_name);
    ui_panel_textf(PANEL_TEXT_X, 38, UI_TEXT, "DUCATS: %d", g.ducats);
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

int16_t hit_port_screen(int16_t x, int16_t y) {
    return hit_button(PORT_BUTTONS, PORT_BUTTON_COUNT, x, y);
}

void refuse(const char* title, const char* line) {
    show_message(MSG_PORT, title, line);
}

// The main menu has no way back into a voyage: what happened since the last save would be
// lost, so the player is asked first.
bool may_leave_port() {
    return !has_unsaved_changes() ||
           ask_yes_no(MSG_PORT, "LEAVE WITHOUT SAVING?", "UNSAVED CHANGES  Y/N");
}

ScreenKeyResult port_screen_key(ScreenKey key) {
    if (key.code == KEYCODE_ESC || is_letter_key(key, 'M')) {
        play_effect(CLICK);
        return may_leave_port() ? SCREEN_KEY_LEAVE : SCREEN_KEY_STAY;
    }
    return SCREEN_KEY_IGNORED;
}

} // namespace

void draw_port_screen(int16_t hot) {
    const PortId p = game_state.port < 0 || game_state.port >= PORT_COUNT ? 0 : game_state.port;
    const PortInfo& info = port_info(p);
    ui_show_picture(info.picture, info.palette, apply_scene_colours);
    draw_status_panel(p);
    for (const Button& b : PORT_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

int16_t port_action(int16_t id) {
    const GameState& g = game_state;
    switch (id) {
    case PORT_MARKET:
        if (!g.has_ship) {
            refuse("MARKET", "YOU NEED A SHIP FIRST");
        } else if (g.crew > 0) {
            run_market_screen();
        } else {
            refuse("MARKET", "YOU NEED A CREW FIRST");
        }
        return 0;
    case PORT_CONTRACTS:
        if (!g.has_ship) {
            refuse("CONTRACTS", "YOU NEED A SHIP FIRST");
        } else if (g.crew <= 0) {
            refuse("CONTRACTS", "YOU NEED A CREW FIRST");
        } else if (g.morale < min_work_morale) {
            refuse("CONTRACTS", "CREW MORALE TOO LOW");
        } else {
            run_contract_board();
        }
        return 0;
    case PORT_SHIPYARD:
        run_shipyard_screen();
        return 0;
    case PORT_TAVERN:
        if (g.has_ship) {
            run_tavern_screen();
        } else {
            refuse("TAVERN", "YOU NEED A SHIP FIRST");
        }
        return 0;
    case PORT_CABIN:
        if (g.has_ship) {
            run_cabin_screen();
        } else {
            refuse("CABIN", "YOU NEED A SHIP FIRST");
        }
        return 0;
    case PORT_HOURGLASS:
        advance_hours(1);
        show_message(MSG_PORT, "TIME PASSES", "ONE HOUR LATER");
        report_crew_troubles(MSG_PORT);
        return 0;
    case PORT_MENU:
        return may_leave_port() ? 1 : 0;
    default:
        return 0;
    }
}

void run_port_screen() {
    run_screen(Screen{.draw = draw_port_screen,
                      .hit = hit_port_screen,
                      .action = port_action,
                      .key = port_screen_key});
}
