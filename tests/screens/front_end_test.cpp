// The main menu, credits, load screen and new-voyage form, played through the whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "front_end.h"
#include "game_session.h"
#include "game_state.h"
#include "new_voyage.h"
#include "save.h"
#include "screen_image.h"
#include "toolkit.h"

namespace {

// Centres of the main menu's buttons.
constexpr int MENU_X = 270;
constexpr int NEW_GAME_Y = 61;
constexpr int CREDITS_Y = 117;
constexpr int QUIT_Y = 145;

// The form's rows: label y, value y, and the centre of each arrow.
struct FormRowPlace {
    int label_y, value_y, arrow_y;
};
// Rows are 27 pixels apart, and an arrow's centre lies 4 below the top of its value's text, as in
// 94 and 98. Tests index this table with 0 for port, 1 for purse and 2 for difficulty.
constexpr FormRowPlace FORM_ROWS[] = {{81, 94, 98}, {108, 121, 125}, {135, 148, 152}};
constexpr int PREV_ARROW_X = 73, NEXT_ARROW_X = 207;

// Tells which screen is up from a title or label read off the picture, so the tests follow what a
// player would see and not the program's internal state. They drive the whole program by keys and
// clicks, then check these answers, the text in the fields and, after a voyage starts, game_state.
class FrontEndTest : public GameSession {
  public:
    bool on_menu() const { return read_text(238, 57, UI_TEXT) == "NEW GAME"; }
    bool on_credits() const { return read_centred(28, 292, 46, UI_BRIGHT) == "VELMARO"; }
    bool on_load_screen() const { return read_centred(8, 312, 14, UI_BRIGHT) == "LOAD GAME"; }
    bool on_form() const { return read_centred(48, 218, 42, UI_INK) == "NEW VOYAGE"; }
    // Matches only the start of the line, because the captain's name follows the label and differs
    // between tests.
    bool on_port() const { return read_text(16, 27, UI_TEXT).rfind("CAPTAIN:", 0) == 0; }
    // The result includes the cursor: an empty field reads "_", and a full one has no cursor.
    std::string typed_load_name() const { return read_text(24, 42, UI_BRIGHT); }
    // The value of a form row (0 port, 1 purse, 2 difficulty).
    std::string form_value(int row) const {
        return read_centred(90, 181, FORM_ROWS[row].value_y, UI_INK);
    }
    // The contrast ratio of two palette entries as the screen shows them (1 to 21).
    double contrast(uint8_t a, uint8_t b) {
        // Relative luminance from 0 for black to 1 for white. It reads the palette as it is loaded
        // at that moment, so the result belongs to the screen now showing.
        const auto luminance = [this](uint8_t index) {
            const auto dac = machine().dac(index);
            double sum = 0;
            const double weights[] = {0.2126, 0.7152, 0.0722};
            for (int c = 0; c < 3; ++c) {
                const double v = pc::dac_to_8bit(dac[static_cast<size_t>(c)]) / 255.0;
                // Undoes the sRGB curve before weighting, with a straight line for the darkest
                // values and a power above them. Green weighs most, as the eye is most sensitive
                // to it.
                sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
            }
            return sum;
        };
        const double la = luminance(a);
        const double lb = luminance(b);
        // Taking the larger on top makes the order of the arguments irrelevant. White on black
        // gives 1.05 / 0.05 = 21, and equal colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    size_t sounds() { return machine().sb_blocks().size(); }
};

TEST_F(FrontEndTest, MenuLettersWorkInBothCasesAndOtherKeysAreIgnored) {
    start_game();
    ASSERT_TRUE(on_menu());
    for (char c : {'x', '1', ' '}) {
        press(c);
        EXPECT_TRUE(on_menu());
    }
    press(pc::KEY_DOWN);
    press(pc::KEY_ENTER);
    EXPECT_TRUE(on_menu());

    struct Case {
        char key;
        // A pointer to one of the fixture's screen checks, so that a row can name the screen its
        // key must open.
        bool (FrontEndTest::*shown)() const;
    };
    for (const Case& c :
         {Case{'c', &FrontEndTest::on_credits}, Case{'C', &FrontEndTest::on_credits},
          Case{'l', &FrontEndTest::on_load_screen}, Case{'L', &FrontEndTest::on_load_screen},
          Case{'n', &FrontEndTest::on_form}, Case{'N', &FrontEndTest::on_form}}) {
        SCOPED_TRACE(c.key);
        press(c.key);
        EXPECT_TRUE((this->*c.shown)());
        // Esc must lead back to the menu from all three screens; the next row relies on starting
        // there.
        press(pc::KEY_ESC);
        EXPECT_TRUE(on_menu());
    }
    press('q');
    EXPECT_TRUE(finished());
    EXPECT_EQ(exit_code(), 0);
    // Mode 3 is the 80-column colour text mode, so the game must leave the graphics mode before it
    // ends.
    EXPECT_EQ(machine().video_mode(), 3);
}

TEST_F(FrontEndTest, QuitKeysAndTheQuitButtonEndTheGame) {
    for (uint16_t key : {pc::bios_key_for_char('Q'), pc::KEY_ESC}) {
        start_game();
        press(key);
        EXPECT_TRUE(finished());
        EXPECT_EQ(exit_code(), 0);
        // The program has ended, so the session needs a restart before the next start_game. The
        // last one here also prepares the run for the button below.
        restart();
    }
    start_game();
    const size_t before = sounds();
    click(MENU_X, QUIT_Y);
    EXPECT_TRUE(finished());
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(machine().video_mode(), 3);
    EXPECT_GT(sounds(), before) << "the click sound";
}

TEST_F(FrontEndTest, HoverHighlightsAMenuButton) {
    start_game();
    hover(310, 68); // the pointer below the label
    EXPECT_EQ(pixel(226, 52), UI_HOVER);
    EXPECT_EQ(read_text(238, 57, UI_BRIGHT), "NEW GAME");
    EXPECT_EQ(read_text(227, 141, UI_TEXT), "QUIT TO DOS") << "clear of its frame";
    // Letters are 8 pixels wide, so the 11 characters from 227 end at 314. Columns 226 and 315 are
    // the ones just outside the label and must still show the plain panel.
    EXPECT_EQ(pixel(226, 145), UI_PANEL);
    EXPECT_EQ(pixel(315, 145), UI_PANEL);
    hover(10, 10);
    EXPECT_EQ(pixel(226, 52), UI_PANEL);
}

TEST_F(FrontEndTest, CreditsStayOpenWhileTheOpeningClickIsHeld) {
    start_game();
    click_held(MENU_X, CREDITS_Y);
    ASSERT_TRUE(on_credits());
    EXPECT_EQ(read_centred(28, 292, 178, UI_BRIGHT), "2026  PRESS ANY KEY OR CLICK");
    EXPECT_EQ(read_text(48, 80, UI_BRIGHT), "BY THE VELMARO TEAM");
    EXPECT_EQ(pixel(100, 197), UI_GOLD) << "the panel ends on the screen";
    // A full second with the button down: a held button must not be taken as the click that closes
    // the credits, however often the screen looks at it.
    wait_ms(1000);
    EXPECT_TRUE(on_credits());
    release();
    EXPECT_TRUE(on_credits());
    // A fresh click on the same spot closes the credits and does no more. Had it also reached the
    // CREDITS button underneath, the credits would be open again.
    click(MENU_X, CREDITS_Y);
    EXPECT_TRUE(on_menu());
}

TEST_F(FrontEndTest, LoadScreenNameTyping) {
    start_game();
    press('l');
    ASSERT_TRUE(on_load_screen());
    EXPECT_EQ(typed_load_name(), "_");
    // Enter on an empty name must ask for one and not try to load a file.
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).title, "LOAD GAME");
    EXPECT_EQ(message(MSG_STANDARD).line, "ENTER CAPTAIN NAME");
    dismiss_message();
    EXPECT_TRUE(on_load_screen());

