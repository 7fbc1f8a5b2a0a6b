// The keys of the tavern, cabin, shipyard, sea map and the two lists: the keys that act sound
// the click first, the keys a screen does not know pass silently and leave it open. And F1 on
// every screen: its help over it, gone again without a trace.
#include <gtest/gtest.h>

#include <vector>

#include "every_screen.h"
#include "port_fixture.h"

namespace {

using namespace screen_points;

// Checks how the screens answer keys by watching two outputs of the simulated machine: the number
// of sound blocks played and the picture in video memory. A key that acts must raise the count, an
// unknown one must not, and a help panel that closes must give back exactly the picture taken
// before it opened. Both are compared with a value taken earlier in the same run, so the order of
// reading and pressing matters.
class ScreenKeysTest : public PortScreenSession {
  protected:
    size_t sounds() { return machine().sb_blocks().size(); }
    // Returns a copy of the 64000 pixels, which later drawing cannot change.
    std::vector<uint8_t> screen() { return {machine().vga(), machine().vga() + 320 * 200}; }
    std::string help_title() const { return read_centred(4, 316, 12, UI_BRIGHT); }
};

TEST_F(ScreenKeysTest, KeysThatActClickAndUnknownKeysPassSilently) {
    struct Case {
        const char* name;
        void (*screen)();
        // The loop dismisses no box between keys, so a key that raises one does not belong here.
        std::vector<uint16_t> staying; // act without leaving, and without a message box
        std::vector<uint16_t> leaving;
    };
    const uint16_t esc = pc::KEY_ESC;
    const auto key = [](char c) { return pc::bios_key_for_char(c); };
    const Case cases[] = {
        {"tavern", run_tavern_screen, {}, {esc}},
        {"cabin", run_cabin_screen, {}, {esc, key('B'), key('b')}},
        {"shipyard", run_shipyard_screen, {pc::KEY_LEFT, pc::KEY_RIGHT}, {esc}},
        {"sea map", run_sea_map, {}, {esc, key('M'), key('m')}},
        {"logbook", run_logbook_screen, {pc::KEY_LEFT, key('n'), key('P')}, {esc, key('b')}},
        {"ledger", run_ledger_screen, {pc::KEY_RIGHT, key('N'), key('p')}, {key('B')}},
    };
    for (const Case& c : cases) {
        for (const uint16_t leave : c.leaving) {
            SCOPED_TRACE(std::string(c.name) + " key " + std::to_string(leave));
            open(c.screen);
            // Counted after the screen has opened, so sounds made on the way in do not matter.
            size_t before = sounds();
            for (const uint16_t unknown : {pc::KEY_INSERT, pc::KEY_UP, key('x'), key('1')}) {
                press(unknown);
            }
            EXPECT_EQ(sounds(), before) << "unknown keys are silent";
            for (const uint16_t stay : c.staying) {
                press(stay);
                EXPECT_GT(sounds(), before) << "a key that acts clicks";
                // Moved up after each key so that the next one has to add a sound of its own.
                before = sounds();
            }
            EXPECT_FALSE(finished());
            press(leave);
            EXPECT_GT(sounds(), before) << "a key that leaves clicks";
            EXPECT_TRUE(finished());
            // Gives the next leaving key a fresh machine; a screen has one entry in leaving for
            // each run.
            close();
        }
    }
}

TEST_F(ScreenKeysTest, F1ShowsTheScreensHelpAndEscLeavesTheScreenAsItWas) {
    for (const auto& [name, run] : EVERY_SCREEN) {
        SCOPED_TRACE(name);
        open(run);
        // Nothing moves the pointer between the two pictures, so any difference comes from the
        // help.
        const std::vector<uint8_t> before = screen();
        press(pc::KEY_F1);
        EXPECT_EQ(help_title(), std::string("HELP - ") + name);
        EXPECT_TRUE(shows("F1, ESC OR A CLICK CLOSES THE HELP", UI_BRIGHT));
        press('x');
        EXPECT_EQ(help_title(), std::string("HELP - ") + name) << "other keys leave it up";
        press(pc::KEY_ESC);
        EXPECT_FALSE(finished()) << "Esc closed the help, not the screen";
        // Compared inside EXPECT_TRUE so that a failure does not print the pixels.
        EXPECT_TRUE(screen() == before);
        close();
    }
}

TEST_F(ScreenKeysTest, TheHelpClosesOnF1OrOnAClickThatActsOnNothingElse) {
    open(run_market_screen);
    const std::vector<uint8_t> before = screen();
    press(pc::KEY_F1);
    press(pc::KEY_F1);
    EXPECT_TRUE(screen() == before);
    press(pc::KEY_F1);
    click(GOODS_BUY);
    EXPECT_EQ(help_title(), "HELP - MARKET") << "gone only once the button is up";
    release();
    EXPECT_EQ(help_title(), "");
    // The hold starts without food, so a purchase passed through to the button beneath would show
    // here.
    EXPECT_EQ(game_state.hold[GOOD_FOOD], 0) << "the click bought nothing";
}

TEST_F(ScreenKeysTest, AQuestionHasItsHelpAndIsStillAskedAfterIt) {
    // This fixture's open does not forget unsaved changes as the port test's open_port does, so
    // leaving raises the question.
    open(run_port_screen, [] { game_state.ducats = 1; });
    press('m');
    ASSERT_EQ(message(MSG_PORT).title, "LEAVE WITHOUT SAVING?");
    // Taken with the question already up, because that is the picture the help has to restore.
    const std::vector<uint8_t> asked = screen();
    press(pc::KEY_F1);
    EXPECT_EQ(help_title(), "HELP - QUESTION");
    EXPECT_EQ(read_text(14, 28, UI_GOLD), "Y, ENTER");
    press(pc::KEY_ESC);
    EXPECT_TRUE(screen() == asked) << "the help's Esc is no answer";
    press('n');
    EXPECT_FALSE(finished());
}

} // namespace
