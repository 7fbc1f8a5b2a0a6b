/*
 * Tests what the crew costs, eats and suffers: wages, provisions, fatigue, desertion, hiring and
 * rest. daily_upkeep is the centre: it pays wages, takes food and water, adjusts morale and
 * fatigue and may lose a sailor. It leaves its troubles in wages_unpaid, supply_shortage and
 * deserters, which report_crew_troubles later turns into messages. Some tests call the upkeep
 * directly, others reach it through advance_hours or rest_crew, where crossing midnight triggers
 * it. Calls made directly add to the trouble fields already present, while an advance of the clock
 * starts them afresh.
 */
#include "crew.h"

#include "clock.h"
#include "hours.h"
#include "rules_fixture.h"
#include "standing.h"
#include "world.h"

namespace {

class CrewTest : public RulesTest {
  protected:
    // A COG in RAGUSA with ten sailors at morale 50, nothing aboard.
    void SetUp() override {
        RulesTest::SetUp();
        // Ten sailors need 2 food and 2 water a day and cost 20 ducats on normal, the figures most
        // tests below build on.
        give_ship(1, 10);
        game_state.morale = 50;
    }

    static void load_provisions(int16_t food, int16_t water) {
        game_state.hold[GOOD_FOOD] = food;
        game_state.hold[GOOD_WATER] = water;
        // The total has to match the two hold entries, because the upkeep takes what is eaten from
        // both.
        game_state.cargo_used = static_cast<int16_t>(food + water);
    }
};

// The need is rounded up: 6 sailors eat as much as 10. It applies to food and to water separately,
// and a negative crew needs nothing.
TEST_F(CrewTest, SupplyNeedIsOneUnitPerFiveSailors) {
    const int16_t cases[][2] = {{-3, 0}, {0, 0}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {24, 5}};
    for (const auto& c : cases) {
        game_state.crew = c[0];
        EXPECT_EQ(daily_supply_need(), c[1]) << "crew " << c[0];
    }
}

// The normal column is the base. The wage bill of 20 becomes 16 on easy (80 %) and 25 on hard (125
// %), and hiring and rest move in the same direction.
TEST_F(CrewTest, CostsByDifficulty) {
    const struct {
        int16_t wage_bill;
        int16_t hire;
        int16_t rest;
    } expected[3] = {{16, 9, 27}, {20, 10, 30}, {25, 12, 38}};
    for (Difficulty d = 0; d < 3; ++d) {
        game_state.difficulty = d;
        EXPECT_EQ(daily_wage_bill(), expected[d].wage_bill) << "difficulty " << d;
        EXPECT_EQ(hire_cost(), expected[d].hire) << "difficulty " << d;
        EXPECT_EQ(rest_cost(), expected[d].rest) << "difficulty " << d;
    }
}

// Sickness in the port raises the normal price of 30 by half, to 45.
TEST_F(CrewTest, RestCostRisesInSicknessAndNeverFallsBelowFive) {
    start_event(PORT_RAGUSA, EVENT_SICKNESS_IN_PORT);
    EXPECT_EQ(rest_cost(), 45);
    // Ends the sickness, so that the floor below is tested without its surcharge.
    start_event(PORT_RAGUSA, EVENT_NONE, 0);
    game_state.crew = 0;
    EXPECT_EQ(daily_wage_bill(), 0);
    for (Difficulty d = 0; d < 3; ++d) {
        game_state.difficulty = d;
        EXPECT_GE(rest_cost(), 5);
    }
    // With no crew the normal price lands exactly on the floor of 5.
    game_state.difficulty = DIFFICULTY_NORMAL;
    EXPECT_EQ(rest_cost(), 5);
}

// 20000 * 30000 is far beyond 16 bits, so the bill is capped at 32000. The rest price, which grows
// with the crew, meets the same cap.
TEST_F(CrewTest, DamagedNumbersDoNotWrapTheCosts) {
    game_state.crew = 20000;
    game_state.wage = 30000;
    EXPECT_EQ(daily_wage_bill(), 32000);
    EXPECT_EQ(rest_cost(), 32000);
}

// The minimum morale is 25 on easy, 30 on normal and 35 on hard, and the minimum itself is enough.
// Without sailors the answer is 0 even at morale 90.
TEST_F(CrewTest, CrewWorksFromTheMinimumMorale) {
    const struct {
        Difficulty difficulty;
        int16_t crew;
        int16_t morale;
        int16_t works;
    } cases[] = {
        {DIFFICULTY_EASY, 1, 25, 1},   {DIFFICULTY_EASY, 1, 24, 0}, {DIFFICULTY_NORMAL, 3, 30, 1},
        {DIFFICULTY_NORMAL, 3, 29, 0}, {DIFFICULTY_HARD, 3, 35, 1}, {DIFFICULTY_HARD, 3, 34, 0},
        {DIFFICULTY_NORMAL, 0, 90, 0},
    };
    for (const auto& c : cases) {
        game_state.difficulty = c.difficulty;
        game_state.crew = c.crew;
        game_state.morale = c.morale;
        EXPECT_EQ(crew_will_work(), c.works)
            << "difficulty " << c.difficulty << " crew " << c.crew << " morale " << c.morale;
    }
}

// A purse that equals the bill counts as paid in full: 20 - 20 = 0, no wages_unpaid, and morale
// rises by 1. The two food units are just enough, so there is no shortage either. A day's upkeep
// also takes 5 off fatigue, here 12 to 7.
TEST_F(CrewTest, UpkeepWithExactlyTheWageBill) {
    game_state.ducats = 20;
    game_state.fatigue = 12;
    load_provisions(2, 3);
    daily_upkeep();
    const GameState& g = game_state;
    EXPECT_EQ(g.ducats, 0);
    EXPECT_EQ(g.morale, 51);
    EXPECT_EQ(g.hold[GOOD_FOOD], 0);
    EXPECT_EQ(g.hold[GOOD_WATER], 1);
    EXPECT_EQ(g.cargo_used, 1);
    EXPECT_EQ(g.fatigue, 7);
    EXPECT_EQ(g.wages_unpaid, 0);
    EXPECT_EQ(g.supply_shortage, 0);
    EXPECT_EQ(g.deserters, 0);
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "-20 CREW WAGES"});
    EXPECT_TRUE(recorded_calls.empty());
}

