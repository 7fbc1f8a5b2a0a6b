/*
 * Checks the logbook and the ledger, two separate rings of 24 text records kept in game_state.
 * log_event writes to the first, record_income and record_expense to the second, and each record
 * starts with the game date at that moment. Readers ask by display index, where 0 is the oldest
 * record kept, while the head is the slot the next record will take. Since all of this is global,
 * the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game_state.h"
#include "logbook.h"

namespace {

class LogbookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears what the previous test left in the rings. The fixed date then gives the
        // "12.05.1487" that most expected texts begin with.
        game_state = GameState{};
        set_date(12, 5, 1487);
    }

    static void set_date(int16_t day, int16_t month, int16_t year) {
        game_state.day = day;
        game_state.month = month;
        game_state.year = year;
    }
};

TEST_F(LogbookTest, EntriesCarryDayFirstDateSignAndAmount) {
    set_date(3, 6, 1487);
    record_expense(5, "CREW WAGES");
    set_date(1, 1, 1488);
    record_income(320, "STARTING PURSE");
    log_event("VOYAGE BEGINS AT RAGUSA");

    ASSERT_EQ(game_state.ledger_count, 2);
    // The date was written into the text when the record was made, so moving the calendar on does
    // not change it. The expense is passed as a positive 5 and gets its minus sign in the text.
    EXPECT_STREQ(ledger_entry(0), "03.06.1487 -5 CREW WAGES");
    EXPECT_STREQ(ledger_entry(1), "01.01.1488 +320 STARTING PURSE");
    ASSERT_EQ(game_state.log_count, 1);
    EXPECT_STREQ(logbook_entry(0), "01.01.1488 VOYAGE BEGINS AT RAGUSA");
}

TEST_F(LogbookTest, MissingTextAndEmptyAmounts) {
    // An event without text is dropped, and so are amounts of zero or less. A positive amount
    // without text is kept under a default word, as the next calls show.
    log_event(nullptr);
    record_income(0, "SOLD FOOD");
    record_expense(-3, "HIRED SAILOR");
    EXPECT_EQ(game_state.log_count, 0);
    EXPECT_EQ(game_state.ledger_count, 0);

    record_income(7, nullptr);
    record_expense(2, nullptr);
    EXPECT_STREQ(ledger_entry(0), "12.05.1487 +7 INCOME");
    EXPECT_STREQ(ledger_entry(1), "12.05.1487 -2 EXPENSE");
}

TEST_F(LogbookTest, TwentyFifthEntryReplacesTheOldest) {
    for (int i = 1; i <= 25; ++i) {
        log_event(("E" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(game_state.log_count, 24);
    // E1 to E24 fill slots 0 to 23 and bring the head back to 0. E25 then overwrites E1 in slot 0
    // and moves the head to 1, so display index 23 is slot (1 + 23) % 24 = 0.
    EXPECT_EQ(game_state.log_head, 1);
    EXPECT_STREQ(logbook_entry(0), "12.05.1487 E2");
    EXPECT_STREQ(logbook_entry(23), "12.05.1487 E25");
    EXPECT_STREQ(game_state.log[0].text, "12.05.1487 E25");
}

TEST_F(LogbookTest, DisplayIndexFollowsTheRingFromHead) {
    for (int slot = 0; slot < RECORD_RING_SIZE; ++slot) {
        std::snprintf(game_state.ledger[slot].text, RECORD_TEXT_SIZE, "SLOT %d", slot);
    }
    // The oldest record sits count slots behind the head, modulo 24. With 24 records that is slot
    // 3 itself, and index 23 wraps round to slot 2.
    game_state.ledger_head = 3;
    game_state.ledger_count = 24;
    EXPECT_STREQ(ledger_entry(0), "SLOT 3");
    EXPECT_STREQ(ledger_entry(23), "SLOT 2");
    // An index outside the stored records gives an empty string, not a null pointer.
    EXPECT_STREQ(ledger_entry(24), "");
    EXPECT_STREQ(ledger_entry(-1), "");

    game_state.ledger_count = 2; // the two newest: slots 1 and 2
    EXPECT_STREQ(ledger_entry(0), "SLOT 1");
    EXPECT_STREQ(ledger_entry(1), "SLOT 2");
}

TEST_F(LogbookTest, LongTextIsCutTo63CharactersAndTheSlotZeroFilled) {
    // The slot is filled with X first, so the terminator checked below must come from log_event
    // and not from the reset.
    std::memset(game_state.log[0].text, 'X', RECORD_TEXT_SIZE);
    std::string long_text(100, 'A');
    log_event(long_text.c_str());

    // The date and its space take 11 characters, which leaves 52 of the 100 for the text: 11 + 52
    // = 63, with the terminator at index 63.
    std::string expected = "12.05.1487 " + std::string(52, 'A');
    EXPECT_EQ(std::string(logbook_entry(0)), expected);
    EXPECT_EQ(expected.size(), 63u);
    EXPECT_EQ(game_state.log[0].text[63], '\0');

    log_event("SHORT");
    // "12.05.1487 SHORT" is 16 characters with its terminator at index 16, so the rest of the slot
    // starts at 17.
    for (int i = 17; i < RECORD_TEXT_SIZE; ++i) {
        EXPECT_EQ(game_state.log[1].text[i], '\0') << i;
    }
}

TEST_F(LogbookTest, ClearEmptiesTextsAndResetsThePage) {
    // 30 entries go past the 24 slots and leave the head at 6, so both count and head have
    // something to reset.
    for (int i = 0; i < 30; ++i) {
        log_event("ENTRY");
        record_income(1, "ENTRY");
    }
    // The list screens go back to their first page when these move on.
    const uint32_t logbooks = logbook_clears();
    const uint32_t ledgers = ledger_clears();

    clear_logbook();
    EXPECT_EQ(game_state.log_count, 0);
    EXPECT_EQ(game_state.log_head, 0);
    // The clear counters are compared with their earlier values, because their starting point is
    // not fixed here.
    EXPECT_EQ(logbook_clears(), logbooks + 1);
    for (const LogEntry& e : game_state.log) {
        EXPECT_EQ(e.text[0], '\0');
    }
    EXPECT_EQ(game_state.ledger_count, 24); // the ledger is a list of its own
    EXPECT_EQ(ledger_clears(), ledgers);

    clear_ledger();
    EXPECT_EQ(game_state.ledger_count, 0);
    EXPECT_EQ(game_state.ledger_head, 0);
    EXPECT_EQ(ledger_clears(), ledgers + 1);
    EXPECT_STREQ(ledger_entry(0), "");
}

TEST_F(LogbookTest, DamagedCountersNeverLeaveTheRing) {
    game_state.log_count = 99;
    game_state.log_head = -7;
    // Index 50 is below the damaged count of 99 but beyond the ring, so the count alone must not
    // decide what is readable.
    EXPECT_STREQ(logbook_entry(50), "");
    log_event("AFTER DAMAGE");
    // Writing repairs the counters: 99 comes down to a full ring of 24, and the new record is the
    // newest, at index 23.
    EXPECT_EQ(game_state.log_count, 24);
    EXPECT_GE(game_state.log_head, 0);
    EXPECT_LT(game_state.log_head, RECORD_RING_SIZE);
    EXPECT_STREQ(logbook_entry(23), "12.05.1487 AFTER DAMAGE");

    game_state.ledger_count = -4;
    game_state.ledger_head = 300;
    // A negative count reads as an empty ledger. The next record then makes the count 1 and can be
    // read at index 0, wherever the damaged head of 300 placed it.
    EXPECT_STREQ(ledger_entry(0), "");
    record_expense(9, "HULL REPAIR");
    EXPECT_EQ(game_state.ledger_count, 1);
    EXPECT_STREQ(ledger_entry(0), "12.05.1487 -9 HULL REPAIR");
}

} // namespace
