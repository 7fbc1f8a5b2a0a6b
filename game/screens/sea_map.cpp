#include "game/screens/sea_map.h"

#include <cstdio>

#include "game/media/display.h"
#include "game/rules/crew.h"
#include "game/rules/routes.h"
#include "game/rules/ships.h"
#include "game/rules/voyage.h"
#include "game/screens/toolkit.h"
#include "game/state/clock.h"
#include "game/state/world.h"

namespace {

constexpr int16_t CRITICAL_HULL = 20;
constexpr int16_t PANEL_TEXT_X = 14;
// Half the size of a port's marker area around its map position.
constexpr int16_t MARKER_REACH_X = 12;
constexpr int16_t MARKER_REACH_Y = 10;

void panel_line(int16_t y, const char* text, uint8_t colour) {
    ui_panel_text(PANEL_TEXT_X, y, text, colour);
}

// What sailing to dest means, under the contract line.
void draw_voyage_plan(PortId dest) {
    const GameState& g = game_state;
    ui_panel_textf(PANEL_TEXT_X, 150, UI_BRIGHT, "TO:%s", port_name(dest));
    const int16_t distance = direct_route(g.port, dest);
    if (distance < 0) {
        panel_line(160, "NO SEA ROUTE", UI_BRIGHT);
        return;
    }
    const int16_t hours = travel_hours(distance);
    ui_panel_textf(PANEL_TEXT_X, 160, UI_TEXT, "D:%d T:%dH", distance, hours);
    if (g.crew <= 0) {
        panel_line(168, "NO CREW", UI_BRIGHT);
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
        verdict = "CTR";
    }
    ui_panel_textf(PANEL_TEXT_X, 168, colour, "SUP:%dF %dW %s", total, total, verdict);
}

void draw_bottom_line(int16_t hot) {
    const GameState& g = game_state;
    ui_status_bar("ESC BACK");
    if (hot < 0) {
        if (g.crew <= 0) {
            ui_panel_text(118, 183, "YOU NEED A CREW FIRST", UI_BRIGHT);
        } else if (g.morale < min_work_morale) {
            ui_panel_text(118, 183, "CREW REFUSES TO SAIL", UI_BRIGHT);
        } else if (g.hull <= CRITICAL_HULL) {
            ui_panel_text(118, 183, "HULL CRITICAL - RISK!", UI_BRIGHT);
        } else {
            ui_panel_text(118, 183, "CLICK DESTINATION PORT", UI_TEXT);
        }
        return;
    }
    if (hot == g.port) {
        ui_panel_text(150, 183, "YOU ARE HERE", UI_BRIGHT);
        return;
    }
    const int16_t distance = direct_route(g.port, hot);
    if (distance < 0) {
        ui_panel_text(150, 183, "NO SEA ROUTE", UI_BRIGHT);
        return;
    }
    ui_panel_textf(118, 183, UI_BRIGHT, "TO %s  DIST %d  TIME %dH", port_name(hot), distance,
                   travel_hours(distance));
}

int16_t sea_map_action(int16_t port) {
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
        ui_line(static_cast<int16_t>(a.map_x + 1), static_cast<int16_t>(a.map_y + 1),
                static_cast<int16_t>(b.map_x + 1), static_cast<int16_t>(b.map_y + 1), UI_SHADOW);
        ui_line(a.map_x, a.map_y, b.map_x, b.map_y, UI_GOLD);
    }
}

void draw_port_marker(PortId port, int16_t hovered) {
    const PortInfo& info = port_info(port);
    const int16_t x = info.map_x;
    const int16_t y = info.map_y;
    const uint8_t colour = port == game_state.port ? UI_BRIGHT : hovered ? UI_GOLD : UI_TEXT;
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
    ui_panel_textf(PANEL_TEXT_X, 119, UI_BRIGHT, "FROM:%s", port_name(g.port));
    ui_panel_textf(PANEL_TEXT_X, 129, UI_TEXT, "SPD:%d H:%d S:%d", effective_speed(), g.hull,
                   g.sails);
    if (g.contract_active) {
        const int16_t left = static_cast<int16_t>(g.contract_deadline - g.contract_hours);
        if (left < 0) {
            std::snprintf(text, sizeof text, "C:%s LATE", port_name(g.contract_to));
        } else {
            std::snprintf(text, sizeof text, "C:%s %dH", port_name(g.contract_to), left);
        }
        panel_line(139, text, UI_GOLD);
    } else {
        panel_line(139, "NO CONTRACT", UI_TEXT);
    }

    if (hot < 0) {
        panel_line(150, "HOVER PORT", UI_BRIGHT);
        panel_line(160, "FOR VOYAGE INFO", UI_TEXT);
    } else if (hot == g.port) {
        panel_line(150, "TO:CURRENT", UI_BRIGHT);
        panel_line(160, "YOU ARE HERE", UI_TEXT);
    } else {
        draw_voyage_plan(hot);
    }
}

int16_t port_at(int16_t x, int16_t y) {
    for (PortId port = 0; port < PORT_COUNT; ++port) {
        const PortInfo& info = port_info(port);
        if (x >= info.map_x - MARKER_REACH_X && x <= info.map_x + MARKER_REACH_X &&
            y >= info.map_y - MARKER_REACH_Y && y <= info.map_y + MARKER_REACH_Y) {
            return port;
        }
    }
    return -1;
}

void draw_sea_map(int16_t hot) {
    ui_show_picture("MAP.RAW", "MAP.PAL", apply_scene_colours);
    draw_routes();
    for (PortId port = 0; port < PORT_COUNT; ++port) {
        draw_port_marker(port, port == hot);
    }
    draw_voyage_panel(hot);
    draw_bottom_line(hot);
}

void run_sea_map() {
    run_screen(
        Screen{.draw = draw_sea_map, .hit = port_at, .action = sea_map_action, .key = sea_map_key});
}