// Being a single ducat short counts as unpaid: the crew takes what is there and morale falls by
// the full amount, 15 on normal, 12 on easy and 19 on hard. Thus 19 ducats against a bill of 20
// cost as much morale as an empty purse. Only an actual payment gets a ledger line.
TEST_F(CrewTest, UnpaidWages) {
    const struct {
        Difficulty difficulty;
        int16_t ducats;
        int16_t morale_after;
        std::vector<std::string> ledger;
    } cases[] = {
        {DIFFICULTY_NORMAL, 0, 35, {}},
        {DIFFICULTY_NORMAL, 19, 35, {TODAY + "-19 PARTIAL WAGES"}},
        {DIFFICULTY_EASY, 15, 38, {TODAY + "-15 PARTIAL WAGES"}},
        {DIFFICULTY_HARD, 24, 31, {TODAY + "-24 PARTIAL WAGES"}},
    };
    for (const auto& c : cases) {
        SetUp();
        game_state.difficulty = c.difficulty;
        game_state.ducats = c.ducats;
        // Enough of both provisions, so that the morale change comes from the wages alone.
        load_provisions(5, 5);
        daily_upkeep();
        EXPECT_EQ(game_state.ducats, 0);
        EXPECT_EQ(game_state.morale, c.morale_after) << "ducats " << c.ducats;
        EXPECT_EQ(game_state.wages_unpaid, 1);
        EXPECT_EQ(ledger_lines(), c.ledger);
    }
}

// One food unit against a need of 2 is eaten and still counts as a shortage. On normal, missing
// food costs 10 morale and missing water 15, so the first part ends at 50 - 15 - 10 = 25.
// supply_shortage is 1 for food, 2 for water and 3 for both.
TEST_F(CrewTest, ShortProvisionsAreEatenUpAndCostMorale) {
    game_state.ducats = 0; // morale 50 - 15 for the wages
    load_provisions(1, 7);
    daily_upkeep();
    EXPECT_EQ(game_state.hold[GOOD_FOOD], 0);
    EXPECT_EQ(game_state.hold[GOOD_WATER], 5);
    EXPECT_EQ(game_state.cargo_used, 5);
    EXPECT_EQ(game_state.morale, 25);
    EXPECT_EQ(game_state.supply_shortage, 1);

    SetUp();
    game_state.difficulty = DIFFICULTY_HARD; // losses 13 and 19; wages paid +1
    game_state.morale = 80;
    load_provisions(0, 0);
    daily_upkeep();
    // Hard turns the losses of 10 and 15 into 12.5 and 18.75, rounded to 13 and 19; the result is
    // 49.
    EXPECT_EQ(game_state.morale, 80 + 1 - 13 - 19);
    EXPECT_EQ(game_state.supply_shortage, 3);
    EXPECT_EQ(game_state.cargo_used, 0);
}

