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

class MarketScreenTest : public PortScreenSession {
  protected:
    std::string line(int x, int y, uint8_t colour = UI_TEXT) const {
        return read_text(x, y, colour);
    }
    std::string good() const { return line(36, 46, UI_BRIGHT); }
    std::string title() const { return read_centred(16, 308, 32, UI_BRIGHT); }
    std::string price(int y) const { return read_text(36, y, UI_TEXT); }
};

TEST_F(MarketScreenTest, PanelShowsTheGoodThePricesAndTheShip) {
    open(run_market_screen, [] {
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
    EXPECT_EQ(pixel(16, 22), UI_GOLD);
    EXPECT_EQ(pixel(18, 24), UI_TEXT);
    EXPECT_EQ(pixel(20, 26), UI_PANEL);
}

TEST_F(MarketScreenTest, RunningEventShowsItsLineAndItsPrices) {
    open(run_market_screen, [] { start_event(PORT_RAGUSA, EVENT_FOOD_SHORTAGE, 12); });
    EXPECT_EQ(line(36, 146, UI_GOLD), "EVENT: FOOD SHORTAGE");
    EXPECT_EQ(price(72), "BUY PRICE: 6 DUCATS");
    EXPECT_EQ(price(86), "SELL PRICE: 4 DUCATS");
}

TEST_F(MarketScreenTest, EventThatHasRunOutDrawsNothing) {
    open(run_market_screen, [] { start_event(PORT_RAGUSA, EVENT_FOOD_SHORTAGE, 0); });
    EXPECT_EQ(line(36, 146, UI_GOLD), "");
    EXPECT_EQ(price(72), "BUY PRICE: 4 DUCATS");
}

TEST_F(MarketScreenTest, LongestStandingWordStaysInsideThePanel) {
    open(run_market_screen, [] {
        game_state.standing[PORT_RAGUSA] = 20;
        market_good = GOOD_OLIVE_OIL;
    });
    EXPECT_EQ(line(144, 104, UI_GOLD), "STANDING: DISTRUSTED");
    EXPECT_EQ(good(), "GOODS: OLIVE OIL");
    EXPECT_EQ(line(176, 46, UI_BRIGHT), "TRADE GOODS");
    EXPECT_EQ(line(36, 59), "BUY LOW SELL HIGH");
}

TEST_F(MarketScreenTest, SelectedGoodSurvivesLeavingTheMarket) {
    open(run_port_screen);
    click(MARKET);
    EXPECT_EQ(good(), "GOODS: FOOD");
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
    hover(0, 199);
    EXPECT_EQ(message(MSG_STANDARD).title, "");
    EXPECT_EQ(price(72), "BUY PRICE: 4 DUCATS");
    EXPECT_EQ(price(86), "SELL PRICE: 3 DUCATS");
    EXPECT_EQ(line(36, 104), "ON SHIP: 1");
    EXPECT_EQ(line(36, 118), "CARGO: 1/45");
    EXPECT_EQ(line(36, 132), "DUCATS: 316");
}

TEST_F(MarketScreenTest, KeyPressedDuringTheBoxOnlyClosesIt) {
    open(run_market_screen);
    press('b');
    EXPECT_EQ(message(MSG_STANDARD).line, "BOUGHT FOOD");
    press('b');
    EXPECT_EQ(message(MSG_STANDARD).title, "") << "the box closed and the market came back";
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

TEST_F(MarketScreenTest, WithoutCrewThePanelSendsToTheTavern) {
    open(run_market_screen, [] { game_state.crew = 0; });
    EXPECT_EQ(line(160, 132, UI_BRIGHT), "NO CREW");
    EXPECT_EQ(line(160, 146), "VISIT TAVERN");
    press('B');
    EXPECT_EQ(message(MSG_STANDARD).line, "YOU NEED A CREW FIRST");
}

} // namespace