    type("a#b");
    EXPECT_EQ(typed_load_name(), "AB_") << "lower case turned upper, # refused";
    press(pc::KEY_BACKSPACE);
    EXPECT_EQ(typed_load_name(), "A_");
    // With the A already there these 16 letters make 17, so the final Q is dropped and P is the
    // last one kept.
    type("BCDEFGHIJKLMNOPQ");
    EXPECT_EQ(typed_load_name(), "ABCDEFGHIJKLMNOP") << "16 characters, no cursor";
    press(pc::KEY_LEFT);
    EXPECT_EQ(typed_load_name(), "ABCDEFGHIJKLMNOP");
    press(pc::KEY_ESC);
    EXPECT_TRUE(on_menu());
    press('l');
    EXPECT_EQ(typed_load_name(), "_") << "empty again when opened";
}

TEST_F(FrontEndTest, LoadingAMissingCaptainNamesTheFileTried) {
    start_game();
    press('l');
    // Dashes can be typed, yet they leave nothing to name a file by, so the name tried falls back
    // to CAPTAIN.SAV. The test needs that file to be absent.
    type("---");
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).title, "LOAD FAILED");
    EXPECT_EQ(message(MSG_STANDARD).line, "CAPTAIN.SAV");
    dismiss_message();
    EXPECT_TRUE(on_load_screen());
}