// The field carries over from day to day. Food on one day and water on the next combine to 3, and
// a day without shortage leaves the old value. Once it is 3, however, a later day with a single
// shortage replaces it: food, water, water gives 1, 3, 2.
TEST_F(CrewTest, ShortageDaysCombine) {
    enum Short { NONE, FOOD, WATER, BOTH };
    const struct {
        std::vector<Short> days;
        std::vector<int16_t> after;
    } cases[] = {
        {{FOOD, WATER}, {1, 3}},           {{WATER, FOOD}, {2, 3}}, {{BOTH, FOOD}, {3, 1}},
        {{BOTH, WATER}, {3, 2}},           {{BOTH, BOTH}, {3, 3}},  {{FOOD, NONE, FOOD}, {1, 1, 1}},
        {{FOOD, WATER, WATER}, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        SetUp();
        game_state.morale = 100;
        for (size_t day = 0; day < c.days.size(); ++day) {
            const Short kind = c.days[day];
            // Five units cover the need of 2; zero makes the shortage.
            load_provisions(kind == FOOD || kind == BOTH ? 0 : 5,
                            kind == WATER || kind == BOTH ? 0 : 5);
            // Reset each day, so that repeated shortages do not lead to desertions, which would
            // change the crew and its needs.
            game_state.morale = 100;
            daily_upkeep();
            EXPECT_EQ(game_state.supply_shortage, c.after[day]) << "day " << day;
        }
    }
}

// A negative entry is treated as empty: it is set to 0 and leaves cargo_used alone. Only the two
// water units come off the total, 4 - 2 = 2.
TEST_F(CrewTest, NegativeProvisionEntryGivesNothing) {
    game_state.hold[GOOD_FOOD] = -5;
    game_state.hold[GOOD_WATER] = 4;
    game_state.cargo_used = 4;
    daily_upkeep();
    EXPECT_EQ(game_state.hold[GOOD_FOOD], 0);
    EXPECT_EQ(game_state.hold[GOOD_WATER], 2);
    EXPECT_EQ(game_state.cargo_used, 2);
    EXPECT_EQ(game_state.supply_shortage, 1);
}

// When a sailor leaves, the others gain 10 morale: 13 + 1 - 0 = 14 is below 15, one goes, and 14 +
// 10 = 24.
TEST_F(CrewTest, OneSailorDesertsBelowTheDesertionMorale) {
    // Paid wages add 1 before the check: 14 reaches 15 and stays; 13 reaches only 14.
    const int16_t cases[][4] = {
        // morale, crew after, deserters, morale after
        {14, 10, 0, 15},
        {13, 9, 1, 24},
    };
    for (const auto& c : cases) {
        SetUp();
        game_state.morale = c[0];
        load_provisions(5, 5);
        daily_upkeep();
        EXPECT_EQ(game_state.crew, c[1]) << "morale " << c[0];
        EXPECT_EQ(game_state.deserters, c[2]) << "morale " << c[0];
        EXPECT_EQ(game_state.morale, c[3]) << "morale " << c[0];
    }
}

// Morale 5 + 1 = 6 is below 15, so the only sailor leaves. With nobody left, morale and fatigue
// drop to 0 and do not get the usual gain after a desertion.
TEST_F(CrewTest, TheLastSailorLeavingEmptiesTheGauges) {
    game_state.crew = 1;
    game_state.morale = 5;
    game_state.fatigue = 60;
    load_provisions(5, 5);
    daily_upkeep();
    EXPECT_EQ(game_state.crew, 0);
    EXPECT_EQ(game_state.morale, 0);
    EXPECT_EQ(game_state.fatigue, 0);
    EXPECT_EQ(game_state.deserters, 1);

    // Without a crew the upkeep does nothing at all; even the count of deserters stays at 1.
    snapshot();
    daily_upkeep();
    expect_unchanged();
}

// advance_hours clears the trouble fields once at its start and not at each midnight, so both
// desertions are counted. From 23:00 the midnights come after 1 and 25 hours. Unpaid wages and
// missing provisions cost 40 morale a day, which takes the crew below 15 both times.
TEST_F(CrewTest, DesertionsAddUpAcrossDaysOfOneVoyage) {
    game_state.hour = 23;
    game_state.ducats = 0;
    game_state.morale = 30;
    advance_hours(48); // two midnights, wages unpaid and no provisions on both
    EXPECT_EQ(game_state.deserters, 2);
    EXPECT_EQ(game_state.crew, 8);
    EXPECT_EQ(game_state.supply_shortage, 3);
    EXPECT_EQ(game_state.wages_unpaid, 1);
    EXPECT_EQ(game_state.day, 14);
}

// An hour at sea adds 2 fatigue on normal; ten hours add 16 on easy and 25 on hard. Fatigue stops
// at 100. If it ends above 70, morale falls by 1 for the whole call, not for each hour: 50 + 20 =
// 70 costs nothing, 51 + 20 = 71 costs one. INT16_MAX hours must reach the cap without
// overflowing, and without a crew nothing changes.
TEST_F(CrewTest, SeaFatigue) {
    const struct {
        Difficulty difficulty;
        int16_t crew;
        int16_t fatigue;
        int16_t hours;
        int16_t fatigue_after;
        int16_t morale_after;
    } cases[] = {
        {DIFFICULTY_EASY, 10, 0, 10, 16, 50},    {DIFFICULTY_NORMAL, 10, 0, 10, 20, 50},
        {DIFFICULTY_HARD, 10, 0, 10, 25, 50},    {DIFFICULTY_NORMAL, 10, 50, 10, 70, 50},
        {DIFFICULTY_NORMAL, 10, 51, 10, 71, 49}, {DIFFICULTY_HARD, 10, 95, 10, 100, 49},
        {DIFFICULTY_NORMAL, 0, 0, 10, 0, 50},    {DIFFICULTY_NORMAL, 10, 0, INT16_MAX, 100, 49},
    };
    for (const auto& c : cases) {
        game_state.difficulty = c.difficulty;
        game_state.crew = c.crew;
        game_state.fatigue = c.fatigue;
        game_state.morale = 50;
        sea_fatigue(c.hours);
        EXPECT_EQ(game_state.fatigue, c.fatigue_after)
            << "difficulty " << c.difficulty << " fatigue " << c.fatigue;
        EXPECT_EQ(game_state.morale, c.morale_after)
            << "difficulty " << c.difficulty << " fatigue " << c.fatigue;
    }
}

// A new sailor lifts morale to at least 75, so 40 becomes 75.
TEST_F(CrewTest, HiringASailor) {
    game_state.morale = 40;
    ASSERT_EQ(hire_sailor(), 1);
    EXPECT_EQ(game_state.crew, 11);
    EXPECT_EQ(game_state.morale, 75);
    EXPECT_EQ(game_state.ducats, 990);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COINOUT),
                                  message_call(MSG_STANDARD, "SAILOR HIRED", "CREW: 11/12"),
                              }));
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "-10 HIRED SAILOR"});

    // Morale already above 75 is left as it is. This hire also takes the last free place, the
    // twelfth.
    game_state.morale = 90;
    ASSERT_EQ(hire_sailor(), 1);
    EXPECT_EQ(game_state.morale, 90);
}

