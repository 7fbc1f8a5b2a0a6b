// What the screens keep between visits (the selected good, the board's offer, the list pages,
// the form's focus, the shipyard's ship) and when it starts again: after a new voyage, a load,
// a cleared contract or list, or a reset form.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "contract_board.h"
#include "contracts.h"
#include "front_end.h"
#include "game_state.h"
#include "log_screens.h"
#include "logbook.h"
#include "market.h"
#include "market_screen.h"
#include "new_voyage.h"
#include "save.h"
#include "save_format.h"
#include "shipyard.h"
#include "world.h"

namespace {

// Calls the functions behind the screens directly, with no machine and no drawing, and checks the
// global variables that hold each screen's place. A test moves those places, calls a paging,
// clearing or loading function and looks at what was kept and what went back to 0. The places
// outlive a single test, so SetUp() puts them and game_state back first. Some reading functions
// also write: current_offer() and shown_ship_type() store the corrected place as they answer.
constexpr ShipTypeId SMALL_BOAT = 0, COG = 1, CARAVEL = 2, FELUCCA = 3, CARRACK = 4;

class ViewStateTest : public ::testing::Test {
  protected:
    // The form's variables are not reset here; the test that uses them sets them itself.
    void SetUp() override {
        game_state = GameState{};
        game_state.port = PORT_RAGUSA;
        market_good = 0;
        contract_offer_index = 0;
        logbook_page = 0;
        ledger_page = 0;
        shipyard_cursor = 0;
    }

