// The keyboard focus every screen has: the order Tab takes, Enter and Space as a click, the ring
// and when it hides, the letters on the buttons, the answers of a question and a click that
// closes a box, the letter grid, and the ring standing out on every picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cabin.h"
#include "display.h"
#include "front_end.h"
#include "game_state.h"
#include "hours.h"
#include "keys.h"
#include "layout_check.h"
#include "market_screen.h"
#include "port.h"
#include "port_fixture.h"
#include "save.h"
#include "sea_map.h"
#include "shipyard.h"
#include "tavern.h"
#include "world.h"

namespace {

class FocusTest : public PortScreenSession {
  protected:
    std::vector<LaidOut> rings() const { return layout_.items_of(LAYOUT_RING); }
    // The label inside the focused place.
    std::string focused_label() const {
        const std::vector<LaidOut> ring = rings();
        if (ring.size() != 1) {
            return "(" + std::to_string(ring.size()) + " rings)";
        }
        const LaidOut& r = ring[0];
        for (const LaidOut& item : layout_.items()) {
            if (item.shape == LAYOUT_TEXT && item.x >= r.x && item.y >= r.y &&
                item.x + item.width <= r.x + r.width && item.y + item.height <= r.y + r.height) {
                return item.text;
            }
        }
        return "";
    }
    // The sea map's panel names the port the focus (or the pointer) is on.
    std::string voyage_to() const { return read_text(14, 145, UI_BRIGHT); }

    LayoutRecording layout_;
};

TEST_F(FocusTest, TabGoesInReadingOrderAndShiftTabBackBothWrapping) {
    struct Case {
        const char* name;
        void (*screen)();
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"port",
         run_port_screen,
         {"MARKET", "CONTRACTS", "SHIPYARD", "TAVERN", "CABIN", "HOURGLASS", "MENU"}},
        {"cabin",
         run_cabin_screen,
         {"SHIP", "CREW", "MAP", "FINANCES", "CARGO", "LOGBOOK", "SAVE", "BACK"}},
        // A COG's captain looking at the SMALL BOAT: BUY reads TRADE.
        {"shipyard", run_shipyard_screen, {"PREV", "NEXT", "TRADE", "HULL", "SAIL", "BACK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.screen, [] { shipyard_cursor = 0; });
        EXPECT_EQ(rings().size(), 0u) << "no ring before the first focus key";
        std::vector<std::string> seen;
        for (size_t i = 0; i <= c.order.size(); ++i) {
            press(pc::KEY_TAB);
            seen.push_back(focused_label());
        }
        std::vector<std::string> expected = c.order;
        expected.push_back(c.order.front());
        EXPECT_EQ(seen, expected);
        press(pc::KEY_SHIFT_TAB);
        EXPECT_EQ(focused_label(), c.order.back()) << "Shift+Tab wraps back";
        close();
    }

    // The sea map's destinations, from RAGUSA; the panel shows each as it shows a hovered one.
    open(run_sea_map);
    std::vector<std::string> ports;
    for (int i = 0; i < 8; ++i) {
        press(pc::KEY_TAB);
        ports.push_back(voyage_to());
    }
    EXPECT_EQ(ports,
              (std::vector<std::string>{"TO:GENOA", "TO:VENICE", "TO:ZADAR", "TO:SPLIT",
                                        "TO:NAPLES", "TO:ATHENS", "TO:ALEXANDRIA", "TO:GENOA"}));
}

TEST_F(FocusTest, AFocusedPortShowsAsAHoveredOneAndEnterSailsThere) {
    open(run_sea_map, [] {
        game_state.hold[GOOD_FOOD] = 10;
        game_state.hold[GOOD_WATER] = 10;
    });
    // The voyage panel and the bottom line, which name the port and what sailing there means.
    const auto panel_and_line = [this] {
        std::vector<uint8_t> shown;
        for (int y = 112; y < 194; ++y) {
            for (int x = 6; x < 312; ++x) {
                shown.push_back(x < 160 || y >= 178 ? pixel(x, y) : 0);
            }
        }
        return shown;
    };
    hover(screen_points::SPLIT);
    const std::vector<uint8_t> hovered = panel_and_line();
    hover(0, 199);
    for (int i = 0; i < 4; ++i) {
        press(pc::KEY_TAB);
    }
    EXPECT_EQ(voyage_to(), "TO:SPLIT");
    EXPECT_TRUE(panel_and_line() == hovered) << "as when the pointer is on SPLIT";
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_SEA).title, "SAILING TO SPLIT");
}

