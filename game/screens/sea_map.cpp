/*
 * Paints the ports and their routes with a panel and a hint line about the port under the pointer,
 * and turns a click on a port into a voyage. There are no buttons: port_at turns a screen point
 * into a port number, which then serves both as the hot item for drawing and as the id for the
 * action, with -1 for none. The panel and the hint line each work out the trip from game_state and
 * the hot port. Both treat a negative distance from direct_route as no route and stop there,
 * before any hours are computed.
 */
#include "sea_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "crew.h"
#include "display.h"
#include "routes.h"
#include "ships.h"
#include "toolkit.h"
#include "voyage.h"
#include "world.h"

namespace {

constexpr int16_t PANEL_TEXT_X = 14;
// The voyage panel's six rows, closer than elsewhere so that all fit inside its frame: where
// the captain is, then where the pointer is.
enum : int16_t {
    // Rows are 9 pixels apart within each half, with 11 between ROW_CONTRACT and ROW_TO to set the
    // two halves apart.
    ROW_FROM = 116,
    ROW_SHIP = 125,
    ROW_CONTRACT = 134,
    ROW_TO = 145,
    ROW_ROUTE = 154,
    ROW_SUPPLIES = 163,
};
// The bottom line's hints, after "ESC BACK". A voyage hint too long to end inside the bar from
// HINT_X starts as far left as it must, down to one character after "ESC BACK", where the whole
// of it fits with a port name of six letters.
constexpr int16_t HINT_X = 118;
constexpr int16_t PLACE_HINT_X = 150;
constexpr int16_t VOYAGE_HINT_X_MIN = 84;
// Half the size of a port's marker area around its map position.
constexpr int16_t MARKER_REACH_X = 12;
constexpr int16_t MARKER_REACH_Y = 10;

constexpr HelpLine MAP_HELP[] = {
    {"CLICK PORT", "SAIL THERE"},
    {"M, ESC", "BACK TO THE CABIN"},
    {"SPD", "YOUR SHIP'S SPEED"},
    {"H: S:", "HULL, SAILS; 100 IS WHOLE"},
    {"C:", "CONTRACT PORT, HOURS LEFT"},
    {"TO:", "PORT UNDER THE POINTER"},
    {"D: T:", "DISTANCE, HOURS AT SEA"},
    {"SUP:2F 2W", "FOOD, WATER THE TRIP EATS"},
    {"OK, LOW", "ENOUGH ABOARD, OR NOT"},
    {"CTR", "ENOUGH, TO YOUR CONTRACT"},
    {"PORT NEWS", "HOW LONG THE EVENT LASTS"},
};

void panel_line(int16_t y, const char* text, uint8_t colour) {
    ui_panel_text(PANEL_TEXT_X, y, text, colour);
}

// What sailing to dest means, under the contract line.
void draw_voyage_plan(PortId dest) {
    const GameState& g = game_state;
    ui_panel_textf(PANEL_TEXT_X, ROW_TO, UI_BRIGHT, "TO:%s", port_name(dest));
    const int16_t distance = direct_route(g.port, dest);
    if (distance < 0) {
        panel_line(ROW_ROUTE, "NO SEA ROUTE", UI_BRIGHT);
        return;
    }
    const int16_t hours = travel_hours(distance);
    ui_panel_textf(PANEL_TEXT_X, ROW_ROUTE, UI_TEXT, "D:%d T:%dH", distance, hours);
    // Without a crew the distance and hours above still stand; only the supplies row gives way to
    // this notice.
    if (g.crew <= 0) {
        panel_line(ROW_SUPPLIES, "NO CREW", UI_BRIGHT);
        return;
    }
    // Provisions for every day the voyage begins, however few of its hours fall in it.
    const int16_t total = static_cast<int16_t>(daily_supply_need() * hours_to_days(hours));
    const char* verdict = "OK";
    uint8_t colour = UI_GOLD;
    if (g.hold[GOOD_FOOD] < total || g.hold[GOOD_WATER] < total) {
        verdict = "LOW";
        colour = UI_BRIGHT;
    } else if (g.contract_active && g.contract_to == dest) {
        // Reached only when both goods suffice, so a contract port that the supplies will not
        // stretch to still reads LOW.
        verdict = "CTR";
    }
    ui_panel_textf(PANEL_TEXT_X, ROW_SUPPLIES, colour, "SUP:%dF %dW %s", total, total, verdict);
}

void draw_bottom_line(int16_t hot) {
    const GameState& g = game_state;
    ui_status_bar("ESC BACK");
    if (hot < 0) {
        // There is room for one hint, so the first that applies wins: a missing crew hides poor
        // morale, and poor morale hides a critical hull.
        if (g.crew <= 0) {
            ui_panel_text(HINT_X, 183, "YOU NEED A CREW FIRST", UI_BRIGHT);
        } else if (!crew_will_work()) {
            ui_panel_text(HINT_X, 183, "CREW REFUSES TO SAIL", UI_BRIGHT);
        } else if (hull_critical()) {
            ui_panel_text(HINT_X, 183, "HULL CRITICAL - RISK!", UI_BRIGHT);
        } else {
            ui_panel_text(HINT_X, 183, "CLICK DESTINATION PORT", UI_TEXT);
        }
        return;
    }
    // Tested before the route, so the current port says where the captain is, whatever
    // direct_route would answer for a port and itself.
    if (hot == g.port) {
        ui_panel_text(PLACE_HINT_X, 183, "YOU ARE HERE", UI_BRIGHT);
        return;
    }
    const int16_t distance = direct_route(g.port, hot);
    if (distance < 0) {
        ui_panel_text(PLACE_HINT_X, 183, "NO SEA ROUTE", UI_BRIGHT);
        return;
    }
    // The port's name gives way to the numbers, which the line is for; the panel above names
    // the port in full.
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "  DIST %d  TIME %dH", distance, travel_hours(distance));
    // What is left for the name when the text starts as far left as allowed. The 3 is for "TO ",
    // and numbers such as "  DIST 12  TIME 5H" take 18 more, so the name gets the full count less
    // 21.
    const auto room = static_cast<int16_t>(status_text_chars(VOYAGE_HINT_X_MIN) - 3 -
                                           static_cast<int16_t>(std::strlen(numbers)));
    char cut[64];
    char text[64];
    std::snprintf(text, sizeof text, "TO %s%s", ui_fit_text(port_name(hot), room, cut), numbers);
    // The start that would make the text end exactly at STATUS_TEXT_END. The clamp then keeps it
    // between 84 and 118: a start of 130 becomes 118, 100 stays, and 70 becomes 84.
    const auto end_x = static_cast<int16_t>(STATUS_TEXT_END - ui_text_width(text));
    ui_panel_text(std::clamp(end_x, VOYAGE_HINT_X_MIN, HINT_X), 183, text, UI_BRIGHT);
}

