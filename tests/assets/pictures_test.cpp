// The pictures and palettes in the data directory: sizes, palette ranges, the palette plan,
// the shared sprite band, and the sea map's ports and routes.
#include "host_files.h"
#include "map_layout.h"
#include "shared_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const PICTURES[] = {"INTRO_SC", "SPLASH", "MENU",   "BOOK",    "CABIN",
                                "MAP",      "RAGUSA", "VENICE", "SPLIT",   "ZADAR",
                                "GENOA",    "NAPLES", "ATHENS", "ALEXANDR"};

using host_files::read_data_file;

// A picture is 320 * 200 = 64000 bytes, one index a pixel, and a palette is 256 entries of three
// bytes.
TEST(Pictures, EveryPictureAndPaletteHasItsSize) {
    for (const char* name : PICTURES) {
        EXPECT_EQ(read_data_file(std::string(name) + ".RAW").size(), 64000u) << name;
        EXPECT_EQ(read_data_file(std::string(name) + ".PAL").size(), 768u) << name;
    }
}

TEST(Pictures, PalettesAreSixBitAndHoldTheSharedBand) {
    for (const char* name : PICTURES) {
        std::vector<uint8_t> pal = read_data_file(std::string(name) + ".PAL");
        ASSERT_EQ(pal.size(), 768u) << name;
        // VGA palette registers take six bits a colour, hence the limit of 63.
        for (size_t i = 0; i < pal.size(); ++i) {
            ASSERT_LE(pal[i], 63) << name << " byte " << i;
        }
        for (int k = 0; k < pictures::SHARED_BAND_COUNT; ++k) {
            const pictures::Rgb6 c = pictures::SHARED_BAND[k];
            // Byte offset of the entry's red value; green and blue follow it, so the next entry
            // starts three bytes on.
            int e = (pictures::SHARED_BAND_FIRST + k) * 3;
            EXPECT_EQ(pal[e], c.r) << name << " entry " << pictures::SHARED_BAND_FIRST + k;
            EXPECT_EQ(pal[e + 1], c.g) << name << " entry " << pictures::SHARED_BAND_FIRST + k;
            EXPECT_EQ(pal[e + 2], c.b) << name << " entry " << pictures::SHARED_BAND_FIRST + k;
        }
    }
}

TEST(Pictures, PicturesLeaveCursorAndInterfaceIndexesAlone) {
    for (const char* name : PICTURES) {
        std::vector<uint8_t> raw = read_data_file(std::string(name) + ".RAW");
        ASSERT_EQ(raw.size(), 64000u) << name;
        for (size_t i = 0; i < raw.size(); ++i) {
            // Allows 0 to 239 and 249. The message turns the offset back into a place: offset 1000
            // is x 40, y 3.
            ASSERT_TRUE(raw[i] < 240 || raw[i] == 249)
                << name << " uses index " << int(raw[i]) << " at x " << i % 320 << " y " << i / 320;
        }
    }
}

TEST(Pictures, PicturesAreNotFlat) {
    // A picture drawn with a handful of colours would be a placeholder, not art.
    for (const char* name : PICTURES) {
        std::vector<uint8_t> raw = read_data_file(std::string(name) + ".RAW");
        std::vector<bool> seen(256);
        int distinct = 0;
        for (uint8_t v : raw) {
            // Must come before the mark is set, or no index would ever count as new.
            distinct += !seen[v];
            seen[v] = true;
        }
        EXPECT_GE(distinct, 64) << name;
    }
}

// Loads the sea map afresh for each test and answers questions about single pixels. A wrong size
// is a fatal failure in SetUp, so the test body does not run and cannot read outside the picture
// on that account.
class SeaMap : public ::testing::Test {
  protected:
    void SetUp() override {
        raw_ = read_data_file("MAP.RAW");
        ASSERT_EQ(raw_.size(), 64000u);
    }
    // Water is a range of palette indexes, both ends included. Coordinates are not checked: an x
    // of 320 would read the first pixel of the next row, so callers must stay inside the map.
    bool water(int x, int y) const {
        int v = raw_[y * 320 + x];
        return v >= pictures::MAP_WATER_FIRST && v <= pictures::MAP_WATER_LAST;
    }
    // The marker's area is a square around the port, edges included, not a circle.
    bool under_marker(int x, int y) const {
        for (const pictures::MapPort& p : pictures::MAP_PORTS) {
            if (std::abs(x - p.x) <= pictures::MAP_MARKER_REACH &&
                std::abs(y - p.y) <= pictures::MAP_MARKER_REACH) {
                return true;
            }
        }
        return false;
    }
    std::vector<uint8_t> raw_;
};

TEST_F(SeaMap, EveryPortLiesOnItsCoast) {
    for (const pictures::MapPort& p : pictures::MAP_PORTS) {
        EXPECT_FALSE(water(p.x, p.y)) << p.name << " is in the sea";
        bool sea_near = false;
        // Searches the 9 by 9 square around the port. Ports must therefore lie at least 4 pixels
        // inside the map's edges, or the reads would leave their row or the picture.
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                sea_near = sea_near || water(p.x + dx, p.y + dy);
            }
        }
        EXPECT_TRUE(sea_near) << p.name << " is inland";
    }
}

TEST_F(SeaMap, EveryRouteRunsOverWater) {
    for (const pictures::MapRoute& r : pictures::MAP_ROUTES) {
        // A route holds two indexes into MAP_PORTS, so reordering that table changes where the
        // routes go.
        const pictures::MapPort& a = pictures::MAP_PORTS[r.a];
        const pictures::MapPort& b = pictures::MAP_PORTS[r.b];
        // Two steps for each pixel of the longer axis, so the walk skips no column or row along
        // it. From (10, 10) to (40, 25) that is 60 steps, and step 30 rounds to (25, 18). The two
        // ports must lie on different pixels, because steps is the divisor below.
        int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) * 2;
        // Integer division cuts halves off: the same example gives (25, 17), not the walk's (25,
        // 18).
        int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        EXPECT_TRUE(water(mx, my) || under_marker(mx, my)) << a.name << "-" << b.name;
        for (int i = 0; i <= steps; ++i) {
            double t = double(i) / steps;
            int x = int(std::lround(a.x + (b.x - a.x) * t));
            int y = int(std::lround(a.y + (b.y - a.y) * t));
            // Both ends of a route are ports, which the test above requires to be on land, so
            // without this exception every route would fail at its ends.
            if (!under_marker(x, y)) {
                EXPECT_TRUE(water(x, y))
                    << a.name << "-" << b.name << " crosses land at x " << x << " y " << y;
            }
        }
    }
}

} // namespace
