/*
 * Holds the constant tables of the game world and the lookups that read them. The position of a
 * row is its id, so the ports, goods, ships and difficulties must stay in the order of their ids,
 * and a reordered table would change what the numbers in a saved game mean. Apart from
 * difficulty_name, the lookups pass their index through row first, which makes a bad index read as
 * row 0. The references they return stay valid for the whole run.
 */
#include "game/state/world.h"

namespace {

// Each label stands beside its port's marker, on the side where no sea route leaves the port
// and no other marker or label lies.
const PortInfo ports[PORT_COUNT] = {
    {"RAGUSA", "RAGUSA.RAW", "RAGUSA.PAL", 178, 74, 10, -4},
    {"VENICE", "VENICE.RAW", "VENICE.PAL", 110, 20, 10, -9},
    {"SPLIT", "SPLIT.RAW", "SPLIT.PAL", 150, 50, 12, -3},
    {"ZADAR", "ZADAR.RAW", "ZADAR.PAL", 145, 37, 10, -4},
    {"GENOA", "GENOA.RAW", "GENOA.PAL", 60, 20, -49, -4},
    {"NAPLES", "NAPLES.RAW", "NAPLES.PAL", 116, 80, -57, -4},
    {"ATHENS", "ATHENS.RAW", "ATHENS.PAL", 224, 128, 10, -4},
    // DOS file names stop at eight characters.
    {"ALEXANDRIA", "ALEXANDR.RAW", "ALEXANDR.PAL", 222, 168, 10, -4},
};

const char* const goods[GOOD_COUNT] = {"FOOD", "WATER", "OLIVE OIL", "WINE", "TIMBER", "SILK"};

// Rows follow PortId and columns follow the goods table: Venice (1) and silk (5) give 6. Silk runs
// from 4 in Alexandria to 13 in Ragusa.
const int16_t base_prices[PORT_COUNT][GOOD_COUNT] = {
    {4, 2, 4, 5, 5, 13}, // RAGUSA
    {5, 3, 9, 8, 8, 6},  // VENICE
    {4, 2, 6, 3, 5, 11}, // SPLIT
    {5, 3, 5, 4, 3, 12}, // ZADAR
    {5, 3, 8, 6, 7, 5},  // GENOA
    {4, 2, 5, 4, 8, 11}, // NAPLES
    {5, 3, 3, 6, 6, 9},  // ATHENS
    {6, 4, 7, 5, 11, 4}, // ALEXANDRIA
};

// The numbers are price, speed, cargo and crew, so the cog costs 280, has speed 2, holds 45 and
// takes a crew of 12.
const ShipType ship_types[SHIP_TYPE_COUNT] = {
    {"SMALL BOAT", 120, 3, 20, 6, "CHEAP COASTAL VESSEL", "HUMBLE BEGINNING", "SBOAT.SPR"},
    {"COG", 280, 2, 45, 12, "STURDY MERCHANT SHIP", "LARGE HOLD SLOW SPEED", "COG.SPR"},
    {"CARAVEL", 520, 5, 35, 16, "SWIFT RELIABLE VESSEL", "FAST BUT EXPENSIVE", "CARAVEL.SPR"},
    {"FELUCCA", 220, 4, 28, 8, "FAST COASTAL VESSEL", "GOOD QUICK CONTRACTS", "FELUCCA.SPR"},
    {"CARRACK", 900, 3, 85, 24, "LARGE OCEAN MERCHANT", "HUGE HOLD HIGH CREW", "CARRACK.SPR"},
};

// Each pair of ports is listed once, so a search has to compare both ends. A direct route is not
// always the shortest: Zadar to Ragusa is 15, but 5 + 7 = 12 by way of Split. Genoa is joined to
// the rest only through Naples.
const SeaRoute routes[ROUTE_COUNT] = {
    {PORT_VENICE, PORT_ZADAR, 10},      {PORT_ZADAR, PORT_SPLIT, 5},
    {PORT_SPLIT, PORT_RAGUSA, 7},       {PORT_VENICE, PORT_SPLIT, 14},
    {PORT_ZADAR, PORT_RAGUSA, 15},      {PORT_VENICE, PORT_RAGUSA, 22},
    {PORT_GENOA, PORT_NAPLES, 14},      {PORT_NAPLES, PORT_RAGUSA, 16},
    {PORT_NAPLES, PORT_ATHENS, 24},     {PORT_RAGUSA, PORT_ATHENS, 18},
    {PORT_SPLIT, PORT_ATHENS, 25},      {PORT_ATHENS, PORT_ALEXANDRIA, 26},
    {PORT_NAPLES, PORT_ALEXANDRIA, 35}, {PORT_RAGUSA, PORT_ALEXANDRIA, 32},
};

// Three offers for each port, grouped in port order. The largest cargo is 18, which still fits the
// small boat's hold of 20. The two ports need not share a route: Venice to Genoa has to pass
// through other ports.
const ContractOffer offers[OFFER_COUNT] = {
    {PORT_RAGUSA, PORT_SPLIT, 10, "OLIVE OIL"},  {PORT_RAGUSA, PORT_ATHENS, 14, "WINE"},
    {PORT_RAGUSA, PORT_NAPLES, 12, "TIMBER"},    {PORT_VENICE, PORT_ZADAR, 8, "WATER"},
    {PORT_VENICE, PORT_GENOA, 12, "SILK"},       {PORT_VENICE, PORT_RAGUSA, 16, "WINE"},
    {PORT_SPLIT, PORT_ZADAR, 10, "WINE"},        {PORT_SPLIT, PORT_RAGUSA, 8, "FOOD"},
    {PORT_SPLIT, PORT_VENICE, 12, "OLIVE OIL"},  {PORT_ZADAR, PORT_VENICE, 12, "TIMBER"},
    {PORT_ZADAR, PORT_SPLIT, 8, "WATER"},        {PORT_ZADAR, PORT_RAGUSA, 10, "WINE"},
    {PORT_GENOA, PORT_NAPLES, 12, "WINE"},       {PORT_GENOA, PORT_VENICE, 14, "SILK"},
    {PORT_GENOA, PORT_RAGUSA, 16, "TIMBER"},     {PORT_NAPLES, PORT_GENOA, 10, "FOOD"},
    {PORT_NAPLES, PORT_RAGUSA, 12, "OLIVE OIL"}, {PORT_NAPLES, PORT_ATHENS, 14, "WINE"},
    {PORT_ATHENS, PORT_RAGUSA, 12, "OLIVE OIL"}, {PORT_ATHENS, PORT_NAPLES, 14, "TIMBER"},
    {PORT_ATHENS, PORT_ALEXANDRIA, 16, "SILK"},  {PORT_ALEXANDRIA, PORT_ATHENS, 16, "SILK"},
    {PORT_ALEXANDRIA, PORT_NAPLES, 18, "WINE"},  {PORT_ALEXANDRIA, PORT_RAGUSA, 16, "TIMBER"},
};

const char* const difficulties[DIFFICULTY_COUNT] = {"EASY", "NORMAL", "HARD"};

// The smallest purse covers the small boat at 120 and leaves 30 ducats; none of them reaches the
// carrack at 900.
const Purse purses[PURSE_COUNT] = {
    {"150 DUCATS", 150},
    {"320 DUCATS", 320},
    {"600 DUCATS", 600},
};

// Row index, or row 0 when the index is outside the table.
int row(int16_t index, int count) {
    return index >= 0 && index < count ? index : 0;
}

} // namespace