    // Every screen somewhere other than at its start.
    static void move_every_place() {
        // No place gets 0, the starting value, so a reset shows; the four numbers differ, so a
        // mix-up between two places shows as well.
        market_good = 4;
        contract_offer_index = 2;
        logbook_page = 3;
        ledger_page = 1;
    }
};

TEST_F(ViewStateTest, GoodSelectionWrapsAndStartsAgainWithAnEmptiedHold) {
    market_prev_good();
    // Six goods, 0 to 5: one step back from the first lands on the last.
    EXPECT_EQ(market_good, 5);
    market_next_good();
    EXPECT_EQ(market_good, 0);
    market_next_good();
    EXPECT_EQ(market_good, 1);
    reset_hold();
    EXPECT_EQ(market_good, 0);
}

TEST_F(ViewStateTest, OfferIndexFollowsTheShipAndClampsToThePort) {
    EXPECT_EQ(current_offer(), 0);
    prev_offer();
    EXPECT_EQ(contract_offer_index, 2);
    EXPECT_EQ(current_offer(), 2);
    game_state.port = PORT_ALEXANDRIA;
    // Each of these two ports has three offers in a row of the table, RAGUSA from 0 and ALEXANDRIA
    // from 21. The index kept from the last port still counts: 21 + 2 = 23.
    EXPECT_EQ(current_offer(), 23);
    next_offer();
    EXPECT_EQ(current_offer(), 21);

    // Out of range, the index goes to the nearest end, 7 to 2 and -3 to 0, whereas paging wraps
    // round.
    contract_offer_index = 7;
    EXPECT_EQ(current_offer(), 23);
    EXPECT_EQ(contract_offer_index, 2);
    contract_offer_index = -3;
    EXPECT_EQ(current_offer(), 21);
    EXPECT_EQ(contract_offer_index, 0);

    // A port without offers gives -1 and sets the index to 0, so a caller has to check for -1
    // before using the row.
    game_state.port = 99;
    contract_offer_index = 2;
    EXPECT_EQ(current_offer(), -1);
    EXPECT_EQ(contract_offer_index, 0);
    contract_offer_index = 2;
    next_offer();
    EXPECT_EQ(contract_offer_index, 0);
}

TEST_F(ViewStateTest, ShipyardPagesCheapestFirstAndWraps) {
    std::vector<ShipTypeId> shown;
    // Six steps over five ships, so the last one shows the wrap back to the cheapest.
    for (int step = 0; step < 6; ++step) {
        shown.push_back(shown_ship_type());
        shipyard_next();
    }
    // The cursor is a place in the order of price, not a ship type: place 1 shows FELUCCA, whose
    // id is 3.
    EXPECT_EQ(shown,
              (std::vector<ShipTypeId>{SMALL_BOAT, FELUCCA, COG, CARAVEL, CARRACK, SMALL_BOAT}));
    shipyard_cursor = 0;
    shipyard_prev();
    EXPECT_EQ(shown_ship_type(), CARRACK);
    shipyard_cursor = -5;
    EXPECT_EQ(shown_ship_type(), SMALL_BOAT);
    EXPECT_EQ(shipyard_cursor, 0);
    shipyard_cursor = 9;
    EXPECT_EQ(shown_ship_type(), CARRACK);
    EXPECT_EQ(shipyard_cursor, 4);
}

TEST_F(ViewStateTest, ClearedContractOrListStartsFromTheFirst) {
    move_every_place();
    clear_contract();
    EXPECT_EQ(contract_offer_index, 0);
    clear_logbook();
    EXPECT_EQ(logbook_page, 0);
    EXPECT_EQ(ledger_page, 1); // the ledger is a list of its own
    clear_ledger();
    EXPECT_EQ(ledger_page, 0);
}

TEST_F(ViewStateTest, ALoadStartsTheBoardAndListsAgainAndKeepsTheGood) {
    uint8_t file[SAVE_FILE_BYTES];
    // Encoded before the places are moved; the image comes from the fresh game_state that SetUp()
    // made.
    encode_save_file(game_state, file);
    move_every_place();

    // One byte short is enough to be refused, and the places must not be touched before the file
    // has been accepted.
    ASSERT_EQ(load_save_image(file, SAVE_FILE_BYTES - 1), 0);
    EXPECT_EQ(contract_offer_index, 2) << "a refused file changes nothing";
    EXPECT_EQ(logbook_page, 3);

    ASSERT_EQ(load_save_image(file, SAVE_FILE_BYTES), 1);
    EXPECT_EQ(contract_offer_index, 0);
    EXPECT_EQ(logbook_page, 0);
    EXPECT_EQ(ledger_page, 0);
    EXPECT_EQ(market_good, 4);
}

TEST_F(ViewStateTest, NewVoyageLeavesNothingOfAnEarlierGame) {
    move_every_place();
    new_voyage();
    // Unlike a load, which keeps the selected good, a new voyage puts this back as well.
    EXPECT_EQ(market_good, 0);
    EXPECT_EQ(contract_offer_index, 0);
    EXPECT_EQ(logbook_page, 0);
    EXPECT_EQ(ledger_page, 0);
}

TEST_F(ViewStateTest, FormResetTurnsNameEntryOffAndFocusesThePortRow) {
    form_name_entry = 1;
    form_focused_row = 2;
    reset_new_voyage_form();
    EXPECT_EQ(form_name_entry, 0);
    EXPECT_EQ(form_focused_row, 0);
}

// Damaged places (and a damaged port from a save): the board and the shipyard come back within
// their lists.
TEST_F(ViewStateTest, PagingCopesWithAnyNumbers) {
    // The ends of int16_t are here because a step beyond them would overflow; -1 and 5 lie just
    // outside the shipyard's places.
    const int16_t values[] = {INT16_MIN, -30000, -1, 0, 2, 5, 7, 99, 30000, INT16_MAX};
    for (const int16_t value : values) {
        for (const PortId port : {PortId{-1}, PortId{PORT_RAGUSA}, PortId{99}}) {
            SCOPED_TRACE(testing::Message() << "value " << value << " port " << port);
            game_state.port = port;
            contract_offer_index = value;
            next_offer();
            prev_offer();
            const int16_t row = current_offer();
            // The test for -1 comes first, so contract_offer() is not asked for a row that does
            // not exist.
            EXPECT_TRUE(row == -1 || contract_offer(row).from == port);
            shipyard_cursor = value;
            shipyard_next();
            shipyard_prev();
            EXPECT_GE(shown_ship_type(), 0);
            EXPECT_LT(shown_ship_type(), SHIP_TYPE_COUNT);
            market_good = value; // drawn and traded as FOOD while out of range
            market_next_good();
            market_prev_good();
        }
    }
}

} // namespace
