// The program from the intro to the main menu and back out: keys typed during the intro, the
// splash waiting for Enter, the shutdown, and a required file missing.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game_session.h"
#include "machine.h"
#include "music.h"
#include "opl.h"
#include "song_player.h"
#include "toolkit.h"

namespace {

// Follows the program from its start through intro, title and main menu to its exit, on a machine
// with a simulated clock. Input for the intro is put on the machine's schedule before the program
// starts; later input is sent step by step. The tests recognise a stage by its text on the screen
// and by the music state, and the end by exit code, video mode and what was written to the output
// streams. Files in dir_ are removed or added before a start to provoke failures.
class StartUpTest : public GameSession {
  protected:
    // Looks for the label in its plain colour, so it is false while the pointer highlights NEW
    // GAME.
    bool on_menu() const { return read_text(238, 57, UI_TEXT) == "NEW GAME"; }
    bool on_title() const { return read_centred(0, 319, 76, UI_BRIGHT) == "PRESS ENTER"; }
};

TEST_F(StartUpTest, TheIntroPictureStaysTenSecondsThenTheTitlePlaysAndHints) {
    start_game_raw();
    wait_ms(9000);
    EXPECT_EQ(music_state, 0) << "still the intro picture at " << machine().now_ms() << " ms";
    EXPECT_EQ(on_title(), false);
    wait_ms(1000);
    EXPECT_NE(music_state, 0) << "the intro song at " << machine().now_ms() << " ms";
    EXPECT_TRUE(on_title());
}

TEST_F(StartUpTest, AKeyEndsTheIntroAndIsUsedUpAndTheTitleWaitsForItsOwnEnter) {
    // Both Enters arrive together during the intro. If the second were left in the queue, it would
    // leave the title at once.
    machine().at_ms(3000).then([this] {
        machine().machine().press_key(pc::KEY_ENTER);
        machine().machine().press_key(pc::KEY_ENTER);
    });
    start_game_raw();
    // Well below the intro's ten seconds, so the key and not the clock has ended it.
    EXPECT_LT(machine().now_ms(), 4000);
    EXPECT_TRUE(on_title());
    for (uint16_t key : {pc::KEY_ESC, pc::KEY_UP, pc::bios_key_for_char('n')}) {
        press(key);
        EXPECT_TRUE(on_title());
    }
    press(pc::KEY_F1);
    EXPECT_EQ(read_centred(4, 316, 12, UI_BRIGHT), "HELP - TITLE");
    press(pc::KEY_ESC);
    EXPECT_TRUE(on_title()) << "Esc closed the help only";
    press(pc::KEY_ENTER);
    EXPECT_TRUE(on_menu());
    EXPECT_NE(music_state, 0) << "the music plays on into the menu";
}

TEST_F(StartUpTest, AClickEndsTheIntroAndOnlyAFreshClickLeavesTheTitle) {
    machine().at_ms(2000);
    start_game_raw();
    click_held(300, 66); // where NEW GAME will be, clear of its label
    EXPECT_TRUE(on_title()) << "the click that ended the intro is used up";
    release();
    EXPECT_TRUE(on_title());
    // A press alone does not leave the title; acting on it early would leave the button down over
    // NEW GAME when the menu appears.
    click_held(300, 66);
    EXPECT_TRUE(on_title()) << "the title leaves once the button is up";
    release();
    // on_menu would be false here because the pointer rests on the button, hence the check for the
    // bright label.
    EXPECT_EQ(read_text(238, 57, UI_BRIGHT), "NEW GAME")
        << "the menu, its button under the pointer only highlighted";
}

TEST_F(StartUpTest, SpaceAndATapLeaveTheTitleAsEnterDoes) {
    // Eleven seconds are past the intro's ten, so the key meets the title and is not used up by
    // the intro.
    machine().wait_ms(11000).key(pc::KEY_SPACE);
    start_game_raw();
    EXPECT_TRUE(on_menu());
    restart();
    machine().wait_ms(11000).tap(10, 10);
    start_game_raw();
    EXPECT_TRUE(on_menu());
}

TEST_F(StartUpTest, QuitToDosShutsDownToTextMode) {
    start_game();
    ASSERT_TRUE(on_menu());
    press('q');
    ASSERT_TRUE(finished());
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(machine().video_mode(), 3);
    EXPECT_EQ(music_ready, 0);
    EXPECT_EQ(music_state, 0);
    EXPECT_EQ(font_loaded, 0);
    // The intro song was sounding notes; at the end every channel's key-on bit is off.
    std::array<int, 9> key_on{};
    // Without this, a run that never played a note would pass the silence check below.
    bool sounded = false;
    for (const pc::OplWrite& w : machine().opl_writes()) {
        // Registers B0 to B8 belong to one channel each, and bit 20 hex switches its note on.
        if (w.reg >= 0xB0 && w.reg <= 0xB8) {
            key_on[w.reg - 0xB0] = (w.value & 0x20) != 0;
            sounded = sounded || (w.value & 0x20) != 0;
        }
    }
    EXPECT_TRUE(sounded);
    EXPECT_EQ(key_on, (std::array<int, 9>{})) << "the FM chip is silenced";
}

TEST_F(StartUpTest, AFolderThatCannotBeWrittenIsToldOnceOverTheMainMenu) {
    // A set makes the comparison independent of the order in which the folder is listed.
    const auto files = [this] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    };
    // Taken before the program starts, so a trial file left by the write check would show up as a
    // difference.
    const std::set<std::string> before = files();
    start_game();
    EXPECT_EQ(message(MSG_MENU).title, "");
    EXPECT_EQ(machine().stderr_text(), "");
    EXPECT_EQ(files(), before) << "the check leaves nothing behind";
    restart();