const PortInfo& port_info(PortId port) {
    return ports[row(port, PORT_COUNT)];
}

const char* port_name(PortId port) {
    return port_info(port).name;
}

const char* good_name(GoodId good) {
    return goods[row(good, GOOD_COUNT)];
}

int16_t base_price(PortId port, GoodId good) {
    // Each index falls back by itself: port 9 with good 5 reads Ragusa's silk price, 13.
    return base_prices[row(port, PORT_COUNT)][row(good, GOOD_COUNT)];
}

const ShipType& ship_type_info(ShipTypeId type) {
    // The type for no ship, -1, reads as the small boat, so a caller has to find out first whether
    // there is a ship.
    return ship_types[row(type, SHIP_TYPE_COUNT)];
}

const SeaRoute& sea_route(int16_t index) {
    return routes[row(index, ROUTE_COUNT)];
}

const ContractOffer& contract_offer(int16_t index) {
    return offers[row(index, OFFER_COUNT)];
}

const char* difficulty_name(Difficulty difficulty) {
    // Only the two outer values are tested, so a damaged value such as 7 becomes NORMAL and not
    // EASY, which row would give.
    return difficulty == DIFFICULTY_EASY || difficulty == DIFFICULTY_HARD
               ? difficulties[difficulty]
               : difficulties[DIFFICULTY_NORMAL];
}

const Purse& purse_info(int16_t choice) {
    return purses[row(choice, PURSE_COUNT)];
}

// The lookups hide a bad port, as port_name(9) answers RAGUSA; this is the way to tell the two
// apart.
bool valid_port(PortId port) {
    return port >= 0 && port < PORT_COUNT;
}
