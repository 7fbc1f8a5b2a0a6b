/*
 * Shows the captain's cabin and carries out what its buttons ask for. The screen is described by
 * tables of buttons, keys and help, which are handed to run_screen together with a drawing and an
 * action function. The action turns a button id into a report, another screen, a save or the way
 * out, and answers 1 when the cabin should close. Reports read game_state and show it in message
 * boxes, while a voyage begun from the map can change it, even to the loss of the ship.
 */
#include "cabin.h"

#include <cstdio>
#include <cstring>

#include "crew.h"
#include "display.h"
#include "log_screens.h"
#include "save.h"
#include "sea_map.h"
#include "ships.h"
#include "toolkit.h"
#include "voyage.h"
#include "world.h"

namespace {

// BACK stands after SAVE on screen but got the lower id.
enum : int16_t {
    CABIN_SHIP = 401,
    CABIN_CREW = 402,
    CABIN_MAP = 403,
    CABIN_FINANCES = 404,
    CABIN_CARGO = 405,
    CABIN_LOGBOOK = 406,
    CABIN_BACK = 407,
    CABIN_SAVE = 408,
};

// Each id also needs its case in cabin_action; without one the button would do nothing.
constexpr Button CABIN_BUTTONS[] = {
    {CABIN_SHIP, 30, 8, 46, 16, "SHIP"},    {CABIN_CREW, 82, 8, 46, 16, "CREW"},
    {CABIN_MAP, 134, 8, 46, 16, "MAP"},     {CABIN_FINANCES, 186, 8, 84, 16, "FINANCES"},
    {CABIN_CARGO, 42, 28, 60, 16, "CARGO"}, {CABIN_LOGBOOK, 108, 28, 78, 16, "LOGBOOK"},
    {CABIN_SAVE, 192, 28, 46, 16, "SAVE"},  {CABIN_BACK, 244, 28, 46, 16, "BACK"},
};

// Only an owned ship has a hull to worry about.
bool owned_hull_critical() {
    return game_state.has_ship && hull_critical();
}

void report(const char* title, const char* line) {
    show_message(MSG_CABIN, title, line);
}

void draw_status_line() {
    const GameState& g = game_state;
    char text[64];
    // The bar has room for one message, so the first that applies wins: a running contract hides
    // low morale, and low morale hides a critical hull. The name, port and purse appear when none
    // of them applies.
    if (g.contract_active) {
        std::snprintf(text, sizeof text, "CONTRACT TO %s  %d/%dH", port_name(g.contract_to),
                      g.contract_hours, g.contract_deadline);
    } else if (morale_too_low()) {
        std::snprintf(text, sizeof text, "LOW MORALE %d - CREW MAY REFUSE SAIL", g.morale);
    } else if (owned_hull_critical()) {
        std::snprintf(text, sizeof text, "HULL CRITICAL %d - REPAIR SOON", g.hull);
    } else {
        // The captain's name gives way, so that the port and the purse always show whole.
        char name[CAPTAIN_NAME_SIZE];
        std::snprintf(name, sizeof name, "%.16s", g.captain_name);
        char tail[48];
        std::snprintf(tail, sizeof tail, "  %s  DUCATS:%d", port_name(g.port), g.ducats);
        // The name gets what the tail leaves over: on a bar of 40 characters a tail of 22 leaves
        // 18.
        const auto room = static_cast<int16_t>(status_text_chars(STATUS_TEXT_X) -
                                               static_cast<int16_t>(std::strlen(tail)));
        char cut[64];
        std::snprintf(text, sizeof text, "%s%s", ui_fit_text(name, room, cut), tail);
    }
    ui_status_bar(text);
}

void ship_report() {
    const GameState& g = game_state;
    // Must come before the type's name is looked up, since the type is -1 without a ship.
    if (!g.has_ship) {
        report("SHIP", "NO SHIP OWNED");
        return;
    }
    char title[48];
    char line[48];
    std::snprintf(title, sizeof title, "SHIP: %s", ship_type_info(g.ship_type).name);
    std::snprintf(line, sizeof line, "HULL %d  SAILS %d", g.hull, g.sails);
    report(title, line);
    // Showing both speeds makes the loss from torn sails visible: a base of 5 with sails at 40
    // reads SPEED 3 / BASE 5.
    std::snprintf(line, sizeof line, "SPEED %d / BASE %d", effective_speed(), g.ship_speed);
    report("SHIP SPEED", line);
    if (owned_hull_critical()) {
        report("WARNING", "HULL CRITICAL");
    }
}

void crew_report() {
    const GameState& g = game_state;
    char title[48];
    char line[48];
    // This report needs no ship: after clear_ship both numbers are 0.
    std::snprintf(title, sizeof title, "CREW: %d/%d", g.crew, g.crew_capacity);
    std::snprintf(line, sizeof line, "MORALE:%d FATIGUE:%d", g.morale, g.fatigue);
    report(title, line);
    std::snprintf(line, sizeof line, "%d DUCATS / DAY", daily_wage_bill());
    report("DAILY WAGE", line);
    // One number serves for both supplies, so a need of 3 reads 3 FOOD + 3 WATER.
    const int16_t need = daily_supply_need();
    std::snprintf(line, sizeof line, "%d FOOD + %d WATER", need, need);
    report("SUPPLY NEED / DAY", line);
    if (morale_too_low()) {
        report("WARNING", "CREW REFUSES TO SAIL");
    }
    // Tested apart from the morale warning, so both boxes can follow each other.
    if (may_desert()) {
        report("DANGER", "SAILORS MAY DESERT");
    }
}

void cargo_report() {
    const GameState& g = game_state;
    char line[48];
    // The used space is the stored count, not a sum of the units listed in the boxes below.
    std::snprintf(line, sizeof line, "CARGO: %d/%d", g.cargo_used, g.cargo_capacity);
    report("CARGO HOLD", line);
    std::snprintf(line, sizeof line, "FOOD:%d WATER:%d", g.hold[GOOD_FOOD], g.hold[GOOD_WATER]);
    report("SUPPLIES", line);
    std::snprintf(line, sizeof line, "OIL:%d WINE:%d", g.hold[GOOD_OLIVE_OIL], g.hold[GOOD_WINE]);
    report("TRADE GOODS", line);
    std::snprintf(line, sizeof line, "TIMBER:%d SILK:%d", g.hold[GOOD_TIMBER], g.hold[GOOD_SILK]);
    report("TRADE GOODS", line);
}

// Another captain's save, or a file that is no save the game can read, is replaced only when
// the player says so: captains whose names share their first eight letters share a file.
bool may_replace_save(const char (&file_name)[SAVE_FILE_NAME_SIZE]) {
    SaveSummary save;
    // Points into save, which is filled when the switch calls read_save_summary; the name is read
    // only after that.
    const char* owner = save.captain_name;
    // The ending with Y/N takes 6 characters, so the longest name still fits together with its
    // closing zero.
    char question[CAPTAIN_NAME_SIZE + 8];
    switch (read_save_summary(file_name, save)) {
    // With no file there is nothing to lose, so no question is asked.
    case SaveFileState::MISSING:
        return true;
    case SaveFileState::READABLE:
        // The captain's own save is replaced without a question. The comparison stops at
        // CAPTAIN_NAME_SIZE - 1 characters, the most a name can hold before its closing zero.
        if (std::strncmp(owner, game_state.captain_name, CAPTAIN_NAME_SIZE - 1) == 0) {
            return true;
        }
        // A captain without a name is known by the file alone.
        std::snprintf(question, sizeof question, "%s?  Y/N", owner[0] != '\0' ? owner : file_name);
        return ask_yes_no(MSG_CABIN, "OVERWRITE SAVE OF", question);
    case SaveFileState::DAMAGED:
        std::snprintf(question, sizeof question, "%s?  Y/N", file_name);
        return ask_yes_no(MSG_CABIN, "OVERWRITE DAMAGED SAVE", question);
    }
    // Reached only by a state outside the three cases; answering no leaves the file as it is.
    return false;
}

void save_and_report() {
    char file_name[SAVE_FILE_NAME_SIZE];
    game_save_file_name(file_name);
    // Asked before save_game is called, so a player who says no keeps the old file unchanged.
    if (!may_replace_save(file_name)) {
        report("NOT SAVED", file_name);
        return;
    }
    const int16_t saved = save_game(file_name);
    report(saved ? "GAME SAVED" : "SAVE FAILED", file_name);
}

// 1 when the ship was lost on the voyage, so the cabin closes onto the port it washed up in.
int16_t open_sea_map() {
    // The same check that sail_to_port makes, asked here so that a captain who could not sail
    // anywhere hears the reason before the map opens. refuse answers 0, which keeps the cabin
    // open.
    if (const Refusal why = why_cannot_sail()) {
        return refuse(MSG_CABIN, why);
    }
    run_sea_map();
    // A wreck shows only in has_ship, which clear_ship sets to 0. The 1 goes back through
    // cabin_action as its own answer.
    return game_state.has_ship ? 0 : 1;
}

// Put through button_letters in the order of CABIN_BUTTONS, this table gives BACK its B and SAVE
// its S. SHIP then gets H, CREW gets C and CARGO, finding C gone, gets A.
constexpr KeyButton CABIN_KEYS[] = {
    {KEYCODE_ESC, 0, CABIN_BACK},
    {'B', 0, CABIN_BACK},
    {'S', 0, CABIN_SAVE},
};

constexpr HelpLine CABIN_HELP[] = {
    {"SHIP, CREW", "SHIP AND CREW REPORTS"}, {"CARGO", "WHAT THE HOLD CARRIES"},
    {"MAP", "SEA MAP, TO SAIL FROM"},        {"FINANCES", "THE LEDGER OF DUCATS"},
    {"LOGBOOK", "WHAT HAS HAPPENED"},        {"SAVE, S", "SAVE THE GAME"},
    {"BACK, B, ESC", "BACK TO THE PORT"},
};

} // namespace