TEST_F(FocusTest, EnterAndSpaceActAsAClickOnceTheFocusShows) {
    open(run_tavern_screen);
    // No focus yet: Enter is the tavern's own key for HIRE.
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).title, "SAILOR HIRED");
    dismiss_message();
    EXPECT_EQ(game_state.crew, 6);
    // REST is the second place; Enter and Space rest as a click on it does.
    const size_t sounds_before = machine().sb_blocks().size();
    press(pc::KEY_TAB);
    press(pc::KEY_TAB);
    EXPECT_EQ(focused_label(), "REST");
    for (const uint16_t key : {pc::KEY_ENTER, pc::KEY_SPACE}) {
        const int16_t hour = game_state.hour;
        press(key);
        EXPECT_EQ(message(MSG_STANDARD).title, "CREW RESTED");
        while (!message(MSG_STANDARD).title.empty() || !message(MSG_PORT).title.empty()) {
            dismiss_message();
        }
        EXPECT_EQ((game_state.hour - hour + 24) % 24, 8);
        EXPECT_EQ(focused_label(), "REST") << "the focus stays where it acted";
    }
    EXPECT_GT(machine().sb_blocks().size(), sounds_before) << "with the click sound";
    press(pc::KEY_ESC);
    EXPECT_TRUE(finished()) << "Esc keeps its meaning";
}

TEST_F(FocusTest, EnterOnAFocusedButtonWithShiftHeldActsAsAShiftClick) {
    open(run_market_screen);
    for (int i = 0; i < 3; ++i) {
        press(pc::KEY_TAB);
    }
    ASSERT_EQ(focused_label(), "BUY");
    machine().shift_flags(pc::SHIFT_FLAG_LEFT_SHIFT);
    press(pc::KEY_ENTER);
    EXPECT_EQ(game_state.hold[GOOD_FOOD], 10);
}

TEST_F(FocusTest, ArrowsMoveTheFocusOnlyWhereTheScreenLeavesThemFree) {
    open(run_port_screen);
    press(pc::KEY_DOWN);
    EXPECT_EQ(focused_label(), "MARKET") << "the first arrow shows the focus";
    press(pc::KEY_DOWN);
    press(pc::KEY_DOWN);
    EXPECT_EQ(focused_label(), "SHIPYARD");
    press(pc::KEY_UP);
    EXPECT_EQ(focused_label(), "CONTRACTS");
    press(pc::KEY_LEFT);
    EXPECT_EQ(focused_label(), "CONTRACTS") << "nothing to the left";
    close();

    // The market's Left and Right page through the goods; the pad's D-pad still moves.
    open(run_market_screen);
    press(pc::KEY_TAB);
    press(pc::KEY_RIGHT);
    EXPECT_EQ(market_good, GOOD_WATER);
    EXPECT_EQ(focused_label(), "PREV");
    press(pc::pad_key(pc::SCAN_PAD_RIGHT));
    EXPECT_EQ(focused_label(), "NEXT");
    EXPECT_EQ(market_good, GOOD_WATER);
}

TEST_F(FocusTest, TheRingIsNotTheHoverAndHidesWhenThePointerMoves) {
    open(run_port_screen);
    press(pc::KEY_TAB);
    ASSERT_EQ(focused_label(), "MARKET");
    // The ring: black on the button's edge, cream inside it; hovering leaves the gold frame.
    EXPECT_EQ(pixel(224, 28), UI_SHADOW);
    EXPECT_EQ(pixel(225, 29), UI_BRIGHT);
    hover(screen_points::CONTRACTS);
    EXPECT_TRUE(rings().empty());
    EXPECT_EQ(pixel(224, 28), UI_GOLD);
    EXPECT_EQ(pixel(224, 48), UI_GOLD) << "the hovered button keeps its frame";
    EXPECT_EQ(pixel(226, 50), UI_HOVER);
    press(pc::KEY_TAB);
    EXPECT_EQ(focused_label(), "CONTRACTS") << "the next focus key goes on from where it was";
}

