// The sea map: the marker areas, the voyage panel and bottom line for the port under the
// pointer, the provisions check by whole days, contracts on time and overdue, and the keys.
#include <gtest/gtest.h>

#include <string>

#include "port_fixture.h"
#include "screen_points.h"
#include "sea_map.h"
#include "toolkit.h"

namespace {

using namespace screen_points;

// Checks the sea map from the pointer's position to the texts and colours that follow from it.
// port_at is tested alone as a plain function; the other tests open the whole screen, set the
// voyage through game_state, hover or click a port and read the voyage panel on the left, the
// bottom line and the marker's colour. The colour is part of each expected result, since it tells
// the current, the hovered and the remaining ports apart and marks good or bad provisions.
TEST(PortAtTest, MarkerAreasReachTwelveAcrossAndTenDownAndTheLowerPortWins) {
    struct Case {
        int16_t x, y;
        int16_t port;
    };
    // RAGUSA's marker is at 178,74, so x 166 to 190 and y 64 to 84 belong to it, edges included;
    // one pixel further, at 165, 191, 63 or 85, gives -1.
    const Case cases[] = {
        {145, 44, PORT_SPLIT}, // also on the lower edge of ZADAR's area
        {145, 36, PORT_ZADAR}, {178 - 12, 74, PORT_RAGUSA},
        {178 - 13, 74, -1},    {178 + 12, 74, PORT_RAGUSA},
        {178 + 13, 74, -1},    {178, 74 - 10, PORT_RAGUSA},
        {178, 74 - 11, -1},    {178, 74 + 10, PORT_RAGUSA},
        {178, 74 + 11, -1},    {0, 199, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port_at(c.x, c.y), c.port) << c.x << "," << c.y;
    }
}

// The voyage panel's rows.
constexpr int FROM_Y = 116, SHIP_Y = 125, CONTRACT_Y = 134, TO_Y = 145, ROUTE_Y = 154,
              SUPPLIES_Y = 163;

class SeaMapTest : public PortScreenSession {
  protected:
    std::string panel(int y, uint8_t colour) const { return read_text(14, y, colour); }
    // The row is fixed but x is not, because the bottom line's texts start at different places.
    std::string bottom(int x, uint8_t colour) const { return read_text(x, 183, colour); }
    // A pixel of the port's marker fill, clear of its label and of the pointer.
    uint8_t marker(Point p) const { return pixel(p.x - 3, p.y - 3); }
};

TEST_F(SeaMapTest, LabelsStandBesideTheirMarkers) {
    open(run_sea_map);
    struct Label {
        int x, y;
        const char* name;
    };
    const Label labels[] = {
        {120, 11, "VENICE"}, {162, 47, "SPLIT"},   {155, 33, "ZADAR"},       {11, 16, "GENOA"},
        {59, 76, "NAPLES"},  {234, 124, "ATHENS"}, {232, 164, "ALEXANDRIA"},
    };
    // RAGUSA stands apart from the table because the current port's label is bright while the
    // others have the plain text colour.
    EXPECT_EQ(read_text(188, 70, UI_BRIGHT), "RAGUSA");
    for (const Label& label : labels) {
        EXPECT_EQ(read_text(label.x, label.y, UI_TEXT), label.name);
    }
    hover(ALEXANDRIA.x, ALEXANDRIA.y);
    EXPECT_EQ(read_text(232, 164, UI_GOLD), "ALEXANDRIA");
    // The line ends at x 310: 28 characters of 8 pixels from 86. For SPLIT the 25 characters start
    // at 110 and end at the same place, so a longer line starts further left until the name is
    // cut.
    EXPECT_EQ(bottom(86, UI_BRIGHT), "TO ALE...  DIST 32  TIME 19H")
        << "the name gives way so that the time shows";
    EXPECT_EQ(panel(TO_Y, UI_BRIGHT), "TO:ALEXANDRIA");
}

TEST_F(SeaMapTest, CurrentPortIsHereAndCannotBeSailedTo) {
    open(run_sea_map);
    // With the pointer in its corner no port is hovered, so the lower half of the panel shows the
    // hint instead of a route.
    EXPECT_EQ(panel(FROM_Y, UI_BRIGHT), "FROM:RAGUSA");
    EXPECT_EQ(panel(SHIP_Y, UI_TEXT), "SPD:2 H:100 S:100");
    EXPECT_EQ(panel(CONTRACT_Y, UI_TEXT), "NO CONTRACT");
    EXPECT_EQ(panel(TO_Y, UI_BRIGHT), "HOVER PORT");
    EXPECT_EQ(panel(ROUTE_Y, UI_TEXT), "FOR VOYAGE INFO");
    EXPECT_EQ(bottom(12, UI_TEXT), "ESC BACK");
    EXPECT_EQ(bottom(118, UI_TEXT), "CLICK DESTINATION PORT");

    hover(RAGUSA.x, RAGUSA.y);
    EXPECT_EQ(panel(TO_Y, UI_BRIGHT), "TO:CURRENT");
    EXPECT_EQ(panel(ROUTE_Y, UI_TEXT), "YOU ARE HERE");
    EXPECT_EQ(bottom(150, UI_BRIGHT), "YOU ARE HERE");
    EXPECT_EQ(marker(RAGUSA), UI_BRIGHT) << "the current port stays cream when hovered";
    // A click on the current port is refused with a box; the new voyage's hour of 8 must still
    // stand afterwards.
    click(RAGUSA.x, RAGUSA.y);
    EXPECT_EQ(message(MSG_SEA).title, "MAP");
    EXPECT_EQ(message(MSG_SEA).line, "YOU ARE ALREADY HERE");
    dismiss_message();
    EXPECT_EQ(game_state.hour, 8) << "no time passed";
    EXPECT_FALSE(finished());

    hover(SPLIT.x, SPLIT.y);
    save_png("sea_map");
    EXPECT_EQ(panel(TO_Y, UI_BRIGHT), "TO:SPLIT");
    EXPECT_EQ(panel(ROUTE_Y, UI_TEXT), "D:7 T:4H");
    // A voyage of 4 hours counts as one day, for which five sailors need 1 FOOD and 1 WATER; the
    // hold has neither, hence LOW.
    EXPECT_EQ(panel(SUPPLIES_Y, UI_BRIGHT), "SUP:1F 1W LOW");
    EXPECT_EQ(bottom(110, UI_BRIGHT), "TO SPLIT  DIST 7  TIME 4H") << "ends at the bar's end";
    EXPECT_EQ(marker(SPLIT), UI_GOLD);
    EXPECT_EQ(marker(ATHENS), UI_TEXT);
}

TEST_F(SeaMapTest, PortWithoutADirectRouteMayStillBeTheContractsDestination) {
    open(run_sea_map, [] {
        GameState& g = game_state;
        g.port = PORT_VENICE;
        g.contract_active = 1;
        g.contract_to = PORT_GENOA;
        g.contract_hours = 2;
        // The panel shows the hours left, deadline less hours used: 42 - 2 = 40.
        g.contract_deadline = 42;
    });
    hover(GENOA.x, GENOA.y);
    EXPECT_EQ(panel(FROM_Y, UI_BRIGHT), "FROM:VENICE");
    EXPECT_EQ(panel(CONTRACT_Y, UI_GOLD), "C:GENOA 40H");
    EXPECT_EQ(panel(TO_Y, UI_BRIGHT), "TO:GENOA");
    EXPECT_EQ(panel(ROUTE_Y, UI_BRIGHT), "NO SEA ROUTE");
    // The provisions row can be written in either colour, so both must read empty to show that
    // nothing is there.
    EXPECT_EQ(panel(SUPPLIES_Y, UI_BRIGHT), "");
    EXPECT_EQ(panel(SUPPLIES_Y, UI_GOLD), "");
    EXPECT_EQ(bottom(150, UI_BRIGHT), "NO SEA ROUTE");
    EXPECT_EQ(marker(VENICE), UI_BRIGHT);
    click(GENOA.x, GENOA.y);
    EXPECT_EQ(message(MSG_SEA).line, "NO SEA ROUTE");
}

// Every day begun counts in full. Ten hours are one day and need 2 of each, which is just aboard;
// 35 hours begin a second day and need 4, so the 2 aboard are LOW. A voyage to the contract's port
// ends in CTR where another would read OK, and without a crew there is no sum to show.
TEST_F(SeaMapTest, ProvisionsAreCheckedForEveryDayTheVoyageBegins) {
    struct Case {
        const char* name;
        // Poor sails lengthen the voyage: ALEXANDRIA, 32 away, takes 19 hours at 100 and 35 at 40.
        int16_t sails;
        int16_t crew;
        bool contract_to_athens;
        Point to;
        const char* plan;
        const char* supplies;
        uint8_t colour;
    };
    // Six sailors need 2 of each a day; 2 FOOD and 2 WATER are aboard.
    const Case cases[] = {
        {"10 hours, one day", 100, 6, false, ATHENS, "D:18 T:10H", "SUP:2F 2W OK", UI_GOLD},
        {"35 hours, two days", 40, 6, false, ALEXANDRIA, "D:32 T:35H", "SUP:4F 4W LOW", UI_BRIGHT},
        {"to the contract's port", 100, 6, true, ATHENS, "D:18 T:10H", "SUP:2F 2W CTR", UI_GOLD},
        {"no crew", 100, 0, false, ATHENS, "D:18 T:10H", "NO CREW", UI_BRIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is captured by value, so the program holds its own copy while it runs.
        open(run_sea_map, [c] {
            GameState& g = game_state;
            g.sails = c.sails;
            g.crew = c.crew;
            g.hold[GOOD_FOOD] = 2;
            g.hold[GOOD_WATER] = 2;
            // The destination and deadline are filled in for every case; this flag alone decides
            // whether they count.
            g.contract_active = c.contract_to_athens;
            g.contract_to = PORT_ATHENS;
            g.contract_deadline = 60;
        });
        hover(c.to.x, c.to.y);
        EXPECT_EQ(panel(ROUTE_Y, UI_TEXT), c.plan);
        EXPECT_EQ(panel(SUPPLIES_Y, c.colour), c.supplies);
        close();
    }
}

TEST_F(SeaMapTest, OverdueContractReadsLate) {
    open(run_sea_map, [] {
        GameState& g = game_state;
        g.contract_active = 1;
        g.contract_to = PORT_ATHENS;
        // One hour past the deadline leaves -1, which must read LATE and not as a negative number.
        g.contract_hours = 41;
        g.contract_deadline = 40;
    });
    EXPECT_EQ(panel(CONTRACT_Y, UI_GOLD), "C:ATHENS LATE");
}

TEST_F(SeaMapTest, BottomLineNamesWhatStandsInTheWay) {
    struct Case {
        int16_t crew, morale, hull;
        const char* hint;
    };
    // The cases also fix the order of the checks. The first has bad morale and a bad hull as well,
    // yet the crew is named; the second has the bad hull too, yet morale is named. Morale 30 is
    // just enough, so the third gets as far as the hull.
    const Case cases[] = {
        {0, 10, 10, "YOU NEED A CREW FIRST"},
        {5, 29, 10, "CREW REFUSES TO SAIL"},
        {5, 30, 20, "HULL CRITICAL - RISK!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        open(run_sea_map, [c] {
            game_state.crew = c.crew;
            game_state.morale = c.morale;
            game_state.hull = c.hull;
        });
        EXPECT_EQ(bottom(118, UI_BRIGHT), c.hint);
        close();
    }
}

TEST_F(SeaMapTest, EscAndMLeaveOtherKeysDoNot) {
    for (const uint16_t leave : {pc::KEY_ESC, uint16_t{'m'}, uint16_t{'M'}}) {
        open(run_sea_map);
        press(pc::KEY_INSERT);
        press('x');
        EXPECT_FALSE(finished());
        // Plain characters go through the press that takes a char, special keys through the one
        // that takes a key code.
        if (leave < 0x100) {
            press(static_cast<char>(leave));
        } else {
            press(leave);
        }
        EXPECT_TRUE(finished());
        close();
    }
}

} // namespace