void draw_cabin_screen(int16_t hot) {
    // The picture goes first because the buttons and the status bar are drawn over it.
    ui_show_picture("CABIN.RAW", "CABIN.PAL", apply_scene_colours);
    for (const Button& b : CABIN_BUTTONS) {
        draw_button(b, b.id == hot);
    }
    draw_status_line();
}

int16_t cabin_action(int16_t id) {
    switch (id) {
    case CABIN_SHIP:
        ship_report();
        return 0;
    case CABIN_CREW:
        crew_report();
        return 0;
    case CABIN_MAP:
        // The one case whose answer depends on what happened: 0 after a refusal or with the ship
        // still owned, 1 after a wreck.
        return open_sea_map();
    case CABIN_FINANCES:
        run_ledger_screen();
        return 0;
    case CABIN_CARGO:
        cargo_report();
        return 0;
    case CABIN_LOGBOOK:
        run_logbook_screen();
        return 0;
    case CABIN_SAVE:
        save_and_report();
        return 0;
    case CABIN_BACK:
        return 1;
    // An id without a case leaves the cabin open and changes nothing.
    default:
        return 0;
    }
}

void run_cabin_screen() {
    run_screen(Screen{.draw = draw_cabin_screen,
                      .buttons = CABIN_BUTTONS,
                      .keys = CABIN_KEYS,
                      .help = {"CABIN", CABIN_HELP},
                      .action = cabin_action});
}