TEST_F(FocusTest, ButtonsWithoutAKeyGetTheirFirstFreeLetterShownUnderlined) {
    struct Case {
        const char* name;
        void (*screen)();
        char letter;
        const char* effect_title; // the box the button shows, MSG_PORT or MSG_CABIN
        MessageStyle style;
    };
    const Case cases[] = {
        {"port: H for HOURGLASS", run_port_screen, 'h', "TIME PASSES", MSG_PORT},
        {"cabin: H for SHIP (S saves)", run_cabin_screen, 'H', "SHIP: COG", MSG_CABIN},
        {"cabin: C for CREW", run_cabin_screen, 'c', "CREW: 5/12", MSG_CABIN},
        {"cabin: A for CARGO (C is CREW's)", run_cabin_screen, 'a', "CARGO HOLD", MSG_CABIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.screen);
        press(c.letter);
        EXPECT_EQ(message(c.style).title, c.effect_title);
        close();
    }
    // Underlined where the label has it, below its shadow: MARKET's A, MENU's M (its own key).
    open(run_port_screen);
    const int label_y = 28 + 4;
    EXPECT_EQ(pixel(246 + 8, label_y + 8), UI_TEXT) << "under MARKET's A";
    EXPECT_EQ(pixel(246, label_y + 8), pixel(246, label_y + 9)) << "not under its M";
    EXPECT_EQ(pixel(254, 166 + 12), UI_TEXT) << "under MENU's M";
}

TEST_F(FocusTest, AQuestionAnswersByItsButtonsAndThePadButNotByAHeldClick) {
    const auto leave_question = [this] {
        open(run_port_screen, [] { advance_hours(1); });
        press('m');
        return message(MSG_PORT).title == "LEAVE WITHOUT SAVING?";
    };
    // YES and NO at the box's foot, centred in the port style's span.
    const screen_points::Point yes{106, 125}, no{154, 125};
    ASSERT_TRUE(leave_question());
    click_held(no);
    EXPECT_FALSE(finished());
    EXPECT_EQ(read_text(16, 15, UI_BRIGHT), "RAGUSA") << "NO: back on the port screen";
    release();
    click_held(screen_points::MENU);
    EXPECT_EQ(message(MSG_PORT).title, "LEAVE WITHOUT SAVING?")
        << "the click that asked does not answer";
    click(yes);
    EXPECT_TRUE(finished());
    close();

    ASSERT_TRUE(leave_question());
    press(pc::pad_key(pc::SCAN_PAD_Y));
    EXPECT_FALSE(finished()) << "the pad's Y answers no";
    press('m');
    press(pc::pad_key(pc::SCAN_PAD_X));
    EXPECT_TRUE(finished()) << "the pad's X answers yes";
    close();

    ASSERT_TRUE(leave_question());
    press(pc::KEY_TAB);
    press(pc::KEY_TAB);
    press(pc::KEY_ENTER);
    EXPECT_FALSE(finished()) << "Enter on the focused NO";
}

TEST_F(FocusTest, AClickClosesAnInformationBoxAndDoesNothingElse) {
    open(run_port_screen);
    click(screen_points::HOURGLASS);
    ASSERT_EQ(message(MSG_PORT).title, "TIME PASSES");
    release();
    click(screen_points::MENU);
    EXPECT_TRUE(message(MSG_PORT).title.empty()) << "no question: MENU was not clicked";
    EXPECT_EQ(read_text(16, 15, UI_BRIGHT), "RAGUSA");
}

