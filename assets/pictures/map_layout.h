// Where the sea map puts the ports and which routes it must keep over open water: the map
// picture is drawn around these, and the asset tests check the picture against them.
#pragma once

#include <array>

namespace pictures {

struct MapPort {
    const char* name;
    int x, y; // centre of the game's port marker
};

// In port order of the game's world tables.
constexpr std::array<MapPort, 8> MAP_PORTS = {{
    {"RAGUSA", 178, 74},
    {"VENICE", 110, 20},
    {"SPLIT", 150, 50},
    {"ZADAR", 145, 37},
    {"GENOA", 60, 20},
    {"NAPLES", 116, 80},
    {"ATHENS", 224, 128},
    {"ALEXANDRIA", 222, 168},
}};

struct MapRoute {
    int a, b; // indexes into MAP_PORTS
};

constexpr std::array<MapRoute, 14> MAP_ROUTES = {{
    {1, 3},
    {3, 2},
    {2, 0},
    {1, 2},
    {3, 0},
    {1, 0},
    {4, 5},
    {5, 0},
    {5, 6},
    {0, 6},
    {2, 6},
    {6, 7},
    {5, 7},
    {0, 7},
}};

// The game draws a 15 x 15 marker over each port position; what lies under it is hidden.
constexpr int MAP_MARKER_REACH = 7;

// Every water pixel of MAP.RAW has an index in this range and no land pixel does.
constexpr int MAP_WATER_FIRST = 0;
constexpr int MAP_WATER_LAST = 63;

// The game's voyage panel and bottom line cover these (inclusive) rectangles of the map.
struct MapBox {
    int x0, y0, x1, y1;
};
constexpr MapBox MAP_VOYAGE_PANEL = {6, 112, 159, 175};
constexpr MapBox MAP_BOTTOM_LINE = {8, 178, 311, 193};

} // namespace pictures