TEST_F(FrontEndTest, LoadingASavedCaptainRunsThePortScreenThenReturnsToTheMenu) {
    // Makes the save inside the same program run that then opens the menu, so the load finds it on
    // the program's own disk.
    start_program([] {
        reset_new_voyage_form();
        std::strcpy(new_voyage_form.name, "DRAKE");
        new_voyage_form.port = 7;
        // Starts the voyage from the form, so the name and port must be set before this call and
        // the save made after it.
        new_voyage();
        char file_name[SAVE_FILE_NAME_SIZE];
        save_game(file_name);
        // Wipes the voyage from memory, so the port and captain shown later can only have come
        // from the file.
        std::memset(&game_state, 0, sizeof game_state);
        run_main_menu();
    });
    press('l');
    type("drake");
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).title, "GAME LOADED");
    EXPECT_EQ(message(MSG_STANDARD).line, "DRAKE.SAV");
    dismiss_message();
    ASSERT_TRUE(on_port());
    EXPECT_EQ(read_text(16, 15, UI_BRIGHT), "ALEXANDRIA");
    EXPECT_EQ(read_text(16, 27, UI_TEXT), "CAPTAIN: DRAKE");
    // No time has passed since loading, so M goes to the menu at once, with no question about
    // saving.
    press('m');
    EXPECT_TRUE(on_menu());
}

TEST_F(FrontEndTest, FormArrowsWrapAndEnterStartsTheVoyageShown) {
    start_game();
    press('n');
    EXPECT_EQ(read_text(72, 68, UI_INK), "CAPTAIN");
    EXPECT_EQ(form_value(0), "RAGUSA");
    EXPECT_EQ(form_value(1), "320 DUCATS");
    EXPECT_EQ(form_value(2), "NORMAL");
    press(pc::KEY_LEFT);
    EXPECT_EQ(form_value(0), "ALEXANDRIA");
    press(pc::KEY_RIGHT);
    EXPECT_EQ(form_value(0), "RAGUSA") << "right from ALEXANDRIA wraps";
    // Goes back to ALEXANDRIA and leaves it there: this is the port 7 that the voyage must start
    // in.
    press(pc::KEY_LEFT);
    press(pc::KEY_DOWN);
    // Two steps left from 320 DUCATS: the first reaches 150, the lowest purse, and the second
    // wraps to 600.
    press(pc::KEY_LEFT);
    press(pc::KEY_LEFT);
    EXPECT_EQ(form_value(1), "600 DUCATS") << "left from 150 DUCATS wraps";
    // The focus is on the purse, so the first Up reaches the port row and the second wraps to the
    // difficulty.
    press(pc::KEY_UP);
    press(pc::KEY_UP);
    press(pc::KEY_RIGHT);
    EXPECT_EQ(form_value(2), "HARD") << "up from the port row wraps to difficulty";
    press(pc::KEY_ENTER);
    ASSERT_TRUE(on_port());
    EXPECT_EQ(game_state.port, 7);
    EXPECT_EQ(game_state.ducats, 600);
    EXPECT_EQ(game_state.difficulty, 2);
    EXPECT_STREQ(game_state.captain_name, "CAPTAIN");
}

TEST_F(FrontEndTest, TypingGoesToTheNameWhoseFirstCharacterReplacesTheDefault) {
    start_game();
    press('n');
    type("marco");
    EXPECT_EQ(read_text(72, 68, UI_GOLD), "MARCO_") << "typing turned name entry on";
    // Enter has two meanings on this form: during name entry it ends the name, and otherwise it
    // starts the voyage.
    press(pc::KEY_ENTER);
    EXPECT_TRUE(on_form()) << "Enter ends the name first";
    EXPECT_EQ(read_text(72, 68, UI_INK), "MARCO");
    type(".");
    EXPECT_EQ(read_text(72, 68, UI_INK), "MARCO") << "only letters, digits and spaces start it";
    // Tab turns name entry on without typing. The name is no longer the default, so the X is added
    // to MARCO and does not replace it.
    press(pc::KEY_TAB);
    type("x.");
    EXPECT_EQ(read_text(72, 68, UI_GOLD), "MARCOX._") << "an edited name grows";
    // Seven presses rub out the seven characters of "MARCOX." and leave the name empty, which the
    // form must accept as it stands.
    for (int i = 0; i < 7; ++i) {
        press(pc::KEY_BACKSPACE);
    }
    press(pc::KEY_TAB);
    EXPECT_EQ(read_text(72, 68, UI_INK), "");
    press(pc::KEY_ENTER);
    ASSERT_TRUE(on_port());
    EXPECT_STREQ(game_state.captain_name, "");
    EXPECT_EQ(read_text(16, 27, UI_TEXT), "CAPTAIN:");
}