// Two cases break two conditions at once to fix the order of the checks: the ship comes before the
// crew limit, and the crew limit before the money. The money cases are one ducat below the normal
// prices of 10 and 30.
TEST_F(CrewTest, TavernRefusalsChangeNothing) {
    const struct {
        const char* name;
        void (*prepare)();
        int16_t (*action)();
        const char* line;
    } cases[] = {
        {"hire without ship before a full crew",
         [] {
             game_state.has_ship = 0;
             game_state.crew_capacity = 0;
         },
         hire_sailor, "YOU NEED A SHIP FIRST"},
        {"full crew without money",
         [] {
             game_state.crew = 12;
             game_state.ducats = 0;
         },
         hire_sailor, "CREW IS FULL"},
        {"hire one ducat short", [] { game_state.ducats = 9; }, hire_sailor, "NOT ENOUGH DUCATS"},
        {"rest without ship", [] { game_state.has_ship = 0; }, rest_crew, "YOU NEED A SHIP FIRST"},
        {"rest without crew", [] { game_state.crew = 0; }, rest_crew, "YOU NEED A CREW FIRST"},
        {"rest one ducat short", [] { game_state.ducats = 29; }, rest_crew, "NOT ENOUGH DUCATS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_refused(c.prepare, c.action, {message_call(MSG_STANDARD, "TAVERN", c.line)});
    }
}

// Rest gives 15 morale and takes 25 fatigue, then lets 8 hours pass on the clock. From 8:00 that
// ends at 16:00, so no midnight and no upkeep intervene.
TEST_F(CrewTest, RestingWithinTheDay) {
    game_state.fatigue = 40;
    game_state.wages_unpaid = 1; // left from earlier; the rest's hours clear it
    ASSERT_EQ(rest_crew(), 1);
    EXPECT_EQ(game_state.ducats, 970);
    EXPECT_EQ(game_state.hour, 16);
    EXPECT_EQ(game_state.morale, 65);
    EXPECT_EQ(game_state.fatigue, 15);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COINOUT),
                                  message_call(MSG_STANDARD, "CREW RESTED", "8 HOURS PASSED"),
                                  message_call(MSG_STANDARD, "CREW STATUS", "MORALE:65 FATIGUE:15"),
                              }));
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "-30 CREW REST"});
}

