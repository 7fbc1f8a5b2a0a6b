/*
 * Checks that new_voyage() builds a complete fresh game from the choices in the form. The tests
 * fill the global new_voyage_form, call new_voyage() and read the result from game_state and from
 * the logbook and ledger entries. Screens follow a new game through reset counters, so those are
 * compared before and after the call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "contracts.h"
#include "feedback_recorder.h"
#include "game_state.h"
#include "logbook.h"
#include "market.h"
#include "new_voyage.h"
#include "state_helpers.h"
#include "world.h"

namespace {

// Resets only the form and the recorded calls. game_state is left as it is, because clearing it is
// the work of new_voyage(), and a cleaned state would hide anything left over.
class NewVoyageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_new_voyage_form();
        clear_recorded_calls();
    }
};

// Every field is moved off its default first, so that each check below shows a value the reset put
// back.
TEST_F(NewVoyageTest, FormDefaults) {
    std::strcpy(new_voyage_form.name, "OTHER");
    new_voyage_form.port = PORT_GENOA;
    new_voyage_form.purse = 2;
    new_voyage_form.difficulty = DIFFICULTY_HARD;
    const uint32_t resets = form_resets();
    reset_new_voyage_form();
    EXPECT_STREQ(new_voyage_form.name, "CAPTAIN");
    EXPECT_EQ(new_voyage_form.port, PORT_RAGUSA);
    // The purse is a choice, not an amount: 0, 1 and 2 start the voyage with 150, 320 and 600
    // ducats.
    EXPECT_EQ(new_voyage_form.purse, 1);
    EXPECT_EQ(new_voyage_form.difficulty, DIFFICULTY_NORMAL);
    EXPECT_EQ(form_resets(), resets + 1); // the form screen's name entry and focus start again
}

TEST_F(NewVoyageTest, DefaultVoyageFromRagusa) {
    new_voyage();
    const GameState& g = game_state;
    EXPECT_STREQ(g.captain_name, "CAPTAIN");
    EXPECT_EQ(g.port, PORT_RAGUSA);
    EXPECT_EQ(g.ducats, 320);
    EXPECT_EQ(g.difficulty, DIFFICULTY_NORMAL);
    EXPECT_EQ(g.year, 1487);
    EXPECT_EQ(g.month, 5);
    EXPECT_EQ(g.day, 12);
    EXPECT_EQ(g.hour, 8);
    EXPECT_EQ(g.has_ship, 0);
    // With no ship the type is -1, because 0 is a real type, the small boat.
    EXPECT_EQ(g.ship_type, -1);
    EXPECT_EQ(g.morale, 75);
    EXPECT_EQ(g.wage, 2);

    // Stops the test here if the count is wrong, so that the reads below ask only for entries that
    // exist.
    ASSERT_EQ(g.log_count, 2);
    EXPECT_STREQ(logbook_entry(0), "12.05.1487 VOYAGE BEGINS AT RAGUSA");
    EXPECT_STREQ(logbook_entry(1), "12.05.1487 DIFFICULTY NORMAL");
    ASSERT_EQ(g.ledger_count, 1);
    EXPECT_STREQ(ledger_entry(0), "12.05.1487 +320 STARTING PURSE");
    // Starting a voyage writes its records without any sound or message.
    EXPECT_TRUE(recorded_calls.empty());
}

// An empty name is kept as it is and not replaced by the default.
TEST_F(NewVoyageTest, FormChoicesAndEmptyName) {
    new_voyage_form.name[0] = '\0';
    new_voyage_form.port = PORT_ALEXANDRIA;
    new_voyage_form.purse = 2;
    new_voyage_form.difficulty = DIFFICULTY_HARD;
    new_voyage();
    EXPECT_STREQ(game_state.captain_name, "");
    EXPECT_EQ(game_state.port, PORT_ALEXANDRIA);
    EXPECT_EQ(game_state.ducats, 600);
    EXPECT_EQ(game_state.difficulty, DIFFICULTY_HARD);
    EXPECT_STREQ(logbook_entry(0), "12.05.1487 VOYAGE BEGINS AT ALEXANDRIA");
    EXPECT_STREQ(logbook_entry(1), "12.05.1487 DIFFICULTY HARD");
    EXPECT_STREQ(ledger_entry(0), "12.05.1487 +600 STARTING PURSE");

    // Starts again over the first voyage. Entry 1 can read EASY only if the earlier records were
    // cleared, since otherwise it would still be the HARD line.
    new_voyage_form.purse = 0;
    new_voyage_form.difficulty = DIFFICULTY_EASY;
    new_voyage();
    EXPECT_EQ(game_state.ducats, 150);
    EXPECT_STREQ(logbook_entry(1), "12.05.1487 DIFFICULTY EASY");
}

TEST_F(NewVoyageTest, NothingOfAnEarlierGameRemains) {
    // Fills every byte with a nonzero pattern, so a field that new_voyage() misses shows up as
    // 21845 in an int16_t instead of passing as 0.
    std::memset(&game_state, 0x55, sizeof game_state);
    for (LogEntry& e : game_state.log) {
        // The pattern contains no zero byte, so without this a log text read as a string would run
        // on past its entry.
        e.text[RECORD_TEXT_SIZE - 1] = '\0';
    }
    game_state.contract_active = 1;
    // What the screens keep about the last game starts again when these move on.
    const uint32_t hold = hold_resets(), contracts = contract_clears();
    const uint32_t logbooks = logbook_clears(), ledgers = ledger_clears();

    new_voyage();
    const GameState& g = game_state;
    for (int i = 0; i < GOOD_COUNT; ++i) {
        EXPECT_EQ(g.hold[i], 0);
    }
    for (int p = 0; p < PORT_COUNT; ++p) {
        EXPECT_EQ(g.standing[p], 50);
        EXPECT_EQ(g.port_event[p], 0);
        EXPECT_EQ(g.port_event_hours[p], 0);
    }
    expect_no_contract();
    EXPECT_EQ(g.ship_speed, 0);
    EXPECT_EQ(g.cargo_capacity, 0);
    EXPECT_EQ(g.cargo_used, 0);
    EXPECT_EQ(g.crew_capacity, 0);
    EXPECT_EQ(g.hull, 0);
    EXPECT_EQ(g.sails, 0);
    EXPECT_EQ(g.crew, 0);
    EXPECT_EQ(g.fatigue, 0);
    EXPECT_EQ(g.wages_unpaid, 0);
    EXPECT_EQ(g.supply_shortage, 0);
    EXPECT_EQ(g.deserters, 0);
    EXPECT_EQ(g.log_count, 2);
    // The head is the slot the next record goes to: two lines fill slots 0 and 1, which leaves it
    // at 2.
    EXPECT_EQ(g.log_head, 2);
    EXPECT_EQ(g.ledger_count, 1);
    EXPECT_EQ(g.ledger_head, 1);
    // The slots after the two new lines must be blank too, not just outside the count.
    for (int i = 2; i < RECORD_RING_SIZE; ++i) {
        EXPECT_EQ(g.log[i].text[0], '\0');
    }
    // Exactly one step each, so a second reset during the same start would fail as well.
    EXPECT_EQ(hold_resets(), hold + 1);
    EXPECT_EQ(contract_clears(), contracts + 1);
    EXPECT_EQ(logbook_clears(), logbooks + 1);
    EXPECT_EQ(ledger_clears(), ledgers + 1);
    EXPECT_EQ(g.captain_name[CAPTAIN_NAME_SIZE - 1], '\0');
}

} // namespace
