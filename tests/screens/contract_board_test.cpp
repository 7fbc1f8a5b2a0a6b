// The contract board over the port: the offers of the port, the active contract with its
// schedule, the crew and hold warnings, and accepting by key and by mouse.
#include <gtest/gtest.h>

#include "contract_board.h"
#include "contracts.h"
#include "port.h"
#include "port_fixture.h"
#include "screen_points.h"
#include "state_helpers.h"
#include "toolkit.h"

namespace {

using namespace screen_points;

// Checks the board by reading its text back from the picture at fixed places and in a fixed
// colour, so a label that moves or changes colour fails like one with the wrong words.
class ContractBoardTest : public PortScreenSession {
  protected:
    std::string line(int y, uint8_t colour = UI_TEXT, int x = 54) const {
        return read_text(x, y, colour);
    }
    std::string offer() const { return line(60, UI_GOLD); }
    // The warning's title and the advice under it, as a pair. Both are empty when nothing stands
    // in the way of the contract.
    std::pair<std::string, std::string> warning() const {
        return {read_text(190, 88, UI_BRIGHT), read_text(190, 102, UI_TEXT)};
    }
};

TEST_F(ContractBoardTest, FreshVoyageInRagusaShowsItsFirstOffer) {
    open(run_contract_board);
    save_png("contract_board");
    EXPECT_EQ(read_centred(30, 290, 44, UI_BRIGHT), "CONTRACT BOARD");
    EXPECT_EQ(offer(), "OFFER 1/3 AT RAGUSA");
    EXPECT_EQ(line(74, UI_TEXT, 214), "REP:50");
    EXPECT_EQ(line(74, UI_BRIGHT), "DELIVER OLIVE OIL");
    EXPECT_EQ(line(88), "FROM: RAGUSA");
    EXPECT_EQ(line(102), "TO: SPLIT");
    EXPECT_EQ(line(116), "DIST:7  CARGO:10");
    EXPECT_EQ(line(130), "REWARD: 50 DUCATS");
    EXPECT_EQ(line(144), "DEADLINE: 21 HOURS");
    EXPECT_EQ(warning(), std::make_pair(std::string(), std::string()));
}

TEST_F(ContractBoardTest, NextThreeTimesComesBackToTheFirstOffer) {
    open(run_contract_board);
    // The ways of paging are mixed on purpose: button, letter and arrow go 1, 2, 3 and back to 1,
    // then P wraps from 1 to 3 and Left goes on to 2.
    click(BOARD_NEXT);
    EXPECT_EQ(offer(), "OFFER 2/3 AT RAGUSA");
    press('n');
    EXPECT_EQ(offer(), "OFFER 3/3 AT RAGUSA");
    press(pc::KEY_RIGHT);
    EXPECT_EQ(offer(), "OFFER 1/3 AT RAGUSA");
    press('P');
    EXPECT_EQ(offer(), "OFFER 3/3 AT RAGUSA");
    press(pc::KEY_LEFT);
    EXPECT_EQ(offer(), "OFFER 2/3 AT RAGUSA");
}

TEST_F(ContractBoardTest, DistanceIsTheShortestSeaRoute) {
    open(run_contract_board, [] {
        game_state.port = PORT_VENICE;
        // The index counts from 0, so 1 is the offer shown as 2/3. The board must open on the
        // stored offer and not on the first.
        contract_offer_index = 1;
    });
    EXPECT_EQ(offer(), "OFFER 2/3 AT VENICE");
    EXPECT_EQ(line(74, UI_BRIGHT), "DELIVER SILK");
    EXPECT_EQ(line(102), "TO: GENOA");
    EXPECT_EQ(line(116), "DIST:51  CARGO:12");
    EXPECT_EQ(line(130), "REWARD: 205 DUCATS");
    EXPECT_EQ(line(144), "DEADLINE: 59 HOURS");
}

TEST_F(ContractBoardTest, LongestOfferReadsWholeBesideItsWarning) {
    open(run_contract_board, [] {
        game_state.port = PORT_ALEXANDRIA;
        // An empty crew brings up the warning, so the long port name and the warning share the
        // picture and must both stay readable.
        game_state.crew = 0;
    });
    EXPECT_EQ(offer(), "OFFER 1/3 AT ALEXANDRIA");
    EXPECT_EQ(line(74, UI_BRIGHT), "DELIVER SILK");
    EXPECT_EQ(line(88), "FROM: ALEXANDRIA");
    EXPECT_EQ(line(102), "TO: ATHENS");
    EXPECT_EQ(warning(), std::make_pair(std::string("NO CREW"), std::string("VISIT TAVERN")));
}

TEST_F(ContractBoardTest, WarningsTakeTheirTurn) {
    struct Case {
        const char* name;
        int16_t crew, morale, cargo_used;
        const char* first;
        const char* second;
    };
    // The first offer carries 10 units; the COG holds 45; NORMAL crews work from morale 30.
    const Case cases[] = {
        {"no crew", 0, 10, 40, "NO CREW", "VISIT TAVERN"},
        {"low morale", 5, 29, 40, "LOW MORALE", "CREW REFUSES"},
        {"no space", 5, 30, 36, "NO SPACE", "FREE CARGO"},
        {"fills the hold exactly", 5, 30, 35, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(run_contract_board, [c] {
            game_state.crew = c.crew;
            game_state.morale = c.morale;
            game_state.cargo_used = c.cargo_used;
        });
        EXPECT_EQ(warning(), std::make_pair(std::string(c.first), std::string(c.second)));
        close();
    }
}

TEST_F(ContractBoardTest, OfferThatDoesNotFitIsRefusedAndTheBoardStays) {
    // One unit too many: 36 aboard and 10 offered make 46 against the COG's 45.
    open(run_contract_board, [] { game_state.cargo_used = 36; });
    // The button stays down until the message has been dismissed, so the click that asked for the
    // contract must neither close the board nor accept again.
    click_held(ACCEPT);
    EXPECT_EQ(message(MSG_STANDARD).title, "CONTRACTS");
    EXPECT_EQ(message(MSG_STANDARD).line, "NOT ENOUGH CARGO SPACE");
    dismiss_message();
    release();
    EXPECT_FALSE(finished());
    EXPECT_EQ(offer(), "OFFER 1/3 AT RAGUSA");
    EXPECT_EQ(game_state.contract_active, 0);
}

TEST_F(ContractBoardTest, EnterAcceptsShowsTheContractThenLeaves) {
    // The body waits for a key after the board so the last picture the board drew stays.
    open([] {
        run_contract_board();
        read_screen_key();
    });
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).title, "CONTRACT ACCEPTED");
    EXPECT_EQ(message(MSG_STANDARD).line, "SAIL TO SPLIT");
    dismiss_message();
    // Drawn after the message closed and before the board returned: the same board now shows the
    // contract in place of the offers.
    EXPECT_EQ(line(60, UI_BRIGHT), "ACTIVE CONTRACT");
    EXPECT_EQ(line(104), "TO: SPLIT");
    EXPECT_EQ(game_state.contract_active, 1);
    // The offer's 10 units take up the hold from the moment of accepting.
    EXPECT_EQ(game_state.cargo_used, 10);
    // The board ignores x, so this key can end the program only if the board has returned and the
    // body is waiting in read_screen_key.
    press('x');
    EXPECT_TRUE(finished()) << "the board had been left";
}

