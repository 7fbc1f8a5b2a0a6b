/*
 * Runs the main menu and the credits over a common backdrop picture. The menu goes through
 * run_screen: buttons arrive at menu_action as ids and keys at main_menu_key, and both lead to the
 * same screens, which run to their end inside the handler before the menu goes on. The credits
 * have a small polling loop of their own instead. run_main_menu first shows a pending warning
 * about saves, and comes back to its caller once the player quits.
 */
#include "front_end.h"

#include "cursor.h"
#include "display.h"
#include "mouse_calls.h"
#include "music.h"
#include "new_voyage.h"
#include "options_panel.h"
#include "toolkit.h"

namespace {

enum : int16_t {
    MENU_NEW_GAME = 1,
    MENU_LOAD_GAME = 2,
    MENU_CREDITS = 3,
    MENU_QUIT = 4,
    MENU_OPTIONS = 5,
};

// QUIT TO DOS is two pixels wider than the others: its label needs them to keep clear of the
// frame. OPTIONS comes below the four, where the picture leaves the same room again.
constexpr Button MENU_BUTTONS[] = {
    {MENU_NEW_GAME, 224, 50, 92, 22, "NEW GAME"}, {MENU_LOAD_GAME, 224, 78, 92, 22, "LOAD GAME"},
    {MENU_CREDITS, 224, 106, 92, 22, "CREDITS"},  {MENU_QUIT, 224, 134, 94, 22, "QUIT TO DOS"},
    {MENU_OPTIONS, 224, 162, 92, 22, "OPTIONS"},
};

constexpr HelpLine MENU_HELP[] = {
    {"N", "NEW GAME: A NEW CAPTAIN"},
    {"L", "LOAD A SAVED CAPTAIN"},
    {"C", "CREDITS"},
    {"Q, ESC", "QUIT TO DOS"},
    {"O", "OPTIONS: SOUND, SCREEN"},
    {"CLICK", "THE BUTTON UNDER THE POINTER"},
    {"F1", "HELP, ON EVERY SCREEN"},
};

constexpr HelpLine CREDITS_HELP[] = {
    {"ANY KEY", "BACK TO THE MAIN MENU"},
    {"CLICK", "BACK TO THE MAIN MENU"},
};

// Shared by the full draw and the highlight redraw, so both give the buttons the same look. A hot
// value that matches no id, such as -1, highlights none.
void draw_menu_buttons(int16_t hot) {
    for (const Button& b : MENU_BUTTONS) {
        draw_menu_button(b, b.id == hot);
    }
}

void draw_main_menu(int16_t hot) {
    draw_menu_backdrop();
    // Under the buttons, where a newcomer looks for what to do.
    ui_text_centred_shadow(224, 318, 188, "F1 HELP", UI_BRIGHT, UI_SHADOW);
    draw_menu_buttons(hot);
}

// Used when just the highlight moves: the buttons are drawn again without showing the backdrop
// picture anew. The cursor and the pointer are hidden first, because the buttons are painted over
// the place where they may stand.
void redraw_menu_buttons(int16_t hot) {
    cursor_hide();
    mouse_hide();
    draw_menu_buttons(hot);
}

// The reset comes before the run, so the form opens fresh instead of with the choices of an
// earlier visit.
void start_new_game() {
    reset_new_voyage_form();
    run_new_voyage_form();
}

// Answers 1 for quit.
int16_t menu_action(int16_t id) {
    switch (id) {
    case MENU_NEW_GAME:
        start_new_game();
        return 0;
    case MENU_LOAD_GAME:
        run_load_screen();
        return 0;
    case MENU_CREDITS:
        run_credits_screen();
        return 0;
    case MENU_QUIT:
        return 1;
    case MENU_OPTIONS:
        run_options_panel();
        return 0;
    default:
        return 0;
    }
}

// Does the work of menu_action for the keyboard, but must play the click itself and answer in key
// results. Letters are matched in both cases; other keys are answered as ignored, without a click.
ScreenKeyResult main_menu_key(ScreenKey key) {
    switch (key.code) {
    case KEYCODE_ESC:
    case 'Q':
    case 'q':
        play_effect(CLICK);
        return SCREEN_KEY_LEAVE;
    case 'C':
    case 'c':
        play_effect(CLICK);
        run_credits_screen();
        return SCREEN_KEY_STAY;
    case 'L':
    case 'l':
        play_effect(CLICK);
        run_load_screen();
        return SCREEN_KEY_STAY;
    case 'N':
    case 'n':
        play_effect(CLICK);
        start_new_game();
        return SCREEN_KEY_STAY;
    case 'O':
    case 'o':
        play_effect(CLICK);
        run_options_panel();
        return SCREEN_KEY_STAY;
    default:
        return SCREEN_KEY_IGNORED;
    }
}

// ---- Credits --------------------------------------------------------------------------------

void draw_credits() {
    draw_menu_backdrop();
    // Ends two pixels above the screen's foot, as far below the closing line as the title is
    // below the panel's top.
    ui_panel(28, 34, 264, 164);
    ui_text_centred_shadow(28, 292, 46, "VELMARO", UI_BRIGHT, UI_SHADOW);
    ui_text_centred_shadow(28, 292, 60, "A MEDITERRANEAN TRADING GAME", UI_GOLD, UI_SHADOW);
    ui_panel_text(48, 80, "BY THE VELMARO TEAM", UI_BRIGHT);
    ui_panel_text(48, 94, "DESIGN, CODE, ART AND MUSIC", UI_TEXT);
    ui_text_centred_shadow(25, 292, 108, "-", UI_TEXT, UI_SHADOW);
    ui_panel_text(48, 122, "EIGHT PORTS OF THE MIDDLE SEA", UI_TEXT);
    ui_panel_text(48, 136, "FOURTEEN ROUTES, MANY STORMS", UI_TEXT);
    ui_panel_text(48, 150, "FAIR WINDS TO EVERY CAPTAIN", UI_TEXT);
    ui_panel_text(48, 164, "A VELMARO TEAM PRODUCTION", UI_GOLD);
    ui_text_centred_shadow(28, 292, 178, "2026  PRESS ANY KEY OR CLICK", UI_BRIGHT, UI_SHADOW);
}

} // namespace

