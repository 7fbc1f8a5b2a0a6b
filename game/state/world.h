// The fixed world: ports, goods, base prices, ship catalogue, sea routes, contract offers,
// difficulties and starting purses. Read-only and never saved.
//
// Every lookup accepts any index: one outside its table falls back to row 0 (difficulty
// names to NORMAL, matching the modifiers), so damaged values from a save never read past a
// table.
#pragma once

#include <cstdint>

#include "game_state.h"

constexpr int ROUTE_COUNT = 14;
constexpr int OFFER_COUNT = 24;
constexpr int DIFFICULTY_COUNT = 3;
constexpr int PURSE_COUNT = 3;

enum : PortId {
    PORT_RAGUSA = 0,
    PORT_VENICE = 1,
    PORT_SPLIT = 2,
    PORT_ZADAR = 3,
    PORT_GENOA = 4,
    PORT_NAPLES = 5,
    PORT_ATHENS = 6,
    PORT_ALEXANDRIA = 7
};

enum : GoodId {
    GOOD_FOOD = 0,
    GOOD_WATER = 1,
    GOOD_OLIVE_OIL = 2,
    GOOD_WINE = 3,
    GOOD_TIMBER = 4,
    GOOD_SILK = 5
};

struct PortInfo {
    const char* name;
    const char* picture;
    const char* palette;
    int16_t map_x;
    int16_t map_y;
    int16_t label_dx;
    int16_t label_dy;
};

struct ShipType {
    const char* name;
    int16_t price;
    int16_t speed;
    int16_t cargo;
    int16_t crew;
    const char* description1;
    const char* description2;
    const char* sprite;
};

// Undirected: the route joins a and b both ways.
struct SeaRoute {
    PortId a;
    PortId b;
    int16_t distance;
};

struct ContractOffer {
    PortId from;
    PortId to;
    int16_t cargo;
    const char* goods; // spelled as in the goods table
};

struct Purse {
    const char* label;
    int16_t ducats;
};

// Whether port is one of the PORT_COUNT ports.
bool valid_port(PortId port);
const PortInfo& port_info(PortId port);
const char* port_name(PortId port);
const char* good_name(GoodId good);
int16_t base_price(PortId port, GoodId good);
const ShipType& ship_type_info(ShipTypeId type);
// Rows in table order, which is the order routes are searched and drawn.
const SeaRoute& sea_route(int16_t row);
// Rows in table order; a port's offers are its rows in that order.
const ContractOffer& contract_offer(int16_t row);
const char* difficulty_name(Difficulty difficulty);
const Purse& purse_info(int16_t choice);