TEST_F(FrontEndTest, TheDefaultNameStaysUntilACharacterIsTakenOrOneRubbedOut) {
    start_game();
    press('n');
    press(pc::KEY_TAB);
    type("#");
    EXPECT_EQ(read_text(72, 68, UI_GOLD), "CAPTAIN_") << "a refused character replaces nothing";
    type("-");
    EXPECT_EQ(read_text(72, 68, UI_GOLD), "-_");
    // Esc leaves the form even during name entry, and opening it again brings the default name
    // back for the second half.
    press(pc::KEY_ESC);
    press('n');
    press(pc::KEY_TAB);
    // Rubbing out the N counts as an edit, so the S that follows joins CAPTAI and does not replace
    // the whole name.
    press(pc::KEY_BACKSPACE);
    type("S");
    EXPECT_EQ(read_text(72, 68, UI_GOLD), "CAPTAIS_") << "rubbing out edits the default";
}

TEST_F(FrontEndTest, FormByMouseAndClickOutsideEndsNameEntrySilently) {
    start_game();
    click(MENU_X, NEW_GAME_Y);
    ASSERT_TRUE(on_form());
    click(100, 72); // the name field
    EXPECT_EQ(read_text(72, 68, UI_GOLD), "CAPTAIN_");
    const size_t before = sounds();
    // A spot with no control on it: the click only ends name entry, so the sound count taken just
    // before must not change.
    click(300, 190);
    EXPECT_EQ(sounds(), before);
    EXPECT_EQ(read_text(72, 68, UI_INK), "CAPTAIN");
    click(NEXT_ARROW_X, FORM_ROWS[0].arrow_y);
    EXPECT_EQ(form_value(0), "VENICE");
    click(PREV_ARROW_X, FORM_ROWS[2].arrow_y);
    EXPECT_EQ(form_value(2), "EASY");
    click(200, 169); // BACK
    EXPECT_TRUE(on_menu());
}

TEST_F(FrontEndTest, FormLabelsStandClearAndTheFocusedRowIsMarked) {
    start_game();
    press('n');
    const char* labels[] = {"STARTING PORT", "STARTING PURSE", "DIFFICULTY"};
    // The marker's tip and a pixel of the page beside it.
    const auto marked = [this](int row) { return pixel(56, FORM_ROWS[row].label_y + 3) == UI_INK; };
    // The form opens with the port row focused. Each pass checks all three rows, so a marker left
    // behind on an old row fails too, and the Down at its end moves the focus for the next pass.
    for (int focused = 0; focused < 3; ++focused) {
        SCOPED_TRACE(focused);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(read_text(66, FORM_ROWS[row].label_y, UI_INK), labels[row]);
            EXPECT_EQ(marked(row), row == focused);
        }
        press(pc::KEY_DOWN);
    }
    EXPECT_TRUE(marked(0)) << "down from the difficulty wraps to the port";
    EXPECT_GE(contrast(UI_INK, pixel(58, FORM_ROWS[0].label_y - 2)), 3.0) << "on the book page";
}

TEST_F(FrontEndTest, HoveredArrowReadsOnItsFill) {
    start_game();
    press('n');
    // Seven pixels below the centre is still on the arrow's button but keeps the pointer off the
    // ">" that is read next.
    hover(NEXT_ARROW_X, FORM_ROWS[1].arrow_y + 7);
    EXPECT_EQ(read_text(203, 121, UI_GOLD), ">");
    // A point on the button to the left of the ">", so it gives the hover fill and not the glyph.
    const uint8_t fill = pixel(197, 119);
    EXPECT_GE(contrast(UI_GOLD, fill), 3.0);
    hover(300, 190);
    EXPECT_EQ(read_text(203, 121, UI_INK), ">");
}

TEST_F(FrontEndTest, NewGameAfterAVoyageShowsTheDefaultsAgain) {
    start_game();
    press('n');
    // Changes the port and the name before sailing; otherwise the defaults found at the end would
    // not show that the form had been reset.
    press(pc::KEY_RIGHT);
    press(pc::KEY_TAB);
    type("Q");
    press(pc::KEY_TAB);
    press(pc::KEY_ENTER);
    ASSERT_TRUE(on_port());
    press(pc::KEY_ESC);
    ASSERT_TRUE(on_menu());
    press('n');
    EXPECT_EQ(read_text(72, 68, UI_INK), "CAPTAIN");
    EXPECT_EQ(form_value(0), "RAGUSA");
    EXPECT_EQ(form_value(1), "320 DUCATS");
    EXPECT_EQ(form_value(2), "NORMAL");
}

TEST_F(FrontEndTest, WithoutAMouseTheKeysStillReachEveryScreen) {
    pc::HardwareConfig config;
    config.mouse = false;
    // The hardware has to be set before start_game, so that the program starts up on a machine
    // without a mouse.
    hardware(config);
    start_game();
    ASSERT_TRUE(on_menu());
    press('n');
    press(pc::KEY_ENTER);
    ASSERT_TRUE(on_port());
    press('M');
    ASSERT_TRUE(on_menu());
    press('q');
    EXPECT_TRUE(finished());
}

} // namespace
