/*
 * Tests the path of a cargo contract through the global game_state: finding an offer, accepting
 * it, counting its hours and settling it on arrival. Acceptance fills the contract fields and
 * takes up hold space; complete_contract later reads those same fields to choose between reward,
 * late penalty and doing nothing. The tests compare the resulting fields with the recorded effects
 * and messages, the log and the ledger. A contract has to be active before its hours tick or a
 * delivery can be settled, so most settlement tests plant one first with arrive_with_contract.
 */
#include "contracts.h"

#include <cstring>

#include "rules_fixture.h"
#include "standing.h"
#include "world.h"

namespace {

// The helpers are static so that lambdas without captures can call them, as the refusal test does.
class ContractsTest : public RulesTest {
  protected:
    // A COG in RAGUSA with five sailors.
    void SetUp() override {
        // The base resets the state first; a ship given before that would be lost.
        RulesTest::SetUp();
        give_ship(1, 5);
    }

    // The first offer of the port the ship lies in, as the board shows it first.
    static int16_t first_offer() { return nth_offer(game_state.port, 0); }

    // The contract to SPLIT taken, the ship already in SPLIT after the given hours with the
    // cargo aboard (12 units in all).
    static void arrive_with_contract(int16_t hours, int16_t reward = 50) {
        // The contract is taken first, so that the hours, cargo and port set after it are the ones
        // the test starts from.
        take_contract_to_split(reward);
        game_state.contract_hours = hours;
        // Ten of the 12 units belong to the contract; the other two must still be aboard after
        // delivery.
        game_state.cargo_used = 12;
        game_state.port = PORT_SPLIT;
    }
};

// Difficulty scales the reward and shifts the deadline. For row 0 the normal reward 50 becomes 60
// on easy (120 %) and 43 on hard (85 % is 42.5, rounded up). The normal deadline of 21 hours
// becomes 21 + 8 = 29 on easy and 21 - 5 = 16 on hard.
TEST_F(ContractsTest, RewardsAndDeadlinesByDifficulty) {
    const struct {
        int16_t row;
        int16_t reward[3];
        int16_t deadline[3];
    } cases[] = {
        {0, {60, 50, 43}, {29, 21, 16}},     // RAGUSA to SPLIT, OLIVE OIL, distance 7
        {4, {246, 205, 174}, {67, 59, 54}},  // VENICE to GENOA, SILK, distance 51
        {14, {168, 140, 119}, {50, 42, 37}}, // GENOA to RAGUSA, TIMBER, distance 30
        {3, {50, 42, 36}, {30, 22, 17}},     // VENICE to ZADAR, WATER, distance 10
        {20, {192, 160, 136}, {46, 38, 33}}, // ATHENS to ALEXANDRIA, SILK, distance 26
    };
    for (const auto& c : cases) {
        // The difficulty value doubles as the column index, so the arrays have to keep the order
        // easy, normal, hard.
        for (Difficulty d = 0; d < 3; ++d) {
            game_state.difficulty = d;
            EXPECT_EQ(offer_reward(c.row), c.reward[d]) << "row " << c.row << " difficulty " << d;
            EXPECT_EQ(offer_deadline(c.row), c.deadline[d])
                << "row " << c.row << " difficulty " << d;
        }
    }
}

// The match is exact and case-sensitive. A name that is not recognised falls back to class 2, the
// class of OLIVE OIL and WINE, which is why "silk" and "SILKS" give 2 and not 5. Empty and null
// names take the same fallback.
TEST_F(ContractsTest, GoodsClasses) {
    EXPECT_EQ(goods_class("FOOD"), 1);
    EXPECT_EQ(goods_class("WATER"), 1);
    EXPECT_EQ(goods_class("OLIVE OIL"), 2);
    EXPECT_EQ(goods_class("WINE"), 2);
    EXPECT_EQ(goods_class("TIMBER"), 3);
    EXPECT_EQ(goods_class("SILK"), 5);
    EXPECT_EQ(goods_class("silk"), 2);
    EXPECT_EQ(goods_class("SILKS"), 2);
    EXPECT_EQ(goods_class(""), 2);
    EXPECT_EQ(goods_class(nullptr), 2);
    // The buffer is longer than a goods field and has no terminating zero, so the lookup must
    // reach its answer without relying on one.
    char unterminated[CONTRACT_GOODS_SIZE + 4];
    std::memset(unterminated, 'S', sizeof unterminated);
    EXPECT_EQ(goods_class(unterminated), 2);
}

// The index within a port counts from 0, so 2 is the third offer. The result is a row of the whole
// table, and -1 means the port has no offer at that index. An unknown port such as 99 simply has
// no offers.
TEST_F(ContractsTest, EachPortPostsItsOffersInTableOrder) {
    EXPECT_EQ(offers_at(PORT_RAGUSA), 3);
    EXPECT_EQ(offers_at(99), 0);
    EXPECT_EQ(nth_offer(PORT_ZADAR, 2), 11);
    EXPECT_EQ(nth_offer(PORT_ZADAR, 3), -1);
    EXPECT_EQ(nth_offer(PORT_ALEXANDRIA, 2), 23);
}

TEST_F(ContractsTest, AcceptingTakesHoldSpaceWithoutMoney) {
    game_state.cargo_used = 35; // 35 + 10 fills the COG's 45 exactly
    ASSERT_EQ(accept_contract(first_offer()), 1);
    const GameState& g = game_state;
    EXPECT_EQ(g.contract_active, 1);
    EXPECT_EQ(g.contract_from, PORT_RAGUSA);
    EXPECT_EQ(g.contract_to, PORT_SPLIT);
    EXPECT_EQ(g.contract_cargo, 10);
    // Reward and deadline are stored with the contract at acceptance; 50 and 21 are the normal
    // figures of row 0.
    EXPECT_EQ(g.contract_reward, 50);
    EXPECT_EQ(g.contract_deadline, 21);
    EXPECT_EQ(g.contract_hours, 0);
    EXPECT_STREQ(g.contract_goods, "OLIVE OIL");
    EXPECT_EQ(g.cargo_used, 45);
    EXPECT_EQ(g.ducats, 1000);
    EXPECT_EQ(recorded_calls, std::vector<RecordedCall>{message_call(
                                  MSG_STANDARD, "CONTRACT ACCEPTED", "SAIL TO SPLIT")});
    EXPECT_EQ(log_lines(), std::vector<std::string>{TODAY + "ACCEPTED OLIVE OIL TO SPLIT"});
    // The ledger records money only, so accepting leaves a line in the log but none here.
    EXPECT_TRUE(ledger_lines().empty());
}

// On hard the crew works from morale 35 upwards, so 35 is just enough. The offer at index 1 also
// shows that the chosen row is used and not simply the first one.
TEST_F(ContractsTest, AcceptingAtTheLowestWorkingMorale) {
    game_state.difficulty = DIFFICULTY_HARD;
    game_state.morale = 35;
    ASSERT_EQ(accept_contract(nth_offer(PORT_RAGUSA, 1)), 1);
    EXPECT_EQ(game_state.contract_to, PORT_ATHENS);
    EXPECT_STREQ(game_state.contract_goods, "WINE");
}

// Each case breaks one condition, except "no ship", which also removes the crew to prove that the
// ship is checked before the crew. Morale 29 is one below the normal minimum of 30, and 36 + 10 =
// 46 is one above the hold's 45.
TEST_F(ContractsTest, RefusalsChangeNothing) {
    const struct {
        const char* name;
        void (*prepare)();
        const char* title;
        const char* line;
    } cases[] = {
        {"already active", [] { game_state.contract_active = 1; }, "CONTRACTS", "ALREADY ACTIVE"},
        {"no ship",
         [] {
             game_state.has_ship = 0;
             game_state.crew = 0;
         },
         "CONTRACTS", "YOU NEED A SHIP FIRST"},
        {"no crew", [] { game_state.crew = 0; }, "CONTRACTS", "YOU NEED A CREW FIRST"},
        {"low morale", [] { game_state.morale = 29; }, "CREW MORALE LOW", "THEY REFUSE WORK"},
        {"no offers in a damaged port", [] { game_state.port = 99; }, "CONTRACTS",
         "NO CONTRACT HERE"},
        {"one unit too many", [] { game_state.cargo_used = 36; }, "CONTRACTS",
         "NOT ENOUGH CARGO SPACE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The offer is looked up when the action runs, not when the case is built. In port 99 it
        // therefore comes out as -1, and accept_contract has to refuse that row.
        expect_refused(c.prepare, [] { return accept_contract(first_offer()); },
                       {message_call(MSG_STANDARD, c.title, c.line)});
    }
}

// The deadline is inclusive: 21 hours against a deadline of 21 still earns the reward. Standing
// starts at 50 and rises by 1 at the origin and by 3 at the destination.
TEST_F(ContractsTest, DeliveryOnTheDeadlineHourPays) {
    arrive_with_contract(21);
    complete_contract();
    expect_no_contract();
    EXPECT_EQ(game_state.ducats, 1050);
    // Only the contract's ten units are unloaded: 12 - 10 = 2.
    EXPECT_EQ(game_state.cargo_used, 2);
    EXPECT_EQ(game_state.standing[PORT_RAGUSA], 51);
    EXPECT_EQ(game_state.standing[PORT_SPLIT], 53);
    // The order counts as well as the content: the coin effect follows the message.
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(SUCCESS),
                                  message_call(MSG_SEA, "CONTRACT COMPLETE", "REWARD 50 DUCATS"),
                                  effect_call(COININ),
                              }));
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "+50 CONTRACT REWARD"});
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               TODAY + "CONTRACT COMPLETE +50 DUCATS",
                               TODAY + "STANDING +1 AT RAGUSA",
                               TODAY + "STANDING +3 AT SPLIT",
                           }));
}

