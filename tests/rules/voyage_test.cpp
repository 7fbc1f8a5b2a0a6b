/*
 * Checks a voyage from the departure checks to arrival or shipwreck. sail_to_port either refuses,
 * or warns about a critical hull, announces the departure, rolls for a storm and ends in the
 * destination port, where crew matters, contracts and port events are reported. The tests compare
 * the exact sequence of recorded effects and messages, along with the log, the ledger and
 * game_state. They depend on the order of random draws: a storm roll, two damage rolls if it hits,
 * then the arrival port's event roll. A change to that order breaks the seeds chosen here.
 */
#include "voyage.h"

#include <cstring>

#include "clock.h"
#include "rules_fixture.h"
#include "standing.h"
#include "world.h"

namespace {

class VoyageTest : public RulesTest {
  protected:
    // A SMALL BOAT in RAGUSA with five sailors; RAGUSA to SPLIT takes it 3 hours.
    void SetUp() override {
        // The base fixture must run first, since the ship and supplies are added to the state it
        // prepares. cargo_used is kept equal to the units in the hold, 5 + 5 = 10.
        RulesTest::SetUp();
        give_ship(0, 5);
        game_state.hold[GOOD_FOOD] = 5;
        game_state.hold[GOOD_WATER] = 5;
        game_state.cargo_used = 10;
    }

    // Consumes one draw and tells whether it came out as wanted. The roll for a port event has the
    // same form and is also 20 on NORMAL, so the helper serves for both.
    static bool storm_roll(int16_t chance, bool storm) {
        return (next_random() % 100 < chance) == storm;
    }

    // The next draws give a storm (chance 20) with these raw damage rolls.
    static void seed_storm(int16_t hull_roll, int16_t sail_roll, bool event_after = false) {
        // The && chain fixes the draw order: storm, hull, sails, then the event roll on arrival.
        // Seeds that miss one condition are rejected at once. The search leaves the generator at
        // the start of the accepted sequence, so the voyage can follow directly.
        seed_so_that([=] {
            return storm_roll(20, true) && random_range(5, 20) == hull_roll &&
                   random_range(5, 15) == sail_roll && storm_roll(20, event_after);
        });
    }

    static void seed_calm_voyage() {
        // Two draws are enough here, because without a storm no damage is rolled: the first is the
        // storm roll, the second the event roll in the arrival port.
        seed_so_that([] { return storm_roll(20, false) && storm_roll(20, false); });
    }

    static std::vector<RecordedCall> departure_calls() {
        return {effect_call(SAIL), message_call(MSG_SEA, "SAILING TO SPLIT", "THE VOYAGE BEGINS")};
    }

    static std::vector<RecordedCall> arrival_calls() {
        return {effect_call(ARRIVE), message_call(MSG_SEA, "ARRIVED AT SPLIT", "SAFE IN PORT")};
    }

