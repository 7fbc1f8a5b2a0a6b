#include "game/records/save.h"
#include "game/screens/front_end.h"
#include "game/screens/name_typing.h"
#include "game/screens/port.h"
#include "game/screens/toolkit.h"

namespace {

// Empty each time the screen opens.
char typed_name[NAME_MAX_CHARS + 1];

void draw_load_screen(int16_t) {
    draw_menu_backdrop();
    ui_panel(44, 58, 232, 84);
    ui_text_centred_shadow(44, 276, 70, "LOAD GAME", UI_BRIGHT, UI_SHADOW);
    ui_panel_text(62, 90, "ENTER CAPTAIN NAME:", UI_TEXT);
    ui_fill_rect(62, 106, 190, 16, UI_SHADOW);
    ui_frame(62, 106, 190, 16, UI_GOLD);
    char shown[NAME_MAX_CHARS + 2];
    name_with_cursor(shown, typed_name, true);
    ui_panel_text(68, 111, shown, UI_BRIGHT);
    ui_panel_text(62, 130, "ENTER LOAD   ESC BACK", UI_TEXT);
}

// Answers 1 when a game was loaded and played, which leaves the screen.
int16_t load_typed_captain() {
    if (typed_name[0] == '\0') {
        show_message(MSG_STANDARD, "LOAD GAME", "ENTER CAPTAIN NAME");
        return 0;
    }
    char file_name[SAVE_FILE_NAME_SIZE];
    if (!load_game(typed_name, file_name)) {
        show_message(MSG_STANDARD, "LOAD FAILED", file_name);
        return 0;
    }
    show_message(MSG_STANDARD, "GAME LOADED", file_name);
    run_port_screen();
    return 1;
}

ScreenKeyResult load_screen_key(ScreenKey key) {
    switch (key.code) {
    case 0:
        return SCREEN_KEY_IGNORED;
    case KEYCODE_ESC:
        play_effect(CLICK);
        return SCREEN_KEY_LEAVE;
    case KEYCODE_BACKSPACE:
        erase_name_char(typed_name);
        return SCREEN_KEY_STAY;
    case KEYCODE_ENTER:
        play_effect(CLICK);
        return load_typed_captain() ? SCREEN_KEY_LEAVE : SCREEN_KEY_STAY;
    default:
        type_name_char(typed_name, key.code);
        return SCREEN_KEY_STAY;
    }
}

} // namespace

void run_load_screen() {
    typed_name[0] = '\0';
    run_screen(Screen{.draw = draw_load_screen, .key = load_screen_key, .reads_mouse = false});
}
