// Renders each front-end screen and the port screen to <build>/tests/screenshots/*.png for
// people to look at; nothing is compared.
#include <gtest/gtest.h>

#include "game_session.h"
#include "game_state.h"
#include "standing.h"
#include "state_helpers.h"
#include "toolkit.h"
#include "world.h"

namespace {

class ScreenPictures : public GameSession {};

TEST_F(ScreenPictures, FrontEndAndPort) {
    start_game();
    hover(300, 66); // NEW GAME highlighted, the pointer clear of its label
    save_png("main_menu");
    press('c');
    save_png("credits");
    press(pc::KEY_ESC);
    press('l');
    type("DRAKE");
    save_png("load_game");
    press(pc::KEY_ENTER);
    save_png("load_failed");
    dismiss_message();
    press(pc::KEY_ESC);
    press('n');
    press(pc::KEY_TAB);   // the focus on the name field
    press(pc::KEY_ENTER); // name entry on, as a click on it
    type(" II");
    save_png("new_voyage_form");
    press(pc::KEY_ENTER); // name entry off
    press(pc::KEY_ENTER);
    start_event(PORT_RAGUSA, EVENT_MERCHANT_FESTIVAL, 12);
    hover(300, 50); // CONTRACTS highlighted
    save_png("port");
    click(300, 50);
    save_png("port_message");
    EXPECT_EQ(message(MSG_PORT).line, "YOU NEED A SHIP FIRST");
}

} // namespace