    static std::vector<RecordedCall> concat(std::vector<std::vector<RecordedCall>> parts) {
        std::vector<RecordedCall> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
};

TEST_F(VoyageTest, CalmVoyage) {
    seed_calm_voyage();
    ASSERT_EQ(sail_to_port(PORT_SPLIT), 1);
    const GameState& g = game_state;
    EXPECT_EQ(g.port, PORT_SPLIT);
    // The voyage starts at hour 8 and takes 3 hours, which also cost the crew 6 fatigue.
    EXPECT_EQ(g.hour, 11);
    EXPECT_EQ(g.fatigue, 6);
    EXPECT_EQ(g.hull, 100);
    EXPECT_EQ(recorded_calls, concat({departure_calls(), arrival_calls()}));
    EXPECT_EQ(log_lines(), (std::vector<std::string>{TODAY + "LEFT RAGUSA FOR SPLIT",
                                                     TODAY + "ARRIVED AT SPLIT"}));
}

TEST_F(VoyageTest, ANewEventInTheArrivalPortIsAnnounced) {
    PortEventType type = 0;
    int16_t hours = 0;
    // The lambda notes the type and length it drew, so the expected texts can be built from them.
    // Both are written only for the sequence that is accepted, since the early return rejects the
    // others before that point.
    seed_so_that([&] {
        if (!storm_roll(20, false) || !storm_roll(20, true)) {
            return false;
        }
        type = static_cast<PortEventType>(next_random() % 8 + 1);
        hours = random_range(24, 48);
        return true;
    });
    ASSERT_EQ(sail_to_port(PORT_SPLIT), 1);
    // The announced length is the full one drawn. The event starts after the hours of the voyage
    // have passed, so they are not taken off it.
    const std::string lasts = "LASTS " + std::to_string(hours) + " HOURS";
    EXPECT_EQ(recorded_calls,
              concat({departure_calls(),
                      arrival_calls(),
                      {effect_call(EVENT),
                       message_call(MSG_SEA, event_name(type), event_effect_text(type)),
                       message_call(MSG_SEA, "PORT NEWS", lasts.c_str())}}));
    EXPECT_EQ(log_lines().back(), TODAY + "SPLIT: " + event_name(type));
}

TEST_F(VoyageTest, AnEventAlreadyRunningIsNotAnnouncedAgain) {
    start_event(PORT_SPLIT, EVENT_GOOD_MARKET, 30);
    // Only the storm roll needs fixing: a port with a running event makes no draw for a new one.
    seed_so_that([] { return storm_roll(20, false); });
    ASSERT_EQ(sail_to_port(PORT_SPLIT), 1);
    EXPECT_EQ(recorded_calls, concat({departure_calls(), arrival_calls()}));
    // The 3 hours at sea count against events in other ports as well, 30 - 3 = 27.
    EXPECT_EQ(game_state.port_event_hours[PORT_SPLIT], 27);
}

TEST_F(VoyageTest, ArrivalReportsTheCrewThenDeliversTheContract) {
    seed_calm_voyage();
    // 22 + 3 hours ends at 1 o'clock on the next day, so one daily settlement falls within the
    // voyage. Its wages are dated 13.05, and the empty hold makes it report missing supplies.
    game_state.hour = 22; // the 3 hours cross midnight
    game_state.hold[GOOD_FOOD] = 0;
    game_state.hold[GOOD_WATER] = 0;
    game_state.cargo_used = 0;
    take_contract_to_split();
    ASSERT_EQ(sail_to_port(PORT_SPLIT), 1);
    EXPECT_EQ(game_state.contract_active, 0);
    EXPECT_EQ(game_state.cargo_used, 0);
    // Five sailors cost 10 ducats for the day, and the contract pays 50 on arrival.
    EXPECT_EQ(game_state.ducats, 1000 - 10 + 50);
    // The supply warning belongs to midnight at sea but is shown only after the arrival message,
    // and before the contract is settled.
    EXPECT_EQ(recorded_calls,
              concat({departure_calls(),
                      arrival_calls(),
                      {message_call(MSG_SEA, "NO SUPPLIES", "MORALE FALLS"), effect_call(SUCCESS),
                       message_call(MSG_SEA, "CONTRACT COMPLETE", "REWARD 50 DUCATS"),
                       effect_call(COININ)}}));
    EXPECT_EQ(ledger_lines(), (std::vector<std::string>{"13.05.1487 -10 CREW WAGES",
                                                        "13.05.1487 +50 CONTRACT REWARD"}));
}

TEST_F(VoyageTest, StormDamagesAndWearsTheCrew) {
    seed_storm(20, 15);
    ASSERT_EQ(sail_to_port(PORT_SPLIT), 1);
    const GameState& g = game_state;
    EXPECT_EQ(g.port, PORT_SPLIT);
    EXPECT_EQ(g.hull, 80);
    EXPECT_EQ(g.sails, 85);
    // The 6 from three hours of sailing and the 10 from the storm add up. Morale drops by 5, from
    // 75.
    EXPECT_EQ(g.fatigue, 6 + 10);
    EXPECT_EQ(g.morale, 70);
    EXPECT_EQ(recorded_calls,
              concat({departure_calls(),
                      {effect_call(STORM), message_call(MSG_SEA, "STORM AT SEA", "SHIP DAMAGED"),
                       message_call(MSG_SEA, "DAMAGE REPORT", "HULL -20  SAIL -15")},
                      arrival_calls()}));
    EXPECT_EQ(log_lines(), (std::vector<std::string>{TODAY + "LEFT RAGUSA FOR SPLIT",
                                                     TODAY + "STORM DAMAGE H-20 S-15",
                                                     TODAY + "ARRIVED AT SPLIT"}));
}

TEST_F(VoyageTest, StormDamageByDifficulty) {
    // Hull and sail damage fit a factor of 0.75 on EASY and 1.3 on HARD, rounded to the nearest
    // whole number with halves going up: a roll of 15 gives 11.25, so 11, and 19.5, so 20. Fatigue
    // follows the same pattern from 10. The HARD morale loss of 6 does not, as 5 * 1.3 = 6.5 would
    // round to 7.
    const struct {
        Difficulty difficulty;
        int16_t hull_roll;
        int16_t sail_roll;
        int16_t hull_damage;
        int16_t sail_damage;
        int16_t fatigue_gain;
        int16_t morale_loss;
    } cases[] = {
        {DIFFICULTY_EASY, 5, 5, 4, 4, 8, 4},      {DIFFICULTY_EASY, 20, 15, 15, 11, 8, 4},
        {DIFFICULTY_NORMAL, 5, 5, 5, 5, 10, 5},   {DIFFICULTY_HARD, 5, 5, 7, 7, 13, 6},
        {DIFFICULTY_HARD, 20, 15, 26, 20, 13, 6},
    };
    for (const auto& c : cases) {
        // Restores hull, sails and morale, which the previous case lowered, and also resets the
        // difficulty, so that is set afterwards.
        SetUp();
        game_state.difficulty = c.difficulty;
        game_state.fatigue = 50;
        // The chance depends on difficulty and must be read after it is set; with a fixed 20 the
        // seed could miss the storm on EASY. Only three draws are fixed, because roll_storm is
        // called directly and no arrival follows.
        const int16_t chance = storm_chance(PORT_RAGUSA);
        seed_so_that([&] {
            return storm_roll(chance, true) && random_range(5, 20) == c.hull_roll &&
                   random_range(5, 15) == c.sail_roll;
        });
        EXPECT_EQ(roll_storm(PORT_SPLIT), 0);
        EXPECT_EQ(game_state.hull, 100 - c.hull_damage) << "difficulty " << c.difficulty;
        EXPECT_EQ(game_state.sails, 100 - c.sail_damage) << "difficulty " << c.difficulty;
        EXPECT_EQ(game_state.fatigue, 50 + c.fatigue_gain) << "difficulty " << c.difficulty;
        EXPECT_EQ(game_state.morale, 75 - c.morale_loss) << "difficulty " << c.difficulty;
    }
}

TEST_F(VoyageTest, StormWithoutCrewSparesFatigueAndMorale) {
    // The ship still takes its damage, but with nobody aboard there is no one to tire or
    // discourage.
    game_state.crew = 0;
    game_state.fatigue = 40;
    game_state.morale = 60;
    seed_storm(10, 10);
    EXPECT_EQ(roll_storm(PORT_SPLIT), 0);
    EXPECT_EQ(game_state.hull, 90);
    EXPECT_EQ(game_state.fatigue, 40);
    EXPECT_EQ(game_state.morale, 60);
}

TEST_F(VoyageTest, NoShipNoStorm) {
    game_state.has_ship = 0;
    // The seed would bring a heavy storm, so unchanged state shows that the missing ship prevents
    // it, not a lucky draw.
    seed_storm(20, 15);
    snapshot();
    EXPECT_EQ(roll_storm(PORT_SPLIT), 0);
    expect_unchanged();
    EXPECT_TRUE(recorded_calls.empty());
}

TEST_F(VoyageTest, StormLeavingAWeakShipWarns) {
    // 30 is above the critical limit at departure, so no warning comes before sailing. The storm
    // brings hull and sails down to 20, and both warnings follow the damage report, hull first.
    game_state.hull = 30;
    game_state.sails = 30;
    seed_storm(10, 10);
    ASSERT_EQ(sail_to_port(PORT_SPLIT), 1);
    EXPECT_EQ(recorded_calls,
              concat({departure_calls(),
                      {effect_call(STORM), message_call(MSG_SEA, "STORM AT SEA", "SHIP DAMAGED"),
                       message_call(MSG_SEA, "DAMAGE REPORT", "HULL -10  SAIL -10"),
                       effect_call(WARN), message_call(MSG_SEA, "WARNING", "HULL CRITICAL"),
                       effect_call(WARN), message_call(MSG_SEA, "WARNING", "SAILS BADLY DAMAGED")},
                      arrival_calls()}));
}

TEST_F(VoyageTest, CriticalHullWarnsBeforeSailing) {
    // 20 is the highest hull value that counts as critical and 21 the first that does not. The
    // warning does not stop the voyage; both sail.
    for (int16_t hull : {20, 21}) {
        SetUp();
        game_state.hull = hull;
        seed_calm_voyage();
        ASSERT_EQ(sail_to_port(PORT_SPLIT), 1);
        std::vector<RecordedCall> expected;
        if (hull == 20) {
            expected = {effect_call(WARN), message_call(MSG_SEA, "WARNING", "HULL CRITICAL"),
                        message_call(MSG_SEA, "SAILING ANYWAY", "CAPTAIN'S RISK")};
        }
        EXPECT_EQ(recorded_calls, concat({expected, departure_calls(), arrival_calls()}))
            << "hull " << hull;
    }
}

TEST_F(VoyageTest, TheStormChanceIsTheDeparturePorts) {
    // A draw of 30 is a storm only under ROUGH SEAS (35 %) in the port being left.
    const auto seed_30 = [] { seed_so_that([] { return next_random() % 100 == 30; }); };
    // Rough seas at the destination must not matter: RAGUSA keeps its chance of 20, and a draw of
    // 30 is no storm.
    start_event(PORT_SPLIT, EVENT_ROUGH_SEAS);
    seed_30();
    EXPECT_EQ(roll_storm(PORT_SPLIT), 0);
    EXPECT_EQ(game_state.hull, 100);

    start_event(PORT_RAGUSA, EVENT_ROUGH_SEAS);
    // The first roll used up the 30, so the sequence has to be set again.
    seed_30();
    EXPECT_EQ(roll_storm(PORT_SPLIT), 0);
    // The damage rolls are not fixed by this seed, so the test can only ask for some loss.
    EXPECT_LT(game_state.hull, 100);
}

TEST_F(VoyageTest, ShipwreckWithContract) {
    // A hull of 5 and a hull roll of 5 leave exactly 0, which is enough to lose the ship.
    game_state.hull = 5;
    game_state.ducats = 77;
    game_state.wage = 3;
    game_state.hold[GOOD_SILK] = 2;
    game_state.cargo_used = 12;
    take_contract_to_split();
    seed_storm(5, 5);
    // A wreck still counts as a completed voyage: the call returns 1, the hours pass, and the
    // captain is in the destination port.
    ASSERT_EQ(sail_to_port(PORT_SPLIT), 1);

    const GameState& g = game_state;
    EXPECT_EQ(g.port, PORT_SPLIT);
    EXPECT_EQ(g.hour, 11);
    EXPECT_EQ(g.ducats, 77);
    EXPECT_EQ(g.wage, 3);
    EXPECT_EQ(g.has_ship, 0);
    EXPECT_EQ(g.ship_type, -1);
    // Everything tied to the ship, crew or contract goes back to 0, while ducats and the wage
    // setting survive. The ship type and contract destination use -1 for none, because 0 is a
    // valid value for both.
    for (int16_t field :
         {g.ship_speed, g.cargo_capacity, g.cargo_used, g.crew_capacity, g.hull, g.sails, g.crew,
          g.morale, g.fatigue, g.wages_unpaid, g.supply_shortage, g.deserters, g.contract_active}) {
        EXPECT_EQ(field, 0);
    }
    for (int16_t units : g.hold) {
        EXPECT_EQ(units, 0);
    }
    EXPECT_EQ(g.contract_to, -1);
    EXPECT_EQ(g.standing[PORT_RAGUSA], 48);
    EXPECT_EQ(g.standing[PORT_SPLIT], 45);

    // No arrival message appears after a wreck. The failed contract is reported between the loss
    // of the ship and the captain's rescue, and the crew message gives the number aboard before it
    // was cleared.
    EXPECT_EQ(
        recorded_calls,
        concat({{effect_call(WARN), message_call(MSG_SEA, "WARNING", "HULL CRITICAL"),
                 message_call(MSG_SEA, "SAILING ANYWAY", "CAPTAIN'S RISK")},
                departure_calls(),
                {effect_call(STORM), message_call(MSG_SEA, "STORM AT SEA", "SHIP DAMAGED"),
                 message_call(MSG_SEA, "DAMAGE REPORT", "HULL -5  SAIL -5"), effect_call(WRECK),
                 message_call(MSG_SEA, "SHIPWRECK!", "THE SHIP IS LOST"), effect_call(FAIL),
                 message_call(MSG_SEA, "CONTRACT FAILED", "CARGO LOST AT SEA"),
                 message_call(MSG_SEA, "CAPTAIN WASHED ASHORE", "AT SPLIT"),
                 message_call(MSG_SEA, "CREW MISSING", "CREW LOST: 5"),
                 message_call(MSG_SEA, "ALL CARGO LOST", "BUY ANOTHER SHIP")}}));
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               TODAY + "LEFT RAGUSA FOR SPLIT",
                               TODAY + "STORM DAMAGE H-5 S-5",
                               TODAY + "SHIPWRECK - SHIP LOST",
                               TODAY + "CONTRACT LOST AT SEA",
                               TODAY + "STANDING -2 AT RAGUSA",
                               TODAY + "STANDING -5 AT SPLIT",
                           }));
    EXPECT_TRUE(ledger_lines().empty());
}

