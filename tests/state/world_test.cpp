/*
 * Checks the fixed tables of the game world through their accessor functions. Two helpers scan the
 * offers and the sea routes and gather what belongs to one port; the tests compare those results
 * and single rows with expected values. The last test passes indexes beyond the tables and expects
 * a usable default instead of a failure.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "world.h"

namespace {

std::vector<int> offer_rows_of(PortId port) {
    std::vector<int> rows;
    for (int16_t r = 0; r < OFFER_COUNT; ++r) {
        if (contract_offer(r).from == port) {
            rows.push_back(r);
        }
    }
    return rows;
}

// A route has no direction, so the port is looked for at both ends and the name at the other end
// is kept. The set makes the result independent of row order.
std::set<std::string> route_partners(PortId port) {
    std::set<std::string> partners;
    for (int16_t r = 0; r < ROUTE_COUNT; ++r) {
        const SeaRoute& route = sea_route(r);
        if (route.a == port) {
            partners.insert(port_name(route.b));
        } else if (route.b == port) {
            partners.insert(port_name(route.a));
        }
    }
    return partners;
}

TEST(WorldTest, EveryPortHasThreeOffersInTableOrder) {
    EXPECT_EQ(offer_rows_of(PORT_RAGUSA), (std::vector<int>{0, 1, 2}));
    for (PortId p = 0; p < PORT_COUNT; ++p) {
        std::vector<int> rows = offer_rows_of(p);
        // ASSERT, not EXPECT: with fewer than three rows the reads of rows[0] and rows[2] below
        // would run past the vector.
        ASSERT_EQ(rows.size(), 3u) << port_name(p);
        // The scan yields rising row numbers, so three of them are consecutive exactly when the
        // last is the first plus 2: 3, 4, 5 passes and 3, 4, 6 does not.
        EXPECT_EQ(rows[0] + 2, rows[2]) << port_name(p);
    }
    std::set<std::string> goods;
    for (GoodId g = 0; g < GOOD_COUNT; ++g) {
        goods.insert(good_name(g));
    }
    for (int16_t r = 0; r < OFFER_COUNT; ++r) {
        EXPECT_TRUE(goods.count(contract_offer(r).goods)) << r;
        EXPECT_NE(contract_offer(r).from, contract_offer(r).to) << r;
    }
}

TEST(WorldTest, RoutesOfTheOuterPorts) {
    EXPECT_EQ(route_partners(PORT_GENOA), (std::set<std::string>{"NAPLES"}));
    EXPECT_EQ(route_partners(PORT_ALEXANDRIA),
              (std::set<std::string>{"ATHENS", "NAPLES", "RAGUSA"}));
    EXPECT_EQ(sea_route(0).distance, 10);
    EXPECT_EQ(sea_route(13).distance, 32);
}

TEST(WorldTest, FileNamesAreFixedNotDerived) {
    EXPECT_STREQ(ship_type_info(0).sprite, "SBOAT.SPR");
    // ALEXANDRIA has ten letters, while the file names use the eight that a DOS name allows.
    EXPECT_STREQ(port_info(PORT_ALEXANDRIA).picture, "ALEXANDR.RAW");
    EXPECT_STREQ(port_info(PORT_ALEXANDRIA).palette, "ALEXANDR.PAL");
    EXPECT_STREQ(port_info(PORT_ALEXANDRIA).name, "ALEXANDRIA");
}

TEST(WorldTest, TableValues) {
    EXPECT_EQ(base_price(PORT_RAGUSA, GOOD_SILK), 13);
    EXPECT_EQ(base_price(PORT_ALEXANDRIA, GOOD_TIMBER), 11);
    EXPECT_EQ(base_price(PORT_ZADAR, GOOD_TIMBER), 3);
    const ShipType& carrack = ship_type_info(4);
    EXPECT_STREQ(carrack.name, "CARRACK");
    EXPECT_EQ(carrack.price, 900);
    EXPECT_EQ(carrack.cargo, 85);
    EXPECT_EQ(carrack.crew, 24);
    EXPECT_EQ(port_info(PORT_ATHENS).map_x, 224);
    EXPECT_EQ(port_info(PORT_ATHENS).map_y, 128);
    EXPECT_STREQ(purse_info(1).label, "320 DUCATS");
    EXPECT_EQ(purse_info(2).ducats, 600);
    EXPECT_STREQ(difficulty_name(DIFFICULTY_HARD), "HARD");
}

TEST(WorldTest, IndexesOutsideTheTablesFallBack) {
    // Two values below zero and two far past the end, with both limits of int16_t among them, so a
    // check of one bound alone is caught.
    for (int16_t bad : {int16_t{-1}, int16_t{99}, int16_t{INT16_MIN}, int16_t{INT16_MAX}}) {
        EXPECT_STREQ(port_name(bad), "RAGUSA");
        EXPECT_STREQ(good_name(bad), "FOOD");
        EXPECT_EQ(base_price(bad, bad), 4);
        EXPECT_STREQ(ship_type_info(bad).name, "SMALL BOAT");
        EXPECT_EQ(sea_route(bad).distance, sea_route(0).distance);
        EXPECT_EQ(contract_offer(bad).cargo, contract_offer(0).cargo);
        EXPECT_EQ(purse_info(bad).ducats, 150);
        // A damaged difficulty plays as NORMAL, so it is named so too.
        EXPECT_STREQ(difficulty_name(bad), "NORMAL");
    }
    // The first index past each table.
    EXPECT_STREQ(port_name(PORT_COUNT), "RAGUSA");
    // A bound written with <= would pass the loop above but fail on these exact counts.
    EXPECT_STREQ(good_name(GOOD_COUNT), "FOOD");
    EXPECT_STREQ(ship_type_info(SHIP_TYPE_COUNT).name, "SMALL BOAT");
    EXPECT_EQ(sea_route(ROUTE_COUNT).distance, 10);
    EXPECT_STREQ(contract_offer(OFFER_COUNT).goods, "OLIVE OIL");
    EXPECT_EQ(purse_info(PURSE_COUNT).ducats, 150);
}

} // namespace