int16_t sea_map_action(int16_t port) {
    // The answer of sail_to_port is handed on unchanged, so it decides whether the map closes.
    return sail_to_port(port);
}

ScreenKeyResult sea_map_key(ScreenKey key) {
    const uint8_t c = key.code;
    if (c == KEYCODE_ESC || is_letter_key(key, 'M')) {
        play_effect(CLICK);
        return SCREEN_KEY_LEAVE;
    }
    return SCREEN_KEY_IGNORED;
}

} // namespace

void draw_routes() {
    for (int16_t row = 0; row < ROUTE_COUNT; ++row) {
        const SeaRoute& route = sea_route(row);
        const PortInfo& a = port_info(route.a);
        const PortInfo& b = port_info(route.b);
        // The shadow lies one pixel right and down and is drawn first; the other way round it
        // would cover parts of its own gold line.
        ui_line(static_cast<int16_t>(a.map_x + 1), static_cast<int16_t>(a.map_y + 1),
                static_cast<int16_t>(b.map_x + 1), static_cast<int16_t>(b.map_y + 1), UI_SHADOW);
        ui_line(a.map_x, a.map_y, b.map_x, b.map_y, UI_GOLD);
    }
}

void draw_port_marker(PortId port, int16_t hovered) {
    const PortInfo& info = port_info(port);
    const int16_t x = info.map_x;
    const int16_t y = info.map_y;
    // The captain's own port stays bright even under the pointer; hovering only changes the colour
    // of the others.
    const uint8_t colour = port == game_state.port ? UI_BRIGHT : hovered ? UI_GOLD : UI_TEXT;
    // Every square has an odd side and starts half of it before the centre, so all four share the
    // middle point: 9 pixels from x - 4 end at x + 4.
    ui_fill_rect(static_cast<int16_t>(x - 4), static_cast<int16_t>(y - 4), 9, 9, UI_SHADOW);
    ui_fill_rect(static_cast<int16_t>(x - 3), static_cast<int16_t>(y - 3), 7, 7, colour);
    ui_frame(static_cast<int16_t>(x - 6), static_cast<int16_t>(y - 6), 13, 13, UI_SHADOW);
    ui_frame(static_cast<int16_t>(x - 7), static_cast<int16_t>(y - 7), 15, 15, colour);

    // The label is kept whole on the screen.
    const int16_t width = ui_text_width(info.name);
    int16_t lx = static_cast<int16_t>(x + info.label_dx);
    if (lx < 0) {
        lx = 0;
    }
    // A label 40 wide that would start at 290 ends at 330, so it is moved back to 279. The width
    // is measured from the text, so a longer name moves further.
    if (lx + width > 319) {
        lx = static_cast<int16_t>(319 - width);
    }
    int16_t ly = static_cast<int16_t>(y + info.label_dy);
    if (ly < 0) {
        ly = 0;
    } else if (ly > 191) {
        ly = 191;
    }
    ui_panel_text(lx, ly, info.name, colour);
}

