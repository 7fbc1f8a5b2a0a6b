#include "game/screens/tavern.h"

#include <iterator>

#include "game/rules/crew.h"
#include "game/screens/port.h"
#include "game/screens/toolkit.h"
#include "game/state/clock.h"

namespace {

// REST stands between HIRE and BACK on screen but got the last id.
enum : int16_t {
    TAVERN_HIRE = 701,
    TAVERN_BACK = 702,
    TAVERN_REST = 703,
};

constexpr Button TAVERN_BUTTONS[] = {
    {TAVERN_HIRE, 64, 154, 58, 16, "HIRE"},
    {TAVERN_REST, 132, 154, 58, 16, "REST"},
    {TAVERN_BACK, 200, 154, 58, 16, "BACK"},
};
constexpr int16_t TAVERN_BUTTON_COUNT = static_cast<int16_t>(std::size(TAVERN_BUTTONS));

int16_t hit_tavern_screen(int16_t x, int16_t y) {
    return hit_button(TAVERN_BUTTONS, TAVERN_BUTTON_COUNT, x, y);
}

ScreenKeyResult tavern_key(ScreenKey key) {
    const uint8_t c = key.code;
    if (c == KEYCODE_ENTER || is_letter_key(key, 'H')) {
        play_effect(CLICK);
        hire_sailor();
        return SCREEN_KEY_STAY;
    }
    if (is_letter_key(key, 'R')) {
        play_effect(CLICK);
        rest_crew();
        return SCREEN_KEY_STAY;
    }
    if (c == KEYCODE_ESC) {
        play_effect(CLICK);
        return SCREEN_KEY_LEAVE;
    }
    return SCREEN_KEY_IGNORED;
}

} // namespace

void draw_tavern_screen(int16_t hot) {
    draw_port_screen(-1);
    const GameState& g = game_state;
    ui_panel(38, 34, 244, 142);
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
    if (g.crew > 0 && g.morale < min_work_morale) {
        ui_panel_text(198, 138, "LOW MORALE", UI_BRIGHT);
    }

    for (const Button& b : TAVERN_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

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
                      .hit = hit_tavern_screen,
                      .action = tavern_action,
                      .key = tavern_key});
}