    // The user's folder would go below a file: it can be neither made nor written.
    std::ofstream(dir_ / "PLAIN") << "not a folder";
    const std::string user_dir = (dir_ / "PLAIN" / "velmaro").string();
    machine().directories(user_dir, dir_.string());
    start_game_unparked();
    EXPECT_EQ(message(MSG_MENU).title, "SAVES WILL FAIL");
    EXPECT_EQ(message(MSG_MENU).line, "USER FOLDER NOT WRITABLE");
    // The message starts with the name of the running executable, here the test's own, so it is
    // looked up rather than written out.
    const std::string told = std::string(program_invocation_short_name) + ": cannot write to " +
                             user_dir + ": Not a directory\n";
    EXPECT_EQ(machine().stderr_text(), told);
    dismiss_message();
    EXPECT_TRUE(on_menu());
    // Going to the credits and back shows the menu a second time; neither the box nor the line on
    // stderr may be repeated.
    press('c');
    press(pc::KEY_ESC);
    EXPECT_TRUE(on_menu());
    EXPECT_EQ(message(MSG_MENU).title, "") << "only the first time";
    EXPECT_EQ(machine().stderr_text(), told);
}

// The menu's picture is needed only after the title, so the removed file goes unnoticed until
// Enter is pressed. The expected screen is 25 rows joined by 24 line breaks, 6 within the message
// and 18 for the empty rows below it. The program then waits for a key and ends with code 1, and
// stdout carries the message without the empty rows.
TEST_F(StartUpTest, MissingMenuPictureIsFatal) {
    std::filesystem::remove(dir_ / "MENU.RAW");
    machine().wait_ms(11000).key(pc::KEY_ENTER);
    start_game_raw();
    // Each line from column 0, as on DOS.
    EXPECT_EQ(machine().text_screen(), "\nVELMARO - ERROR\n-----------------------------\n"
                                       "Cannot open RAW file:\nMENU.RAW\n\nPress any key..." +
                                           std::string(18, '\n'));
    press(pc::KEY_SPACE);
    ASSERT_TRUE(finished());
    EXPECT_EQ(exit_code(), 1);
    EXPECT_EQ(machine().video_mode(), 3);
    EXPECT_EQ(machine().stdout_text(), "\nVELMARO - ERROR\n-----------------------------\n"
                                       "Cannot open RAW file:\nMENU.RAW\n\nPress any key...\n");
}

TEST_F(StartUpTest, ClosingTheWindowOnTheFatalErrorScreenStillEndsInFailure) {
    std::filesystem::remove(dir_ / "MENU.RAW");
    // The window closes 100 ms after Enter, while the error screen waits for its key, so no key
    // ever answers it.
    machine().wait_ms(11000).key(pc::KEY_ENTER).wait_ms(100).quit();
    start_game_raw();
    ASSERT_TRUE(finished());
    EXPECT_EQ(exit_code(), 1);
    EXPECT_TRUE(machine().text_contains("Press any key..."));
}

} // namespace
