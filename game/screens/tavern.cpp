/*
 * Draws the tavern panel over the port screen and turns clicks and keys into hiring, resting or
 * leaving. run_screen finds the pressed id through the button or key table and hands it to
 * tavern_action, whose 0 brings a full redraw. Each draw reads the figures afresh, so what an
 * action changed shows at once.
 */
#include "tavern.h"

#include "crew.h"
#include "game_state.h"
#include "port.h"
#include "toolkit.h"

namespace {

// REST stands between HIRE and BACK on screen but got the last id.
enum : int16_t {
    // Ids stay above zero because the screen loop takes a negative id for no button.
    TAVERN_HIRE = 701,
    TAVERN_BACK = 702,
    TAVERN_REST = 703,
};

// The buttons stand 10 pixels apart: HIRE ends at 64 + 58 = 122 and REST starts at 132.
constexpr Button TAVERN_BUTTONS[] = {
    {TAVERN_HIRE, 64, 154, 58, 16, "HIRE"},
    {TAVERN_REST, 132, 154, 58, 16, "REST"},
    {TAVERN_BACK, 200, 154, 58, 16, "BACK"},
};

// ENTER hires only while no focus ring shows; with one, the loop presses the ringed button before
// it looks here.
constexpr KeyButton TAVERN_KEYS[] = {
    {KEYCODE_ENTER, 0, TAVERN_HIRE},
    {'H', 0, TAVERN_HIRE},
    {'R', 0, TAVERN_REST},
    {KEYCODE_ESC, 0, TAVERN_BACK},
};

constexpr HelpLine TAVERN_HELP[] = {
    {"ENTER, H", "HIRE ONE SAILOR"},
    {"R", "REST THE CREW, 8 HOURS"},
    {"ESC", "BACK TO THE PORT"},
    {"CREW", "ABOARD / THE SHIP'S ROOM"},
    {"HIRE COST", "DUCATS FOR ONE SAILOR"},
    {"WAGE/DAY", "ALL WAGES, PAID EACH DAY"},
    {"SUPPLY", "OF FOOD AND OF WATER"},
    {"MORALE", "LOW: CREW REFUSES TO SAIL"},
    {"FAT", "FATIGUE; REST LOWERS IT"},
    {"REST", "WHAT A REST COSTS"},
};

} // namespace

void draw_tavern_screen(int16_t hot) {
    // Comes first, since the panel has to cover part of it.
    draw_port_screen(-1);
    const GameState& g = game_state;
    ui_panel(38, 34, 244, 142);
    // Centred between the panel's edges: 38 + 244 = 282.
    ui_text_centred_shadow(38, 282, 44, "TAVERN", UI_BRIGHT, UI_SHADOW);

    ui_panel_text(54, 62, "HIRE SAILORS AND REST CREW", UI_BRIGHT);
    ui_panel_textf(54, 82, UI_TEXT, "CREW: %d/%d", g.crew, g.crew_capacity);
    ui_panel_textf(54, 96, UI_TEXT, "HIRE COST: %d", hire_cost());
    ui_panel_textf(54, 110, UI_TEXT, "WAGE/DAY: %d", daily_wage_bill());
    // Morale takes the last row, where only a warning about it stands beside it.
    ui_panel_textf(54, 124, UI_TEXT, "SUPPLY:%d/DAY", daily_supply_need());
    ui_panel_textf(54, 138, UI_TEXT, "MORALE:%d FAT:%d", g.morale, g.fatigue);
    ui_panel_textf(166, 82, UI_TEXT, "DUCATS: %d", g.ducats);
    ui_panel_textf(166, 96, UI_GOLD, "REST:%d", rest_cost());
    ui_panel_text(166, 110, "+MORALE", UI_TEXT);
    ui_panel_text(166, 124, "-FATIGUE", UI_TEXT);
    if (morale_too_low()) {
        ui_panel_text(198, 138, "LOW MORALE", UI_BRIGHT);
    }

    for (const Button& b : TAVERN_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

// Anything but BACK answers 0, an unknown id included, and keeps the screen open.
int16_t tavern_action(int16_t id) {
    switch (id) {
    case TAVERN_HIRE:
        hire_sailor();
        return 0;
    case TAVERN_REST:
        rest_crew();
        return 0;
    case TAVERN_BACK:
        return 1;
    default:
        return 0;
    }
}

void run_tavern_screen() {
    run_screen(Screen{.draw = draw_tavern_screen,
                      .buttons = TAVERN_BUTTONS,
                      .keys = TAVERN_KEYS,
                      .help = {"TAVERN", TAVERN_HELP},
                      .action = tavern_action});
}
