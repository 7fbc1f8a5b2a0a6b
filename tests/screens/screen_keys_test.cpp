// The keys of the tavern, cabin, shipyard, sea map and the two lists: the keys that act sound
// the click first, the keys a screen does not know pass silently and leave it open.
#include <gtest/gtest.h>

#include <vector>

#include "cabin.h"
#include "log_screens.h"
#include "port_fixture.h"
#include "sea_map.h"
#include "shipyard.h"
#include "tavern.h"

namespace {

class ScreenKeysTest : public PortScreenSession {
  protected:
    size_t sounds() { return machine().sb_blocks().size(); }
};

TEST_F(ScreenKeysTest, KeysThatActClickAndUnknownKeysPassSilently) {
    struct Case {
        const char* name;
        void (*screen)();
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
            size_t before = sounds();
            for (const uint16_t unknown : {pc::KEY_F1, pc::KEY_UP, key('x'), key('1')}) {
                press(unknown);
            }
            EXPECT_EQ(sounds(), before) << "unknown keys are silent";
            for (const uint16_t stay : c.staying) {
                press(stay);
                EXPECT_GT(sounds(), before) << "a key that acts clicks";
                before = sounds();
            }
            EXPECT_FALSE(finished());
            press(leave);
            EXPECT_GT(sounds(), before) << "a key that leaves clicks";
            EXPECT_TRUE(finished());
            close();
        }
    }
}

} // namespace
