// Whole-game tests: the game runs on the headless machine (virtual time, scripted keys and
// mouse) in a fresh temporary directory holding copies of the built data files, and the test
// reads the screen back as text by matching the game font's glyphs.
//
//     class PortScreenTest : public GameSession {};
//
//     TEST_F(PortScreenTest, NewVoyageReachesThePort) {
//         start_game();                              // intro, splash, Enter: the main menu
//         press('n');                                // the new-voyage form
//         press(pc::KEY_ENTER);                      // START VOYAGE
//         EXPECT_EQ(read_text(16, 15, UI_BRIGHT), "RAGUSA");
//         click(270, 146);                           // HOURGLASS
//         EXPECT_EQ(message(MSG_PORT).title, "TIME PASSES");
//         dismiss_message();
//         EXPECT_EQ(game_state.hour, 9);
//     }
//
// Or straight into one screen, without intro and menu, with the state set up by hand:
//
//     start_program([] {
//         new_voyage();
//         game_state.has_ship = 1;  ...
//         run_port_screen();
//     });
//
// How it runs: press, type, click and the other input helpers queue their input and let the
// program run until it waits for input again (it blocks on the keyboard, or it has polled for
// half a second of virtual time with nothing new: a screen loop idling, or a message box
// waiting for its time-out). The test then inspects the screen, game_state or the files in the
// current directory. A message box stays up while the test looks at it; any key closes it
// (and is consumed by it), and dismiss_message() does exactly that.
//
// With a mouse, the pointer starts in the bottom-right corner, clear of every text; the pointer
// drawn over a text hides what is under it, so read texts away from where the test clicked.
//
// Every test skips itself when the data files have not been built (VELMARO_DATA_DIR).
// Pictures of the screen go to <build>/tests/screenshots/ with save_png().
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "feedback.h"
#include "font.h"
#include "headless.h"
#include "keys.h"
#include "screen_points.h"

// What start-up leaves ready, without the intro and the title: the configuration read,
// graphics, music, digital sound, the font, the cursor and the new-voyage form's defaults.
void start_up_without_intro();

struct MessageText {
    std::string title;
    std::string line;
};

class GameSession : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Tests that draw on a blank screen need only the font and the cursor.
    virtual bool needs_pictures() const { return true; }

    // ---- Before the start ------------------------------------------------------------------

    // The machine's hardware; the default has a mouse, an FM chip and a Sound Blaster.
    // Call before anything is queued or started.
    void hardware(const pc::HardwareConfig& config);
    // The machine itself, for script steps and read-backs the helpers below do not cover.
    pc::Headless& machine();

    // ---- Starting --------------------------------------------------------------------------

    // Ends the program if one runs and gives the next start a fresh machine (the same
    // directory and files), for tests that run several programs in turn.
    void restart();

    // The whole program from the start; returns at the main menu, the intro passed with Enter.
    // It also queues the pointer's parking move, which the menu's first mouse read takes.
    void start_game();
    // The same with the pointer left where the machine starts it, for a box the menu shows
    // before its first mouse read (the parking move would wait behind the box's time-out).
    void start_game_unparked();
    // The program from the start with only what the test queued on machine(): for runs that
    // never reach the menu (a fatal error) or that look at the intro and the splash. Note that
    // after a long delay (the intro) the first poll already counts as waiting for input.
    void start_game_raw();
    // The media facilities as start-up leaves them (no intro), the mouse found as the main
    // menu finds it, then body, then the shutdown; returns when body first waits for input.
    void start_program(std::function<void()> body);

    // ---- Input: each queues its input, then runs the program until it waits again --------

    void press(uint16_t bios_code);   // pc::KEY_ENTER, pc::KEY_LEFT, ...
    void press(char c);               // a typed character
    void type(std::string_view text); // characters one after another
    void hover(int x, int y);         // moves the pointer, buttons up
    void click(int x, int y);         // moves there, presses and releases the left button
    void click_held(int x, int y);    // moves there and presses; stays down
    void hover(screen_points::Point p) { hover(p.x, p.y); }
    void click(screen_points::Point p) { click(p.x, p.y); }
    void click_held(screen_points::Point p) { click_held(p.x, p.y); }
    void release();           // lets the left button go where the pointer is
    void wait_ms(int64_t ms); // lets virtual time pass with no input
    void dismiss_message();   // a key that only closes the message box on screen
    // Runs the program until it waits again, with whatever the test queued on machine().
    bool resume();

    bool finished() const;
    int exit_code() const;

    // ---- Reading the screen ----------------------------------------------------------------

    uint8_t pixel(int x, int y) const;
    // The text drawn at (x, y) in the colour: exactly these glyphs, pixel for pixel.
    bool text_at(int x, int y, std::string_view text, uint8_t colour) const;
    // Reads glyphs of the colour from (x, y) rightwards, up to max_chars, the first cell that
    // is no glyph, or four blank cells; trailing spaces are dropped. Empty when nothing is
    // there.
    std::string read_text(int x, int y, uint8_t colour, int max_chars = 40) const;
    // The text in the colour whose glyphs start on row y somewhere within left..right.
    std::string read_centred(int left, int right, int y, uint8_t colour) const;
    // The title and line of the message box of the style on screen now (empty when absent).
    MessageText message(MessageStyle style) const;
    // True when the text appears anywhere on the screen in the colour.
    bool shows(std::string_view text, uint8_t colour) const;

    // A picture of the screen, <build>/tests/screenshots/<name>.png.
    void save_png(const std::string& name) const;

    std::filesystem::path dir_;

  private:
    void run_until_waiting();
    void park_pointer();
    bool glyph_at(int x, int y, uint8_t code, uint8_t colour) const;
    bool colour_in_cell(int x, int y, uint8_t colour) const;

    std::unique_ptr<pc::Headless> headless_;
    pc::HardwareConfig config_;
    Font font_{};
    std::filesystem::path previous_;
    std::filesystem::path screenshots_;
    bool started_ = false;
    int last_x_ = 0;
    int last_y_ = 0;
};