// Delivery does not use up an offer. Back in RAGUSA row 0 is still first and can be accepted,
// which also needs the active flag and the hold space to have been released.
TEST_F(ContractsTest, TheSameOfferCanBeTakenAgainAfterDelivery) {
    ASSERT_EQ(accept_contract(first_offer()), 1);
    game_state.port = PORT_SPLIT;
    complete_contract();
    game_state.port = PORT_RAGUSA;
    EXPECT_EQ(first_offer(), 0);
    EXPECT_EQ(accept_contract(first_offer()), 1);
}

// The penalty is a quarter of the reward, rounded down and at least 5; hard then takes 150 %.
// Reward 48 gives 12, reward 8 gives 2 and is raised to 5, and reward 50 on hard gives 12 and then
// 18. If the purse holds less, it is emptied and the rest is dropped. With nothing to pay there is
// neither a coin effect nor a ledger line.
TEST_F(ContractsTest, LateDeliveryChargesWhatThePurseHolds) {
    const struct {
        const char* name;
        Difficulty difficulty;
        int16_t reward;
        int16_t ducats;
        int16_t ducats_after;
        std::vector<RecordedCall> calls;
        std::vector<std::string> ledger;
        const char* log;
    } cases[] = {
        {"reward 20: a quarter is 5",
         DIFFICULTY_NORMAL,
         20,
         100,
         95,
         {effect_call(COINOUT), message_call(MSG_SEA, "LATE FEE PAID", "PENALTY 5 DUCATS")},
         {TODAY + "-5 LATE PENALTY"},
         "LATE PENALTY -5 DUCATS"},
        {"reward 8: raised to 5",
         DIFFICULTY_NORMAL,
         8,
         5,
         0,
         {effect_call(COINOUT), message_call(MSG_SEA, "LATE FEE PAID", "PENALTY 5 DUCATS")},
         {TODAY + "-5 LATE PENALTY"},
         "LATE PENALTY -5 DUCATS"},
        {"three ducats of twelve",
         DIFFICULTY_NORMAL,
         48,
         3,
         0,
         {effect_call(COINOUT), message_call(MSG_SEA, "PENALTY UNPAID", "PAID ONLY 3")},
         {TODAY + "-3 PARTIAL PENALTY"},
         "PARTIAL PENALTY -3 DUCATS"},
        {"empty purse",
         DIFFICULTY_NORMAL,
         48,
         0,
         0,
         {message_call(MSG_SEA, "NO DUCATS TO PAY", "PENALTY UNPAID")},
         {},
         "PENALTY UNPAID"},
        {"hard: 12 at 150 %",
         DIFFICULTY_HARD,
         50,
         100,
         82,
         {effect_call(COINOUT), message_call(MSG_SEA, "LATE FEE PAID", "PENALTY 18 DUCATS")},
         {TODAY + "-18 LATE PENALTY"},
         "LATE PENALTY -18 DUCATS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case clears the previous case's calls, log and ledger, which are
        // compared as whole lists below.
        SetUp();
        game_state.difficulty = c.difficulty;
        game_state.ducats = c.ducats;
        // One hour past the deadline of 21.
        arrive_with_contract(22, c.reward);
        complete_contract();
        expect_no_contract();
        EXPECT_EQ(game_state.ducats, c.ducats_after);
        EXPECT_EQ(game_state.cargo_used, 2);
        // The failure effect and message come first in each case; the penalty's own calls follow
        // them.
        std::vector<RecordedCall> calls{
            effect_call(FAIL), message_call(MSG_SEA, "CONTRACT FAILED", "DELIVERY TOO LATE")};
        calls.insert(calls.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(recorded_calls, calls);
        EXPECT_EQ(ledger_lines(), c.ledger);
        // Hard also deepens the loss of standing, from -1 to -2 at the origin and from -4 to -6 at
        // the destination.
        const bool hard = c.difficulty == DIFFICULTY_HARD;
        EXPECT_EQ(log_lines(),
                  (std::vector<std::string>{
                      TODAY + "CONTRACT FAILED LATE",
                      TODAY + (hard ? "STANDING -2 AT RAGUSA" : "STANDING -1 AT RAGUSA"),
                      TODAY + (hard ? "STANDING -6 AT SPLIT" : "STANDING -4 AT SPLIT"),
                      TODAY + c.log,
                  }));
    }
}

// Only the destination port settles a contract. At 40 hours it is long overdue, yet neither the
// origin nor a third port charges a penalty.
TEST_F(ContractsTest, ArrivingElsewhereLeavesTheContract) {
    for (PortId port : {PORT_RAGUSA, PORT_VENICE}) {
        arrive_with_contract(40);
        game_state.port = port;
        // Taken after the port is changed, so that the comparison covers complete_contract alone.
        snapshot();
        complete_contract();
        expect_unchanged();
        EXPECT_TRUE(recorded_calls.empty());
    }
}

// With 4 units aboard and 10 to unload, the count stops at 0.
TEST_F(ContractsTest, UnloadingNeverLeavesNegativeCargo) {
    arrive_with_contract(1);
    game_state.cargo_used = 4;
    complete_contract();
    EXPECT_EQ(game_state.cargo_used, 0);
}

// 32700 + 300 = 33000 does not fit in 16 bits, so the purse stops at 32767. The ledger still books
// the full 300.
TEST_F(ContractsTest, RewardIntoAFullPurseSaturates) {
    arrive_with_contract(1, 300);
    game_state.ducats = 32700;
    complete_contract();
    EXPECT_EQ(game_state.ducats, 32767);
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "+300 CONTRACT REWARD"});
}