TEST_F(ContractBoardTest, ClickOnAcceptReturnsToThePort) {
    open(run_port_screen);
    click(270, 56);
    EXPECT_EQ(offer(), "OFFER 1/3 AT RAGUSA");
    click_held(ACCEPT);
    EXPECT_EQ(message(MSG_STANDARD).title, "CONTRACT ACCEPTED");
    dismiss_message();
    release();
    // Parks the pointer in the bottom left corner, clear of the title area that is read next.
    hover(0, 199);
    EXPECT_EQ(read_centred(38, 282, 44, UI_BRIGHT), "") << "the board is gone";
    EXPECT_EQ(game_state.contract_active, 1);
}

TEST_F(ContractBoardTest, ActiveContractIsOnScheduleUpToItsDeadline) {
    struct Case {
        int16_t hours;
        const char* status;
        uint8_t colour;
    };
    // The deadline hour itself still counts as on time: 21 of 21 is on schedule and 22 is the
    // first late hour. The colour changes with the words, so the status is read in the colour of
    // its row.
    const Case cases[] = {{21, "STATUS: ON SCHEDULE", UI_GOLD},
                          {22, "STATUS: TOO LATE", UI_BRIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        open(run_contract_board, [c] {
            take_contract_to_split();
            game_state.contract_hours = c.hours;
        });
        if (c.hours == 22) {
            save_png("contract_board_active");
        }
        EXPECT_EQ(line(60, UI_BRIGHT), "ACTIVE CONTRACT");
        EXPECT_EQ(line(76), "GOODS: OLIVE OIL");
        EXPECT_EQ(line(90), "FROM: RAGUSA");
        EXPECT_EQ(line(104), "TO: SPLIT");
        EXPECT_EQ(line(118), "CARGO:10  REWARD:50");
        // The hours are not capped at the deadline, so the late row reads TIME:22/21 HOURS.
        EXPECT_EQ(line(132), "TIME:" + std::to_string(c.hours) + "/21 HOURS");
        EXPECT_EQ(line(145, c.colour), c.status);
        // With a contract running, the key that would accept an offer must be answered with a
        // refusal.
        press('a');
        EXPECT_EQ(message(MSG_STANDARD).line, "ALREADY ACTIVE");
        close();
    }
}

} // namespace
