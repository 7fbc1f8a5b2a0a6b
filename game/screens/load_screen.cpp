#include "front_end.h"
#include "name_typing.h"
#include "port.h"
#include "save.h"
#include "save_list.h"
#include "toolkit.h"

namespace {

// The saved captains listed under the name box, newest first, each a row that a click or
// Up/Down and Enter loads.
constexpr int16_t LIST_ROWS = 5;
constexpr int16_t LIST_X = 62;
constexpr int16_t LIST_TOP = 126;
constexpr int16_t LIST_WIDTH = 190;
constexpr int16_t LIST_ROW_HEIGHT = 10;
constexpr int16_t LIST_TEXT_X = 68;
constexpr int16_t FIRST_ROW_ID = 1;

constexpr HelpLine LOAD_HELP[] = {
    {"A-Z, 0-9", "TYPE THE CAPTAIN'S NAME"}, {"BACKSPACE", "RUB OUT A LETTER"},
    {"UP, DOWN", "CHOOSE A SAVED CAPTAIN"},  {"ENTER", "LOAD THE CAPTAIN"},
    {"CLICK", "LOAD THE CAPTAIN CLICKED"},   {"ESC", "BACK TO THE MAIN MENU"},
};

// Empty each time the screen opens.
char typed_name[NAME_MAX_CHARS + 1];
SavedCaptain saves[LIST_ROWS];
int16_t save_count = 0;
// The row chosen with the arrow keys; -1 while the name box has the keyboard.
int16_t chosen_row = -1;

void draw_saved_captain(int16_t row, bool highlighted) {
    const int16_t y = static_cast<int16_t>(LIST_TOP + row * LIST_ROW_HEIGHT);
    if (highlighted) {
        ui_fill_rect(LIST_X, y, LIST_WIDTH, LIST_ROW_HEIGHT, UI_HOVER);
    }
    // A damaged file has no captain to show, only its name.
    const SavedCaptain& save = saves[row];
    ui_panel_text(LIST_TEXT_X, static_cast<int16_t>(y + 1),
                  save.damaged ? save.file_name : save.captain_name,
                  highlighted ? UI_BRIGHT : UI_TEXT);
}

void draw_load_screen(int16_t hot) {
    draw_menu_backdrop();
    ui_panel(44, 58, 232, 140);
    ui_text_centred_shadow(44, 276, 70, "LOAD GAME", UI_BRIGHT, UI_SHADOW);
    ui_panel_text(62, 90, "ENTER CAPTAIN NAME:", UI_TEXT);
    ui_fill_rect(62, 106, 190, 16, UI_SHADOW);
    ui_frame(62, 106, 190, 16, UI_GOLD);
    char shown[NAME_MAX_CHARS + 2];
    name_with_cursor(shown, typed_name, chosen_row < 0);
    ui_panel_text(68, 111, shown, UI_BRIGHT);
    for (int16_t row = 0; row < save_count; ++row) {
        draw_saved_captain(row, row == chosen_row || FIRST_ROW_ID + row == hot);
    }
    ui_panel_text(62, 183, "ENTER LOAD   ESC BACK", UI_TEXT);
}

int16_t hit_load_screen(int16_t x, int16_t y) {
    if (x < LIST_X || x >= LIST_X + LIST_WIDTH || y < LIST_TOP) {
        return -1;
    }
    const int16_t row = static_cast<int16_t>((y - LIST_TOP) / LIST_ROW_HEIGHT);
    return row < save_count ? static_cast<int16_t>(FIRST_ROW_ID + row) : -1;
}

// Answers 1 when the game was loaded and played, which leaves the screen.
int16_t load_and_play(const char* file_name, int16_t loaded) {
    if (!loaded) {
        show_message(MSG_STANDARD, "LOAD FAILED", file_name);
        return 0;
    }
    show_message(MSG_STANDARD, "GAME LOADED", file_name);
    run_port_screen();
    return 1;
}

int16_t load_typed_captain() {
    if (typed_name[0] == '\0') {
        show_message(MSG_STANDARD, "LOAD GAME", "ENTER CAPTAIN NAME");
        return 0;
    }
    char file_name[SAVE_FILE_NAME_SIZE];
    const int16_t loaded = load_game(typed_name, file_name);
    return load_and_play(file_name, loaded);
}

int16_t load_saved_captain(int16_t row) {
    return load_and_play(saves[row].file_name, load_game_file(saves[row].file_name));
}

int16_t load_screen_action(int16_t id) {
    return load_saved_captain(static_cast<int16_t>(id - FIRST_ROW_ID));
}

ScreenKeyResult load_screen_key(ScreenKey key) {
    switch (key.code) {
    case 0:
        if (key.scan == SCAN_UP && chosen_row >= 0) {
            --chosen_row;
            return SCREEN_KEY_STAY;
        }
        if (key.scan == SCAN_DOWN && chosen_row + 1 < save_count) {
            ++chosen_row;
            return SCREEN_KEY_STAY;
        }
        return SCREEN_KEY_IGNORED;
    case KEYCODE_ESC:
        play_effect(CLICK);
        return SCREEN_KEY_LEAVE;
    case KEYCODE_BACKSPACE:
        chosen_row = -1;
        erase_name_char(typed_name);
        return SCREEN_KEY_STAY;
    case KEYCODE_ENTER:
        play_effect(CLICK);
        return (chosen_row >= 0 ? load_saved_captain(chosen_row) : load_typed_captain())
                   ? SCREEN_KEY_LEAVE
                   : SCREEN_KEY_STAY;
    default:
        chosen_row = -1;
        type_name_char(typed_name, key.code);
        return SCREEN_KEY_STAY;
    }
}

} // namespace

void run_load_screen() {
    typed_name[0] = '\0';
    chosen_row = -1;
    save_count = list_saved_captains(saves, LIST_ROWS);
    run_screen(Screen{.draw = draw_load_screen,
                      .help = {"LOAD GAME", LOAD_HELP},
                      .hit = hit_load_screen,
                      .action = load_screen_action,
                      .key = load_screen_key});
}
