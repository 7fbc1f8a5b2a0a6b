// The port screen: its status panel and the conditions of its buttons, with the game state set
// up by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "clock.h"
#include "game_session.h"
#include "game_state.h"
#include "new_voyage.h"
#include "port.h"
#include "save.h"
#include "standing.h"
#include "state_helpers.h"
#include "toolkit.h"
#include "world.h"

namespace {

// Runs the port screen on a simulated machine and checks what it draws and how it answers clicks
// and keys. The program is started on a new voyage that a setup function has altered through the
// global game_state; the tests then act on the screen and read texts back by position and colour.
// Since the game state stays reachable while the program waits for input, a test can compare the
// drawn panel with the values behind it. A run that has ended needs a restart before the next
// open_port.
constexpr int BUTTON_X = 270;
constexpr int MARKET_Y = 36;
constexpr int CONTRACTS_Y = 56;
constexpr int TAVERN_Y = 96;
constexpr int CABIN_Y = 120;
constexpr int HOURGLASS_Y = 146;
constexpr int MENU_Y = 174;

class PortScreenTest : public GameSession {
  protected:
    // A new voyage from the default form, changed by `setup`, on the port screen as if just
    // loaded: nothing is unsaved yet.
    void open_port(std::function<void()> setup) {
        // The setup runs inside the program, after new_voyage, so the new voyage's defaults cannot
        // overwrite what a test has set.
        start_program([setup] {
            new_voyage();
            setup();
            // Must come after the setup: with unsaved changes, leaving the port raises the
            // question LEAVE WITHOUT SAVING? and one click or key would no longer end the program.
            forget_unsaved_changes();
            run_port_screen();
        });
    }
    std::string panel(int y, uint8_t colour) const { return read_text(16, y, colour); }
    MessageText box() const { return message(MSG_PORT); }
    // One action may raise several boxes in a row. The limit of eight makes a box that will not
    // close fail the test instead of hanging it.
    void dismiss_all() {
        for (int i = 0; i < 8 && !box().title.empty(); ++i) {
            dismiss_message();
        }
    }
};

// Leaves the crew as new_voyage made it, which is none, so a test that needs sailors sets them
// itself.
void with_ship() {
    game_state.has_ship = 1;
    // Type 2 is the CARAVEL here, whereas the shipyard's catalogue cursor reaches the same ship at
    // 3.
    game_state.ship_type = 2;
}

TEST_F(PortScreenTest, StatusPanelShowsTheCaptainShipDateStandingAndEvent) {
    open_port([] {
        with_ship();
        game_state.port = PORT_ZADAR;
        game_state.ducats = 1234;
        game_state.day = 3;
        game_state.month = 11;
        game_state.hour = 7;
        game_state.standing[PORT_ZADAR] = 80;
        start_event(PORT_ZADAR, EVENT_GOOD_MARKET, 5);
    });
    EXPECT_EQ(panel(15, UI_BRIGHT), "ZADAR");
    EXPECT_EQ(panel(27, UI_TEXT), "CAPTAIN: CAPTAIN");
    EXPECT_EQ(panel(38, UI_TEXT), "DUCATS: 1234");
    EXPECT_EQ(panel(49, UI_TEXT), "SHIP: CARAVEL");
    EXPECT_EQ(panel(60, UI_TEXT), "03.11.1487  07:00");
    // The label comes from the game's own function, so this line checks the layout and the number,
    // not the wording of the standing.
    EXPECT_EQ(panel(71, UI_GOLD), std::string("STANDING: ") + standing_label(PORT_ZADAR) + " 80");
    EXPECT_EQ(panel(82, UI_BRIGHT), std::string("EVENT: ") + event_name(EVENT_GOOD_MARKET));
    for (const char* label :
         {"MARKET", "CONTRACTS", "SHIPYARD", "TAVERN", "CABIN", "HOURGLASS", "MENU"}) {
        EXPECT_TRUE(shows(label, UI_TEXT)) << label;
    }
}

TEST_F(PortScreenTest, LongestLinesStayInsideTheStatusPanel) {
    open_port([] {
        std::strcpy(game_state.captain_name, "ABCDEFGHIJKLMNOP");
        game_state.standing[PORT_RAGUSA] = 29;
        start_event(PORT_RAGUSA, EVENT_MERCHANT_FESTIVAL);
    });
    EXPECT_EQ(panel(27, UI_TEXT), "CAPTAIN: ABCDEFGHIJKLMNOP");
    EXPECT_EQ(panel(71, UI_GOLD), "STANDING: DISTRUSTED 29");
    EXPECT_EQ(panel(82, UI_BRIGHT), "EVENT: MERCHANT FESTIVAL");
    // The name line has 25 characters of 8 pixels from x 16, so it ends at 216, just short of the
    // frame line at 217.
    EXPECT_EQ(pixel(217, 50), UI_TEXT) << "the panel's frames pass right of the longest line";
    EXPECT_EQ(pixel(219, 50), UI_GOLD);
}

TEST_F(PortScreenTest, WithoutAShipOnlyShipyardHourglassAndMenuAct) {
    open_port([] {});
    EXPECT_EQ(panel(49, UI_TEXT), "SHIP: NONE");
    struct Case {
        int y;
        const char* title;
    };
    for (const Case& c : {Case{MARKET_Y, "MARKET"}, Case{CONTRACTS_Y, "CONTRACTS"},
                          Case{TAVERN_Y, "TAVERN"}, Case{CABIN_Y, "CABIN"}}) {
        // The box carries the name of the button clicked, which shows that each click reached its
        // own button and not a neighbour.
        click(BUTTON_X, c.y);
        EXPECT_EQ(box().title, c.title);
        EXPECT_EQ(box().line, "YOU NEED A SHIP FIRST");
        dismiss_message();
        EXPECT_EQ(box().title, "");
    }
    // With nothing unsaved, MENU leaves at once without a question.
    click(BUTTON_X, MENU_Y);
    EXPECT_TRUE(finished());
}

TEST_F(PortScreenTest, ShipWithoutCrewCannotTradeOrTakeContracts) {
    open_port([] { with_ship(); });
    for (int y : {MARKET_Y, CONTRACTS_Y}) {
        click(BUTTON_X, y);
        EXPECT_EQ(box().line, "YOU NEED A CREW FIRST");
        dismiss_message();
    }
}

// The crew of five gets past the crew check, so morale alone can refuse. Taking the value from
// min_work_morale keeps the test one step below the limit if that limit changes.
TEST_F(PortScreenTest, MoraleOneBelowTheWorkMinimumRefusesContractsOnly) {
    open_port([] {
        with_ship();
        game_state.crew = 5;
        game_state.morale = static_cast<int16_t>(min_work_morale - 1);
    });
    click(BUTTON_X, CONTRACTS_Y);
    EXPECT_EQ(box().title, "CONTRACTS");
    EXPECT_EQ(box().line, "CREW MORALE TOO LOW");
    dismiss_message();
    click(BUTTON_X, MARKET_Y);
    EXPECT_EQ(box().title, "") << "the market opens";
}

TEST_F(PortScreenTest, HourglassAtElevenAtNightRollsTheDateAndPaysTheCrew) {
    open_port([] {
        with_ship();
        game_state.crew = 6;
        game_state.hour = 23;
        // Six sailors need 2 of each a day by the sea map's reckoning, so 20 is ample for the day
        // that ends here.
        game_state.hold[GOOD_FOOD] = 20;
        game_state.hold[GOOD_WATER] = 20;
    });
    const int16_t ducats_before = game_state.ducats;
    click(BUTTON_X, HOURGLASS_Y);
    EXPECT_EQ(box().title, "TIME PASSES");
    EXPECT_EQ(box().line, "ONE HOUR LATER");
    dismiss_all();
    EXPECT_EQ(panel(60, UI_TEXT), "13.05.1487  00:00");
    // The amount paid is left open; only the fall is required, and the next line holds the panel
    // to the same figure.
    EXPECT_LT(game_state.ducats, ducats_before);
    EXPECT_EQ(panel(38, UI_TEXT), "DUCATS: " + std::to_string(game_state.ducats));
}

TEST_F(PortScreenTest, EventLineGoesWhenTheEventRunsOut) {
    // A length of 1 is used up by one turn of the hourglass, which takes the new voyage from 08:00
    // to 09:00.
    open_port([] { start_event(PORT_RAGUSA, EVENT_DOCK_STRIKE, 1); });
    EXPECT_EQ(panel(82, UI_BRIGHT), std::string("EVENT: ") + event_name(EVENT_DOCK_STRIKE));
    click(BUTTON_X, HOURGLASS_Y);
    dismiss_all();
    EXPECT_EQ(panel(82, UI_BRIGHT), "");
    EXPECT_EQ(panel(60, UI_TEXT), "12.05.1487  09:00");
}

TEST_F(PortScreenTest, KeysOnlyLeave) {
    for (uint16_t key : {pc::KEY_ESC, pc::bios_key_for_char('m'), pc::bios_key_for_char('M')}) {
        // Each leaving key ends its program, so each gets a run of its own.
        open_port([] {});
        for (uint16_t other : {pc::bios_key_for_char('x'), pc::KEY_ENTER, pc::KEY_UP}) {
            press(other);
            EXPECT_FALSE(finished());
        }
        press(key);
        EXPECT_TRUE(finished());
        restart();
    }
}

} // namespace