bool saves_will_fail = false;

// Drawn first by both the menu and the credits, since the picture would cover anything painted
// before it.
void draw_menu_backdrop() {
    ui_show_picture("MENU.RAW", "MENU.PAL", apply_menu_colours);
}

void run_main_menu() {
    find_mouse();
    // The menu is drawn before the message so that the warning has it as a background. Clearing
    // the flag afterwards keeps the warning from coming back the next time the menu runs, unless
    // the flag is raised again.
    if (saves_will_fail) {
        draw_main_menu(-1);
        show_message(MSG_MENU, "SAVES WILL FAIL", "USER FOLDER NOT WRITABLE");
        saves_will_fail = false;
    }
    run_screen(Screen{.draw = draw_main_menu,
                      .buttons = MENU_BUTTONS,
                      .help = {"MAIN MENU", MENU_HELP},
                      .action = menu_action,
                      .key = main_menu_key,
                      .draw_highlight = redraw_menu_buttons});
    cursor_hide();
    mouse_hide();
}

void run_credits_screen() {
    draw_credits();
    // Drops keys typed before the credits came up, which would otherwise close them at once.
    flush_keys();
    FreshPress press;
    for (;;) {
        // This loop does not go through run_screen, so it has to keep the music going on each
        // turn.
        music_pump();
        // A key is read only when one is waiting. If help_key takes it, the loop goes on and the
        // credits stay; another key closes them.
        if (key_waiting() && !help_key(read_screen_key(), {"CREDITS", CREDITS_HELP})) {
            // Empties the queue so that further keys typed here do not act on the menu.
            flush_keys();
            return;
        }
        if (press.pressed()) {
            flush_keys();
            return;
        }
    }
}
