// The market screen over the port: its panel, paging through the goods, trading by mouse and
// keys, and the selected good kept between visits.
#include <gtest/gtest.h>

#include "market.h"
#include "market_screen.h"
#include "port.h"
#include "port_fixture.h"
#include "screen_points.h"
#include "standing.h"
#include "state_helpers.h"
#include "toolkit.h"

namespace {

using namespace screen_points;

// The helpers read text at fixed places in one given colour, so an expected string checks position
// and colour along with the wording. The same text moved or recoloured on the panel would fail
// these tests.
class MarketScreenTest : public PortScreenSession {
  protected:
    std::string line(int x, int y, uint8_t colour = UI_TEXT) const {
        return read_text(x, y, colour);
    }
    // Also tells which screen is up: the port screen has no such text there, so an empty result
    // means the market was left.
    std::string good() const { return line(36, 46, UI_BRIGHT); }
    std::string title() const { return read_centred(16, 308, 32, UI_BRIGHT); }
    std::string price(int y) const { return read_text(36, y, UI_TEXT); }
};

TEST_F(MarketScreenTest, PanelShowsTheGoodThePricesAndTheShip) {
    open(run_market_screen, [] {
        // The food aboard and the cargo total are set to different numbers, so that ON SHIP and
        // CARGO cannot pass by showing the same field.
        game_state.hold[GOOD_FOOD] = 3;
        game_state.cargo_used = 7;
    });
    save_png("market");
    EXPECT_EQ(title(), "MARKET - RAGUSA");
    EXPECT_EQ(good(), "GOODS: FOOD");
    EXPECT_EQ(price(72), "BUY PRICE: 4 DUCATS");
    EXPECT_EQ(price(86), "SELL PRICE: 3 DUCATS");
    EXPECT_EQ(line(36, 104), "ON SHIP: 3");
    EXPECT_EQ(line(36, 118), "CARGO: 7/45");
    EXPECT_EQ(line(36, 132), "DUCATS: 320");
    EXPECT_EQ(line(144, 104, UI_GOLD), "STANDING: NEUTRAL");
    EXPECT_EQ(line(144, 118), "REP: 50");
    EXPECT_EQ(line(176, 46, UI_BRIGHT), "SUPPLY GOODS");
    EXPECT_EQ(line(36, 59), "FOR YOUR CREW");
    EXPECT_EQ(line(36, 146, UI_GOLD), "") << "no event runs";
    EXPECT_EQ(line(160, 132, UI_BRIGHT), "") << "the ship has a crew";
    EXPECT_EQ(line(160, 146), "");
    // Three points on a diagonal into the panel's corner: the gold edge, the lighter line inside
    // it and the fill.
    EXPECT_EQ(pixel(16, 22), UI_GOLD);
    EXPECT_EQ(pixel(18, 24), UI_TEXT);
    EXPECT_EQ(pixel(20, 26), UI_PANEL);
}

TEST_F(MarketScreenTest, RunningEventShowsItsLineAndItsPrices) {
    // Food normally costs 4 and sells for 3. The shortage lifts that to 6 and 4, so the event has
    // to reach both prices as well as its own line.
    open(run_market_screen, [] { start_event(PORT_RAGUSA, EVENT_FOOD_SHORTAGE, 12); });
    EXPECT_EQ(line(36, 146, UI_GOLD), "EVENT: FOOD SHORTAGE");
    EXPECT_EQ(price(72), "BUY PRICE: 6 DUCATS");
    EXPECT_EQ(price(86), "SELL PRICE: 4 DUCATS");
}

TEST_F(MarketScreenTest, EventThatHasRunOutDrawsNothing) {
    // Started with 0 as its last value, the event must affect neither the text nor the price,
    // which stays at 4.
    open(run_market_screen, [] { start_event(PORT_RAGUSA, EVENT_FOOD_SHORTAGE, 0); });
    EXPECT_EQ(line(36, 146, UI_GOLD), "");
    EXPECT_EQ(price(72), "BUY PRICE: 4 DUCATS");
}

TEST_F(MarketScreenTest, LongestStandingWordStaysInsideThePanel) {
    open(run_market_screen, [] {
        // A standing of 20 reads DISTRUSTED where the starting 50 reads NEUTRAL. The good is set
        // directly too, which shows that the screen opens on whatever market_good holds.
        game_state.standing[PORT_RAGUSA] = 20;
        market_good = GOOD_OLIVE_OIL;
    });
    EXPECT_EQ(line(144, 104, UI_GOLD), "STANDING: DISTRUSTED");
    EXPECT_EQ(good(), "GOODS: OLIVE OIL");
    EXPECT_EQ(line(176, 46, UI_BRIGHT), "TRADE GOODS");
    EXPECT_EQ(line(36, 59), "BUY LOW SELL HIGH");
}

TEST_F(MarketScreenTest, SelectedGoodSurvivesLeavingTheMarket) {
    // Starts from the port so that leaving the market has a screen to return to. Opened by itself,
    // the market ends the run when it is left.
    open(run_port_screen);
    click(MARKET);
    EXPECT_EQ(good(), "GOODS: FOOD");
    // Five steps lead from FOOD to SILK. One more would wrap back to FOOD, as there are six goods
    // in the round.
    for (int i = 0; i < 5; ++i) {
        click(GOODS_NEXT);
    }
    EXPECT_EQ(good(), "GOODS: SILK");
    EXPECT_EQ(line(176, 46, UI_BRIGHT), "TRADE GOODS");
    click(MARKET_BACK);
    EXPECT_EQ(good(), "") << "back on the port screen";
    click(MARKET);
    EXPECT_EQ(good(), "GOODS: SILK");
    press(pc::KEY_ESC);
    EXPECT_EQ(good(), "");
    EXPECT_FALSE(finished()) << "Esc leaves the market, not the port";
}

TEST_F(MarketScreenTest, PagingWrapsRoundBothWays) {
    open(run_market_screen);
    // FOOD is the first good and SILK the last, so this step crosses the start of the list and the
    // Right key then crosses its end.
    click(GOODS_PREV);
    EXPECT_EQ(good(), "GOODS: SILK");
    press(pc::KEY_RIGHT);
    EXPECT_EQ(good(), "GOODS: FOOD");
    press(pc::KEY_LEFT);
    EXPECT_EQ(good(), "GOODS: SILK");
    press(pc::KEY_DOWN);
    press('x');
    EXPECT_EQ(good(), "GOODS: SILK") << "keys the market does not list change nothing";
}

TEST_F(MarketScreenTest, PurchaseRedrawsTheHoldAndPurseAtTheSamePrices) {
    open(run_market_screen);
    // Held down so that the box is still up when the test looks.
    click_held(GOODS_BUY);
    const MessageText box = message(MSG_STANDARD);
    EXPECT_EQ(box.title, "MARKET");
    EXPECT_EQ(box.line, "BOUGHT FOOD");
    dismiss_message();
    release();
    // Moves the pointer to the bottom left corner, away from the panel lines that are read next.
    hover(0, 199);
    EXPECT_EQ(message(MSG_STANDARD).title, "");
    EXPECT_EQ(price(72), "BUY PRICE: 4 DUCATS");
    EXPECT_EQ(price(86), "SELL PRICE: 3 DUCATS");
    EXPECT_EQ(line(36, 104), "ON SHIP: 1");
    EXPECT_EQ(line(36, 118), "CARGO: 1/45");
    // One unit at 4 ducats takes the purse from 320 to 316, and the purchase itself does not move
    // the price.
    EXPECT_EQ(line(36, 132), "DUCATS: 316");
}

TEST_F(MarketScreenTest, KeyPressedDuringTheBoxOnlyClosesIt) {
    open(run_market_screen);
    press('b');
    EXPECT_EQ(message(MSG_STANDARD).line, "BOUGHT FOOD");
    press('b');
    EXPECT_EQ(message(MSG_STANDARD).title, "") << "the box closed and the market came back";
    // One unit and not two: the second B was used up in closing the box and must not reach the
    // market as another purchase.
    EXPECT_EQ(game_state.hold[GOOD_FOOD], 1);
    EXPECT_EQ(line(36, 104), "ON SHIP: 1");
    press('s');
    EXPECT_EQ(message(MSG_STANDARD).line, "SOLD FOOD");
    press(pc::KEY_ESC);
    EXPECT_FALSE(finished()) << "the Esc only closed the box";
    EXPECT_EQ(line(36, 104), "ON SHIP: 0");
    press(pc::KEY_ESC);
    EXPECT_TRUE(finished());
}

// A run of trades from one key or click: Shift up to ten units, Ctrl as many as the rules
// allow, each unit a trade of its own (price, purse, ledger line), one box at the end.
struct RunCase {
    const char* name;
    int16_t food;       // aboard before
    // Counts every good aboard, not food alone. A case with 42 here and no food stands for a hold
    // filled with other goods.
    int16_t cargo_used; // of the COG's 45
    uint8_t flags;      // held while the key is typed or the button clicked
    uint16_t key;       // or 0 for a click
    screen_points::Point button;
    int16_t food_after;
    // The line of the one closing box. A Ctrl run ends when a trade is refused, so its box gives
    // the reason for the stop and not the last trade.
    const char* line;
};

TEST_F(MarketScreenTest, ShiftAndCtrlTradeRunsOfUnits) {
    const uint8_t shift = pc::SHIFT_FLAG_LEFT_SHIFT;
    const uint8_t ctrl = pc::SHIFT_FLAG_CTRL;
    const uint8_t caps = pc::SHIFT_FLAG_CAPS_LOCK;
    // A BIOS key holds the scan code in its high byte and the character in its low byte. Caps Lock
    // swaps the case of the letter, so with it on, 'B' means no Shift and 'b' means Shift.
    const auto key = [](char c) { return pc::bios_key_for_char(c); };
    // The keyboard gives a letter with Ctrl as its scan code and the codes 1..26.
    const uint16_t ctrl_b = (key('b') & 0xFF00) | 2;
    // S is the 19th letter, as B is the 2nd. The mask keeps the scan code and drops the plain
    // character.
    const uint16_t ctrl_s = (key('s') & 0xFF00) | 19;
    const RunCase cases[] = {
        {"Shift+B buys ten", 0, 0, 0, key('B'), {}, 10, "BOUGHT FOOD"},
        {"B under Caps Lock buys one", 0, 0, caps, key('B'), {}, 1, "BOUGHT FOOD"},
        {"Shift+B under Caps Lock buys ten", 0, 0, caps, key('b'), {}, 10, "BOUGHT FOOD"},
        {"Ctrl+B stops at the full hold", 0, 42, 0, ctrl_b, {}, 3, "NO CARGO SPACE"},
        {"Shift+S sells ten", 12, 12, 0, key('S'), {}, 2, "SOLD FOOD"},
        {"Ctrl+S sells them all", 12, 12, 0, ctrl_s, {}, 0, "NONE ON SHIP"},
        {"Shift+click on BUY buys ten", 0, 0, shift, 0, GOODS_BUY, 10, "BOUGHT FOOD"},
        {"Ctrl+click on SELL sells them all", 12, 12, ctrl, 0, GOODS_SELL, 0, "NONE ON SHIP"},
        {"a plain click buys one", 0, 0, 0, 0, GOODS_BUY, 1, "BOUGHT FOOD"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(run_market_screen, [c] {
            game_state.hold[GOOD_FOOD] = c.food;
            game_state.cargo_used = c.cargo_used;
        });
        // Taken after the screen is open and before any trade, because the voyage's own opening
        // entry is already counted.
        const int16_t ledger_before = game_state.ledger_count;
        // Set for every case, so that a 0 also clears the flags left by the case before.
        machine().shift_flags(c.flags);
        if (c.key != 0) {
            press(c.key);
        } else {
            click(c.button);
        }
        EXPECT_EQ(message(MSG_STANDARD).line, c.line);
        dismiss_message();
        release();
        const int16_t traded = static_cast<int16_t>(std::abs(c.food_after - c.food));
        EXPECT_EQ(game_state.hold[GOOD_FOOD], c.food_after);
        // The total moves with the food: 42 used and 3 bought fill the 45, while 12 used and 10
        // sold leave 2.
        EXPECT_EQ(game_state.cargo_used, c.cargo_used + c.food_after - c.food);
        // Each unit sold brings 3 ducats and each one bought costs 4. Ten bought leave 280, twelve
        // sold make 356.
        EXPECT_EQ(game_state.ducats, 320 + (c.food_after < c.food ? 3 : -4) * traded);
        // A run must not be booked as one sum: ten units add ten ledger lines.
        EXPECT_EQ(game_state.ledger_count, ledger_before + traded);
        EXPECT_EQ(line(36, 104), "ON SHIP: " + std::to_string(c.food_after));
        close();
    }
}

TEST_F(MarketScreenTest, WithoutCrewThePanelSendsToTheTavern) {
    open(run_market_screen, [] { game_state.crew = 0; });
    EXPECT_EQ(line(160, 132, UI_BRIGHT), "NO CREW");
    EXPECT_EQ(line(160, 146), "VISIT TAVERN");
    // The BUY key still answers without a crew, but with a refusal in the same kind of box that
    // reports a trade.
    press('B');
    EXPECT_EQ(message(MSG_STANDARD).line, "YOU NEED A CREW FIRST");
}

} // namespace
