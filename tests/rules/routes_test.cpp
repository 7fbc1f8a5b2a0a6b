/*
 * Checks distances between ports and the hours and days a voyage takes. Distances depend only on
 * the two ports, while travel hours also depend on the speed and sails of the ship in game_state,
 * so those tests fit out a ship first. The expected numbers are written out in full, with the
 * edges of each rounding step among them.
 */
#include "routes.h"

#include "rules_fixture.h"
#include "world.h"

namespace {

using RoutesTest = RulesTest;

// The table is symmetric with zeros on the diagonal, and its rows and columns follow the port ids.
TEST_F(RoutesTest, ShortestDistancesOverTheWholeNet) {
    const int16_t expected[PORT_COUNT][PORT_COUNT] = {
        {0, 21, 7, 12, 30, 16, 18, 32},  {21, 0, 14, 10, 51, 37, 39, 53},
        {7, 14, 0, 5, 37, 23, 25, 39},   {12, 10, 5, 0, 42, 28, 30, 44},
        {30, 51, 37, 42, 0, 14, 38, 49}, {16, 37, 23, 28, 14, 0, 24, 35},
        {18, 39, 25, 30, 38, 24, 0, 26}, {32, 53, 39, 44, 49, 35, 26, 0},
    };
    for (PortId from = 0; from < PORT_COUNT; ++from) {
        for (PortId to = 0; to < PORT_COUNT; ++to) {
            EXPECT_EQ(route_distance(from, to), expected[from][to])
                << port_name(from) << " to " << port_name(to);
        }
    }
}

// A direct route is a single leg and can be longer than the shortest way: RAGUSA to VENICE is 22
// direct but 21 through port 2, as 7 + 14. GENOA and VENICE have no direct leg, yet the net joins
// them at 51, which is 30 to RAGUSA and 21 on.
TEST_F(RoutesTest, DirectRoutesDifferFromShortestDistances) {
    EXPECT_EQ(direct_route(PORT_RAGUSA, PORT_VENICE), 22);
    EXPECT_EQ(direct_route(PORT_VENICE, PORT_RAGUSA), 22);
    EXPECT_EQ(direct_route(PORT_GENOA, PORT_VENICE), -1);
    EXPECT_EQ(route_distance(PORT_GENOA, PORT_VENICE), 51);
    EXPECT_EQ(direct_route(PORT_SPLIT, PORT_SPLIT), 0);
    EXPECT_EQ(direct_route(PORT_ATHENS, PORT_ALEXANDRIA), 26);
}

TEST_F(RoutesTest, PortsOutsideTheNetHaveNoRoute) {
    EXPECT_EQ(route_distance(-1, PORT_RAGUSA), -1);
    EXPECT_EQ(route_distance(PORT_RAGUSA, 8), -1);
    EXPECT_EQ(route_distance(99, 99), -1);
    EXPECT_EQ(direct_route(99, PORT_RAGUSA), -1);
    // Equal indexes give 0 here even outside the net, where route_distance gives -1.
    EXPECT_EQ(direct_route(99, 99), 0);
}

struct TravelCase {
    ShipTypeId type;
    int16_t sails;
    int16_t distance;
    int16_t hours;
};

// Distance is divided by speed and rounded up, then the allowance is added: none up to 11, 1 from
// 12, 2 from 20 and 3 from 30. For 22 at speed 3 that is 8 + 2 = 10. A distance of 0 or less still
// takes one hour.
TEST_F(RoutesTest, TravelHoursRoundUpAndAddTheAllowance) {
    const TravelCase cases[] = {
        {0, 100, 22, 10},                                   // SMALL BOAT, RAGUSA to VENICE: 8 + 2
        {0, 100, 10, 4},                                    // VENICE to ZADAR: 4, no allowance
        {0, 100, 0, 1},   {0, 100, -5, 1}, {0, 100, 12, 5}, // 4 + 1
        {0, 100, 11, 4},  {0, 100, 19, 8},                  // 7 + 1
        {0, 100, 20, 9},                                    // 7 + 2
        {0, 100, 29, 12},                                   // 10 + 2
        {0, 100, 30, 13},                                   // 10 + 3
        {0, 74, 22, 13},                                    // speed 2 with worn sails: 11 + 2
        {1, 10, 7, 7},                                      // COG at speed 1 with torn sails
        {2, 100, 51, 14},                                   // CARAVEL: 11 + 3
    };
    for (const TravelCase& c : cases) {
        give_ship(c.type, 5);
        // Has to follow give_ship, which fits the ship out with perfect sails.
        game_state.sails = c.sails;
        EXPECT_EQ(travel_hours(c.distance), c.hours)
            << "type " << c.type << " sails " << c.sails << " distance " << c.distance;
    }
}

TEST_F(RoutesTest, FastShipsStillTakeTheAllowance) {
    give_ship(2, 5);
    // Overrides the speed in the state without changing the type, so travel_hours must read this
    // field. At speed 12 a distance of 12 takes 1 hour plus 1 of allowance.
    game_state.ship_speed = 12;
    EXPECT_EQ(travel_hours(12), 2);
    game_state.ship_speed = 11;
    EXPECT_EQ(travel_hours(11), 1);
}

// At speed 1 the division alone gives 32767 hours, so adding the allowance would pass the int16_t
// limit.
TEST_F(RoutesTest, LongestDistanceSaturatesInsteadOfWrapping) {
    give_ship(1, 5);
    game_state.sails = 0;
    EXPECT_EQ(travel_hours(INT16_MAX), INT16_MAX);
}

// Every started day counts in full, so 25 hours make 2 days, and negative hours count as none.
TEST_F(RoutesTest, HoursToDays) {
    const int16_t cases[][2] = {{-3, 0}, {0, 0}, {1, 1}, {24, 1}, {25, 2}, {48, 2}, {49, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(hours_to_days(c[0]), c[1]) << c[0] << " hours";
    }
}

} // namespace