TEST_F(VoyageTest, WreckWithoutCrewOrValidPort) {
    game_state.crew = 0;
    game_state.port = PORT_NAPLES;
    // 99 is no port to be washed ashore in, so the captain stays in NAPLES. Without crew or
    // contract, their messages are left out.
    wreck_ship(99);
    EXPECT_EQ(game_state.port, PORT_NAPLES);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(WRECK),
                                  message_call(MSG_SEA, "SHIPWRECK!", "THE SHIP IS LOST"),
                                  message_call(MSG_SEA, "CAPTAIN WASHED ASHORE", "AT NAPLES"),
                                  message_call(MSG_SEA, "ALL CARGO LOST", "BUY ANOTHER SHIP"),
                              }));
}

TEST_F(VoyageTest, WreckInADamagedPortNamesTheFirstPort) {
    game_state.port = 99;
    // With both the destination and the current port invalid, the text falls back to RAGUSA, but
    // the stored 99 is not repaired here.
    wreck_ship(-1);
    EXPECT_EQ(game_state.port, 99);
    // The third entry is read below, so a shorter list must end the test first.
    ASSERT_GE(recorded_calls.size(), 3u);
    EXPECT_EQ(recorded_calls[2], message_call(MSG_SEA, "CAPTAIN WASHED ASHORE", "AT RAGUSA"));
}