// One hour is within the deadline, so this takes the reward path with a negative amount. 100 - 300
// stops at 0, and no ledger line is written.
TEST_F(ContractsTest, DamagedNegativeRewardNeverLeavesDebt) {
    arrive_with_contract(1, -300);
    game_state.ducats = 100;
    complete_contract();
    EXPECT_EQ(game_state.ducats, 0);
    EXPECT_TRUE(ledger_lines().empty());
}

// Arrival is decided by comparing the two port numbers, so 99 matches 99 and the reward is paid.
// Standing is then skipped for both ports, because -7 and 99 lie outside the standing table.
TEST_F(ContractsTest, DamagedDestinationIsDeliveredWithoutStandingChanges) {
    arrive_with_contract(1);
    game_state.contract_from = -7;
    game_state.contract_to = 99;
    game_state.port = 99;
    complete_contract();
    expect_no_contract();
    EXPECT_EQ(game_state.ducats, 1050);
    for (PortId port = 0; port < PORT_COUNT; ++port) {
        EXPECT_EQ(game_state.standing[port], 50);
    }
    EXPECT_EQ(log_lines(), std::vector<std::string>{TODAY + "CONTRACT COMPLETE +50 DUCATS"});
}

// Without an active contract the counter stays at 0. At INT16_MAX it stays put, since wrapping to
// a negative number would make an overdue contract look early.
TEST_F(ContractsTest, HoursCountOnlyWhileActiveAndNeverWrap) {
    tick_contract_hours();
    EXPECT_EQ(game_state.contract_hours, 0);
    arrive_with_contract(5);
    tick_contract_hours();
    EXPECT_EQ(game_state.contract_hours, 6);
    game_state.contract_hours = INT16_MAX;
    tick_contract_hours();
    EXPECT_EQ(game_state.contract_hours, INT16_MAX);
}

// clear_contract resets the contract but does not give back its hold space; unloading is up to the
// caller, as complete_contract does. The counter goes up by one for each clear, which lets a
// caller notice it.
TEST_F(ContractsTest, ClearingLeavesTheCargoCount) {
    arrive_with_contract(3);
    const uint32_t clears = contract_clears(); // the board shows the first offer again
    clear_contract();
    expect_no_contract();
    EXPECT_EQ(contract_clears(), clears + 1);
    EXPECT_EQ(game_state.cargo_used, 12);
}

} // namespace
