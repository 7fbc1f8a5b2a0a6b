#include "display.h"
#include "front_end.h"
#include "music.h"
#include "toolkit.h"

namespace {

// Ten seconds of the BIOS clock's 18.2 ticks a second, rounded up.
constexpr uint32_t INTRO_TICKS = 183;

constexpr HelpLine TITLE_HELP[] = {
    {"ENTER, SPACE", "ON TO THE MAIN MENU"},
    {"CLICK", "ON TO THE MAIN MENU"},
};

} // namespace

void run_intro_picture() {
    show_picture("INTRO_SC.RAW", "INTRO_SC.PAL");
    const uint32_t start = bios_ticks();
    FreshPress press;
    // A midnight passed while waiting gives a huge difference and ends the picture, as a key
    // or a click does.
    while (bios_ticks() - start < INTRO_TICKS && !key_waiting() && !press.pressed()) {
    }
    flush_keys();
}

void run_title_screen() {
    ui_show_picture("SPLASH.RAW", "SPLASH.PAL", apply_menu_colours);
    flush_keys();
    play_intro_song();
    // Under the title's subtitle, clear of its words and its ship.
    ui_text_centred_shadow(0, SCREEN_WIDTH, 76, "PRESS ENTER", UI_BRIGHT, UI_SHADOW);
    // A button still held from the click that ended the intro is let go first.
    FreshPress press;
    for (;;) {
        music_pump();
        if (press.pressed()) {
            wait_for_button_up();
            return;
        }
        if (key_waiting()) {
            const ScreenKey key = read_screen_key();
            if (key.code == KEYCODE_ENTER || key.code == ' ') {
                return;
            }
            help_key(key, {"TITLE", TITLE_HELP});
        }
    }
}
