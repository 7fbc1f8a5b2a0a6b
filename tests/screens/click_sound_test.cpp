// Which keys of the front end and the port's screens play the click sound: the keys that act
// (and every key that leaves) click, the keys a screen ignores or only types with do not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contract_board.h"
#include "front_end.h"
#include "market_screen.h"
#include "port.h"
#include "port_fixture.h"

namespace {

// One row of a test's key list: the key to press and whether it must make a sound. Rows are
// pressed in order in one running program, so a row starts from whatever the rows before it left
// on the screen.
struct KeySound {
    uint16_t key;
    bool clicks;
};

class ClickSoundTest : public PortScreenSession {
  protected:
    size_t sounds() { return machine().sb_blocks().size(); }
    // A press clicks if the count of sound blocks grows while it is handled. A silent row
    // therefore demands no new block at all, while a clicking row accepts one or more.
    void expect_sounds(const std::vector<KeySound>& keys) {
        for (const KeySound& k : keys) {
            SCOPED_TRACE(testing::Message() << "key " << k.key);
            const size_t before = sounds();
            press(k.key);
            EXPECT_EQ(sounds() > before, k.clicks);
        }
    }
};

uint16_t ch(char c) {
    return pc::bios_key_for_char(c);
}

TEST_F(ClickSoundTest, MainMenu) {
    open(run_main_menu);
    expect_sounds(
        {{ch('x'), false}, {pc::KEY_DOWN, false}, {pc::KEY_ENTER, false}, {ch('q'), true}});
}

TEST_F(ClickSoundTest, LoadScreen) {
    // Started without the fixture's pointer move, which this screen would never read.
    start_program(run_load_screen);
    // A letter the name takes and a '#' it refuses must be equally silent. Esc stands last because
    // it leaves the screen.
    expect_sounds({{ch('a'), false},
                   {ch('#'), false},
                   {pc::KEY_BACKSPACE, false},
                   {pc::KEY_LEFT, false},
                   {pc::KEY_ESC, true}});
}

TEST_F(ClickSoundTest, NewVoyageForm) {
    open(run_new_voyage_form);
    // The order matters: the typed letters turn name entry on, so Enter ends the name here and
    // does not start the voyage, and the arrows after it still find the form open.
    expect_sounds({{ch('a'), false},
                   {pc::KEY_DOWN, false},
                   {pc::KEY_UP, false},
                   {pc::KEY_TAB, false},
                   {ch('a'), false},
                   {pc::KEY_BACKSPACE, false},
                   {pc::KEY_INSERT, false},
                   {pc::KEY_ENTER, true},
                   {pc::KEY_RIGHT, true},
                   {pc::KEY_LEFT, true},
                   {pc::KEY_ESC, true}});
}

TEST_F(ClickSoundTest, PortScreen) {
    open(run_port_screen);
    expect_sounds({{ch('x'), false}, {pc::KEY_ENTER, false}, {pc::KEY_UP, false}, {ch('M'), true}});
}

TEST_F(ClickSoundTest, Market) {
    open(run_market_screen);
    expect_sounds({{ch('x'), false},
                   {pc::KEY_DOWN, false},
                   {pc::KEY_ENTER, false},
                   {pc::KEY_RIGHT, true},
                   {pc::KEY_LEFT, true},
                   {pc::KEY_ESC, true}});
}

TEST_F(ClickSoundTest, ContractBoard) {
    open(run_contract_board);
    // P wraps from offer 1 to 3, N goes back to 1 and Right on to 2, so these three rows all
    // change the offer shown.
    expect_sounds({{ch('x'), false},
                   {pc::KEY_DOWN, false},
                   {ch('p'), true},
                   {ch('N'), true},
                   {pc::KEY_RIGHT, true},
                   {ch('b'), true}});
}

} // namespace