void draw_voyage_panel(int16_t hot) {
    const GameState& g = game_state;
    ui_panel(6, 112, 154, 64);

    char text[48];
    ui_panel_textf(PANEL_TEXT_X, ROW_FROM, UI_BRIGHT, "FROM:%s", port_name(g.port));
    ui_panel_textf(PANEL_TEXT_X, ROW_SHIP, UI_TEXT, "SPD:%d H:%d S:%d", effective_speed(), g.hull,
                   g.sails);
    if (g.contract_active) {
        // With a deadline of 48, contract_hours of 48 leaves 0 and still shows "0H"; at 49 the
        // result is -1 and the line says LATE.
        const int16_t left = static_cast<int16_t>(g.contract_deadline - g.contract_hours);
        if (left < 0) {
            std::snprintf(text, sizeof text, "C:%s LATE", port_name(g.contract_to));
        } else {
            std::snprintf(text, sizeof text, "C:%s %dH", port_name(g.contract_to), left);
        }
        panel_line(ROW_CONTRACT, text, UI_GOLD);
    } else {
        panel_line(ROW_CONTRACT, "NO CONTRACT", UI_TEXT);
    }

    if (hot < 0) {
        panel_line(ROW_TO, "HOVER PORT", UI_BRIGHT);
        panel_line(ROW_ROUTE, "FOR VOYAGE INFO", UI_TEXT);
    } else if (hot == g.port) {
        panel_line(ROW_TO, "TO:CURRENT", UI_BRIGHT);
        panel_line(ROW_ROUTE, "YOU ARE HERE", UI_TEXT);
    } else {
        // Neither -1 nor the current port gets this far, so draw_voyage_plan can take hot as a
        // real destination.
        draw_voyage_plan(hot);
    }
}

int16_t port_at(int16_t x, int16_t y) {
    for (PortId port = 0; port < PORT_COUNT; ++port) {
        const PortInfo& info = port_info(port);
        // Both edges count, which makes the area 25 by 21 pixels: a port at x 100 answers from 88
        // to 112. That is wider than the drawn marker, whose outer frame is 15 across.
        if (x >= info.map_x - MARKER_REACH_X && x <= info.map_x + MARKER_REACH_X &&
            y >= info.map_y - MARKER_REACH_Y && y <= info.map_y + MARKER_REACH_Y) {
            return port;
        }
    }
    return -1;
}

void draw_sea_map(int16_t hot) {
    // Painted from back to front: the markers must come after the routes to cover the line ends,
    // and the panel and bottom line go over whatever part of the map lies beneath them.
    ui_show_picture("MAP.RAW", "MAP.PAL", apply_scene_colours);
    draw_routes();
    for (PortId port = 0; port < PORT_COUNT; ++port) {
        draw_port_marker(port, port == hot);
    }
    draw_voyage_panel(hot);
    draw_bottom_line(hot);
}

void run_sea_map() {
    run_screen(Screen{.draw = draw_sea_map,
                      .help = {"SEA MAP", MAP_HELP},
                      .hit = port_at,
                      .action = sea_map_action,
                      .key = sea_map_key});
}