// The order matters here: the price is paid first, then the crew recovers, and only then do the
// hours run. The midnight upkeep therefore finds an empty purse, and its losses come off the
// improved morale.
TEST_F(CrewTest, RestingAcrossMidnightRunsTheUpkeepOnTheRestedCrew) {
    game_state.hour = 20;
    game_state.ducats = 30; // the rest takes it all, nothing left for wages
    game_state.fatigue = 40;
    ASSERT_EQ(rest_crew(), 1);
    // 50 + 15 rested, then -15 wages, -10 food, -15 water; fatigue 40 - 25 - 5.
    EXPECT_EQ(game_state.morale, 25);
    EXPECT_EQ(game_state.fatigue, 10);
    EXPECT_EQ(game_state.day, 13);
    EXPECT_EQ(game_state.hour, 4);
    // The status message shows the values after the upkeep, and the troubles are reported last, in
    // the port's message style.
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COINOUT),
                                  message_call(MSG_STANDARD, "CREW RESTED", "8 HOURS PASSED"),
                                  message_call(MSG_STANDARD, "CREW STATUS", "MORALE:25 FATIGUE:10"),
                                  message_call(MSG_PORT, "WAGES UNPAID", "MORALE FALLS"),
                                  message_call(MSG_PORT, "NO SUPPLIES", "MORALE FALLS"),
                              }));
    // The price is booked before the clock moves, so its line carries the old date. Wages get no
    // line because nothing was paid.
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "-30 CREW REST"});
}

// The order is wages, supplies, desertion. Two deserters still give one message, which shows the
// present crew. An unknown shortage value such as 7 and a negative count of deserters give no
// message.
TEST_F(CrewTest, TroubleReportsInOrder) {
    const struct {
        int16_t wages_unpaid;
        int16_t shortage;
        int16_t deserters;
        std::vector<RecordedCall> calls;
    } cases[] = {
        {0, 0, 0, {}},
        {1,
         3,
         2,
         {message_call(MSG_SEA, "WAGES UNPAID", "MORALE FALLS"),
          message_call(MSG_SEA, "NO SUPPLIES", "MORALE FALLS"),
          message_call(MSG_SEA, "SAILOR DESERTED", "CREW LEFT: 10")}},
        {0, 1, 0, {message_call(MSG_SEA, "NO FOOD", "MORALE FALLS")}},
        {0, 2, 0, {message_call(MSG_SEA, "NO WATER", "MORALE FALLS")}},
        {0, 7, -1, {}},
    };
    for (const auto& c : cases) {
        clear_recorded_calls();
        game_state.wages_unpaid = c.wages_unpaid;
        game_state.supply_shortage = c.shortage;
        game_state.deserters = c.deserters;
        // Reporting only reads the fields, so they must be the same afterwards.
        snapshot();
        report_crew_troubles(MSG_SEA);
        expect_unchanged();
        EXPECT_EQ(recorded_calls, c.calls);
    }
}

} // namespace