TEST_F(FocusTest, TheLetterGridTypesANameByPadKeysAndMouse) {
    start_game();
    press('n');
    press(pc::KEY_TAB);
    press(pc::KEY_PAD_A); // the pad's A on the name field
    EXPECT_EQ(read_centred(16, 304, 32, UI_BRIGHT), "CAPTAIN NAME");
    press(pc::KEY_BACKSPACE);
    type("z.");
    EXPECT_EQ(read_text(92, 48, UI_BRIGHT), "CAPTAIZ._") << "keys type into it";
    press(pc::KEY_ESC);
    EXPECT_EQ(read_text(72, 68, UI_GOLD), "CAPTAIN") << "Esc gives the name back";

    press(pc::KEY_PAD_A);
    press(pc::KEY_PAD_A); // A on the focused first cell
    click(43, 75);        // A again, by the pointer
    click(263, 155);      // OK
    EXPECT_STREQ(new_voyage_form.name, "CAPTAINAA");
    EXPECT_EQ(read_text(72, 68, UI_INK), "CAPTAINAA");
    press(pc::KEY_TAB);
    press(pc::KEY_SHIFT_TAB);
    press(pc::KEY_ENTER); // Enter from the keyboard: name entry, as a click
    EXPECT_EQ(read_text(72, 68, UI_GOLD), "CAPTAINAA_");
}

// At every point of its edge, a place's ring has a line that stands 3:1 against the pixel
// beside it: the black outer line against the picture outside, or the cream inner line against
// the button inside.
TEST_F(FocusTest, TheRingStandsOutOnEveryPicture) {
    struct Case {
        std::string name;
        void (*screen)();
        PortId port;
        size_t places;
    };
    std::vector<Case> cases;
    for (PortId port = 0; port < PORT_COUNT; ++port) {
        cases.push_back({std::string("port ") + port_name(port), run_port_screen, port, 7});
    }
    cases.push_back({"cabin", run_cabin_screen, PORT_RAGUSA, 8});
    cases.push_back({"sea map", run_sea_map, PORT_ALEXANDRIA, 7});
    cases.push_back({"main menu", run_main_menu, PORT_RAGUSA, 5});
    cases.push_back({"form", run_new_voyage_form, PORT_RAGUSA, 9});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PortId port = c.port;
        open(c.screen, [port] { game_state.port = port; });
        std::vector<uint8_t> plain(SCREEN_WIDTH * SCREEN_HEIGHT);
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                plain[static_cast<size_t>(y * SCREEN_WIDTH + x)] = pixel(x, y);
            }
        }
        const auto before = [&](int x, int y) {
            return plain[static_cast<size_t>(y * SCREEN_WIDTH + x)];
        };
        for (size_t i = 0; i < c.places; ++i) {
            press(pc::KEY_TAB);
            ASSERT_EQ(rings().size(), 1u);
            const LaidOut r = rings()[0];
            const int right = r.x + r.width - 1, bottom = r.y + r.height - 1;
            double weakest = 99;
            // At each point of the edge: the outer line against the pixel outside it (as it was
            // before the ring came), the inner line against the pixel inside it. The edge runs
            // from (x, y) inwards by (dx, dy).
            const auto check = [&](int x, int y, int dx, int dy) {
                const int out_x = x - dx, out_y = y - dy;
                const bool on_screen =
                    out_x >= 0 && out_x < SCREEN_WIDTH && out_y >= 0 && out_y < SCREEN_HEIGHT;
                const double outer = on_screen ? contrast(pixel(x, y), before(out_x, out_y)) : 21;
                const double inner = contrast(pixel(x + dx, y + dy), pixel(x + 2 * dx, y + 2 * dy));
                weakest = std::min(weakest, std::max(outer, inner));
            };
            for (int x = r.x + 2; x < right - 1; ++x) {
                check(x, r.y, 0, 1);
                check(x, bottom, 0, -1);
            }
            for (int y = r.y + 2; y < bottom - 1; ++y) {
                check(r.x, y, 1, 0);
                check(right, y, -1, 0);
            }
            EXPECT_GE(weakest, 3.0) << "place at (" << r.x << ", " << r.y << ")";
        }
        close();
    }
}

} // namespace
