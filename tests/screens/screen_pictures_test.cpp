// Renders each front-end screen, the port screen and the help panels to
// <build>/tests/screenshots/*.png for people to look at; nothing is compared.
#include <gtest/gtest.h>

#include "game_session.h"
#include "game_state.h"
#include "market_screen.h"
#include "port_fixture.h"
#include "standing.h"
#include "state_helpers.h"
#include "toolkit.h"
#include "world.h"

namespace {

class ScreenPictures : public PortScreenSession {};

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
    type("DRAKE");
    save_png("new_voyage_form");
    press(pc::KEY_ENTER);
    press(pc::KEY_ENTER);
    start_event(PORT_RAGUSA, EVENT_MERCHANT_FESTIVAL, 12);
    hover(300, 50); // CONTRACTS highlighted
    save_png("port");
    click(300, 50);
    save_png("port_message");
    EXPECT_EQ(message(MSG_PORT).line, "YOU NEED A SHIP FIRST");
}

TEST_F(ScreenPictures, TitleAndHelp) {
    start_game_raw();
    wait_ms(10000);
    save_png("title");
    restart();
    open(run_market_screen);
    press(pc::KEY_F1);
    save_png("market_help");
}

} // namespace
