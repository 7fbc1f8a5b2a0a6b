/*
 * Runs a full-screen text menu that switches the game's sound setting between 1 (on) and 0 (off).
 * setup_main loads the setting, draws the whole screen once, then loops on keys; a new choice
 * redraws only the options and the status line. The choice stays in a local variable until ENTER
 * writes it, so ESC leaves the stored configuration alone.
 */
#include "setup_program.h"

#include <cstdint>
#include <string>

#include "config.h"
#include "console.h"
#include "services.h"

namespace {

constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
// Adding 256 keeps scan codes apart from characters: a plain 72 is the letter H, while the up
// arrow is 328.
constexpr int KEY_UP = 256 + 72;
constexpr int KEY_DOWN = 256 + 80;
constexpr const char* SELECT_HINT = "Press ENTER to save the selected configuration.";

void put_text(int column, int row, int colour, int background, const char* text) {
    set_text_colour(colour);
    set_background_colour(background);
    goto_xy(column, row);
    write_text(text);
}

void draw_frame() {
    // The rule is 78 characters wide, filling columns 2 to 79, where the side bars stand.
    const std::string rule = "+" + std::string(76, '-') + "+";
    put_text(2, 2, LIGHT_GREY, BLUE, rule.c_str());
    put_text(2, 24, LIGHT_GREY, BLUE, rule.c_str());
    for (int row = 3; row <= 23; ++row) {
        put_text(2, row, LIGHT_GREY, BLUE, "|");
        put_text(79, row, LIGHT_GREY, BLUE, "|");
    }
}

void draw_options(int16_t setting) {
    put_text(14, 10, LIGHT_GREY, BLUE, "Sound configuration:");
    put_text(18, 12, setting == 1 ? BLACK : LIGHT_GREY, setting == 1 ? LIGHT_GREY : BLUE,
             "  1. Sound Blaster / AdLib sound enabled  ");
    put_text(18, 14, setting == 0 ? BLACK : LIGHT_GREY, setting == 0 ? LIGHT_GREY : BLUE,
             "  2. Run game without sound                ");
    // Both texts have the same length, padded with spaces, so either one fully covers the other
    // without clearing.
    put_text(14, 17, LIGHT_CYAN, BLUE,
             setting == 1 ? "Current selection: Sound enabled "
                          : "Current selection: No sound      ");
}

// The status line is cleared first, so a short message never shows the tail of a longer one.
void show_status(const char* message, int colour) {
    put_text(14, 19, colour, BLUE, "                                                    ");
    put_text(14, 19, colour, BLUE, message);
}

void draw_screen(int16_t setting) {
    set_text_colour(LIGHT_GREY);
    set_background_colour(BLUE);
    clear_screen();
    draw_frame();
    put_text(29, 4, YELLOW, BLUE, "VELMARO");
    put_text(32, 5, WHITE, BLUE, "SETUP");
    put_text(17, 7, LIGHT_GREY, BLUE, "Configure sound support for the game.");
    put_text(16, 21, DARK_GREY, BLUE, "UP/DOWN or 1/2 = Select   ENTER = Save   ESC = Cancel");
    draw_options(setting);
}

// An extended key arrives as 0 and then its scan code; it counts as 256 + the scan code.
int read_setup_key() {
    // The second read must follow a 0 at once, or the scan code would arrive next as an ordinary
    // character.
    const int code = read_key();
    return code == 0 ? 256 + read_key() : code;
}

void select(int16_t& setting, int16_t value) {
    setting = value;
    draw_options(setting);
    show_status(SELECT_HINT, LIGHT_CYAN);
}

} // namespace

int setup_main() {
    int16_t setting = read_sound_config();
    draw_screen(setting);
    show_status(setting == 1 ? "Loaded setting: Sound enabled." : "Loaded setting: No sound.",
                LIGHT_GREEN);

    for (bool running = true; running;) {
        switch (read_setup_key()) {
        case KEY_ENTER:
            // A failed write keeps the menu running, so the player can try ENTER again or leave
            // with ESC.
            if (write_sound_config(setting)) {
                show_status("Configuration saved successfully.", LIGHT_GREEN);
                // The pause gives time to read the message before the screen is cleared on the way
                // out.
                delay_ms(900);
                running = false;
            } else {
                show_status("ERROR: Cannot create VELMARO.CFG!", LIGHT_RED);
            }
            break;
        case KEY_ESC:
            show_status("Configuration was not changed.", YELLOW);
            delay_ms(700);
            running = false;
            break;
        case '1':
            select(setting, 1);
            break;
        case '2':
            select(setting, 0);
            break;
        case KEY_UP:
        case KEY_DOWN:
            // With two choices, both arrows do the same: 1 becomes 0, and any other value becomes
            // 1.
            select(setting, setting == 1 ? 0 : 1);
            break;
        default:
            break;
        }
    }

    set_text_colour(LIGHT_GREY);
    set_background_colour(BLACK);
    clear_screen();
    // Saving and cancelling both return 0.
    return 0;
}
