// The logbook and ledger lists over the cabin: paging with its wrap-around by mouse and keys,
// the empty list, a full ring, and the page kept between visits.
#include <gtest/gtest.h>

#include <string>

#include "game/records/logbook.h"
#include "game/screens/log_screens.h"
#include "game/screens/toolkit.h"
#include "tests/screens/port_fixture.h"

namespace {

// The three buttons lie in one row, so each click pairs one of these x values with BUTTON_Y. They
// are written out here, and a change to the button layout has to be matched or the clicks miss.
constexpr int PREV_X = 91, NEXT_X = 161, BACK_X = 231, BUTTON_Y = 172;

// Logbook entries "12.05.1487 ENTRY 1" .. "ENTRY n", oldest first, on the new voyage's date.
void logbook_of(int n) {
    // Clearing first makes the total depend on n alone, so that headers such as 9/24 can be
    // expected exactly.
    clear_logbook();
    for (int i = 1; i <= n; ++i) {
        log_event(("ENTRY " + std::to_string(i)).c_str());
    }
}

class LogScreensTest : public PortScreenSession {
  protected:
    std::string header() const { return read_centred(18, 302, 42, UI_TEXT); }
    // Rows are 12 pixels apart, so row 0 is read at y 60 and row 7, the last of a page, at 144. A
    // row with nothing on it reads as an empty string.
    std::string entry(int row) const { return read_text(30, 60 + 12 * row, UI_TEXT); }
    std::string title() const { return read_centred(18, 302, 28, UI_BRIGHT); }
};

TEST_F(LogScreensTest, NineEntriesMakeTwoPagesThatWrapBothWays) {
    open(run_logbook_screen, [] { logbook_of(9); });
    save_png("logbook");
    EXPECT_EQ(title(), "SHIP'S LOGBOOK");
    // Eight rows fit on a page, so nine entries need a second one. 24 is the most the ring holds.
    EXPECT_EQ(header(), "PAGE 1/2  ENTRIES 9/24");
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(entry(row), "12.05.1487 ENTRY " + std::to_string(row + 1));
    }

    click(NEXT_X, BUTTON_Y);
    EXPECT_EQ(header(), "PAGE 2/2  ENTRIES 9/24");
    EXPECT_EQ(entry(0), "12.05.1487 ENTRY 9");
    EXPECT_EQ(entry(1), "") << "the 9th entry stands alone";

    press('n');
    EXPECT_EQ(header(), "PAGE 1/2  ENTRIES 9/24") << "NEXT on the last page wraps to the first";
    press(pc::KEY_LEFT);
    EXPECT_EQ(header(), "PAGE 2/2  ENTRIES 9/24") << "PREV on the first page goes to the last";
    press('P');
    EXPECT_EQ(header(), "PAGE 1/2  ENTRIES 9/24");
    press(pc::KEY_RIGHT);
    EXPECT_EQ(header(), "PAGE 2/2  ENTRIES 9/24");
    click(PREV_X, BUTTON_Y);
    EXPECT_EQ(header(), "PAGE 1/2  ENTRIES 9/24");
    press(pc::KEY_UP);
    press('x');
    EXPECT_EQ(header(), "PAGE 1/2  ENTRIES 9/24") << "keys the list does not know do nothing";
    // Checked before BACK is clicked, so that the end of the screen can only be due to that click.
    EXPECT_FALSE(finished());
    click(BACK_X, BUTTON_Y);
    EXPECT_TRUE(finished());
}

TEST_F(LogScreensTest, LongEntryEndsInAnEllipsisInsideThePanel) {
    open(run_logbook_screen, [] {
        clear_logbook();
        log_event("ALEXANDRIA: MERCHANT FESTIVAL");
    });
    // The whole entry has 40 characters. The row shows the first 30 and three dots.
    EXPECT_EQ(entry(0), "12.05.1487 ALEXANDRIA: MERCHAN...");
    EXPECT_STREQ(logbook_entry(0), "12.05.1487 ALEXANDRIA: MERCHANT FESTIVAL")
        << "only the display is cut";
}

TEST_F(LogScreensTest, EmptyLedgerStaysOnItsOnePage) {
    // A new voyage starts with a ledger entry for the purse, so the empty list has to be made by
    // hand.
    open(run_ledger_screen, [] { clear_ledger(); });
    save_png("ledger_empty");
    EXPECT_EQ(title(), "FINANCIAL LEDGER");
    EXPECT_EQ(header(), "PAGE 1/1  ENTRIES 0/24");
    EXPECT_EQ(read_text(42, 78, UI_TEXT), "NO FINANCE ENTRIES YET");
    click(PREV_X, BUTTON_Y);
    EXPECT_EQ(header(), "PAGE 1/1  ENTRIES 0/24");
    press('N');
    EXPECT_EQ(header(), "PAGE 1/1  ENTRIES 0/24");
    // The variable counts from 0 while the header counts from 1. Paging either way on a single
    // page must leave it at 0.
    EXPECT_EQ(ledger_page, 0);
    press('b');
    EXPECT_TRUE(finished());
}

TEST_F(LogScreensTest, EmptyLogbookHasItsOwnText) {
    open(run_logbook_screen, [] { clear_logbook(); });
    EXPECT_EQ(read_text(42, 78, UI_TEXT), "NO LOGBOOK ENTRIES YET");
    EXPECT_EQ(header(), "PAGE 1/1  ENTRIES 0/24");
}

TEST_F(LogScreensTest, FullRingShowsTheNewestEightOnTheLastPage) {
    // Of 30 entries the ring keeps numbers 7 to 30, which fill three pages: 7 to 14, 15 to 22 and
    // 23 to 30.
    open(run_logbook_screen, [] { logbook_of(30); });
    press(pc::KEY_LEFT);
    EXPECT_EQ(header(), "PAGE 3/3  ENTRIES 24/24");
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(entry(row), "12.05.1487 ENTRY " + std::to_string(23 + row));
    }
    press(pc::KEY_RIGHT);
    EXPECT_EQ(entry(0), "12.05.1487 ENTRY 7") << "the six oldest were overwritten";
}

TEST_F(LogScreensTest, PageSurvivesBetweenVisitsAndIsKeptWithinTheList) {
    open(run_logbook_screen, [] { logbook_of(20); });
    press('n');
    press('n');
    press(pc::KEY_ESC);
    EXPECT_TRUE(finished());
    // Twenty entries make pages of 8, 8 and 4, so two steps forward reach index 2.
    EXPECT_EQ(logbook_page, 2);
    close();

    // Reopened with fewer entries than the kept page needs: the last page shows.
    open(run_logbook_screen, [] {
        logbook_of(9);
        logbook_page = 2;
        ledger_page = -3;
    });
    EXPECT_EQ(header(), "PAGE 2/2  ENTRIES 9/24");
    close();
    // A page below the first must come up as page 1. The ledger is not cleared here, so it still
    // holds the purse entry.
    open(run_ledger_screen, [] { ledger_page = -3; });
    EXPECT_EQ(header(), "PAGE 1/1  ENTRIES 1/24");
    EXPECT_EQ(entry(0), "12.05.1487 +320 STARTING PURSE");
}

} // namespace