TEST_F(VoyageTest, SailingAtTheLowestWorkingMorale) {
    game_state.morale = 30;
    seed_calm_voyage();
    EXPECT_EQ(sail_to_port(PORT_SPLIT), 1);
}

// The cases also fix the order of the checks: the negative destination is refused silently even
// though the crew is missing too, so the range check comes before the crew check. Morale of 29 is
// too low on NORMAL, and 24 is still too low on EASY. A port can be valid and still have no sea
// route from here, as with GENOA to VENICE.
TEST_F(VoyageTest, RefusalsPassNoTime) {
    const struct {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and change only
        // the global state.
        void (*prepare)();
        PortId dest;
        const char* title; // null: refused without a message
        const char* line;
    } cases[] = {
        {"destination out of range", [] {}, 8, nullptr, nullptr},
        {"negative destination", [] { game_state.crew = 0; }, -1, nullptr, nullptr},
        {"no crew", [] { game_state.crew = 0; }, PORT_SPLIT, "MAP", "YOU NEED A CREW FIRST"},
        {"low morale", [] { game_state.morale = 29; }, PORT_SPLIT, "CREW REFUSES",
         "MORALE TOO LOW"},
        {"low morale on easy",
         [] {
             game_state.difficulty = DIFFICULTY_EASY;
             game_state.morale = 24;
         },
         PORT_SPLIT, "CREW REFUSES", "MORALE TOO LOW"},
        {"already here", [] {}, PORT_RAGUSA, "MAP", "YOU ARE ALREADY HERE"},
        {"contracts go there, ships do not", [] { game_state.port = PORT_GENOA; }, PORT_VENICE,
         "MAP", "NO SEA ROUTE"},
        {"damaged departure port", [] { game_state.port = 99; }, PORT_SPLIT, "MAP", "NO SEA ROUTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordedCall> expected;
        if (c.title != nullptr) {
            expected.push_back(message_call(MSG_SEA, c.title, c.line));
        }
        expect_refused(
            c.prepare, [&] { return sail_to_port(c.dest); }, expected);
    }
}

} // namespace
