// The sea map: a coloured chart of the Adriatic and the eastern Mediterranean in the manner of
// a portolan, with rhumb lines from a compass rose. The coasts are laid out around the ports'
// marker positions so that every port sits on its coast and every route crosses open water.
#include "catalogue.h"
#include "map_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pictures {

namespace {

using Shape = std::vector<Point>;

// Italy with the coast of Liguria and Provence.
const Shape ITALY = {{0, 0},    {118, 0},  {118, 14}, {114, 18}, {112, 22}, {110, 24}, {112, 28},
                     {117, 33}, {123, 39}, {130, 45}, {137, 51}, {144, 57}, {151, 62}, {157, 66},
                     {155, 69}, {148, 70}, {140, 72}, {131, 74}, {123, 77}, {118, 81}, {114, 80},
                     {110, 68}, {106, 62}, {104, 59}, {100, 53}, {96, 51},  {92, 45},  {88, 41},
                     {84, 38},  {80, 32},  {76, 30},  {72, 26},  {67, 22},  {62, 22},  {58, 23},
                     {50, 25},  {40, 26},  {28, 28},  {14, 27},  {0, 29}};

// The Balkans, Greece and Anatolia, from the head of the Adriatic round to the Levant.
const Shape BALKANS = {
    {116, 0},   {320, 0},   {320, 118}, {310, 118}, {300, 120}, {290, 117}, {286, 112}, {283, 104},
    {279, 97},  {283, 90},  {281, 83},  {275, 80},  {269, 84},  {262, 83},  {255, 86},  {250, 92},
    {247, 100}, {249, 109}, {244, 117}, {247, 125}, {240, 131}, {232, 133}, {226, 132}, {222, 130},
    {222, 124}, {220, 119}, {216, 113}, {211, 106}, {205, 99},  {199, 92},  {192, 85},  {185, 80},
    {181, 77},  {178, 77},  {175, 75},  {176, 72},  {178, 68},  {175, 64},  {170, 59},  {165, 54},
    {159, 50},  {156, 51},  {152, 52},  {148, 52},  {148, 49},  {151, 48},  {154, 48},  {157, 47},
    {156, 45},  {153, 42},  {150, 40},  {147, 40},  {144, 39},  {143, 35},  {141, 28},  {138, 22},
    {131, 17},  {124, 15},  {118, 14}};

// North Africa from Tunis to the Nile and up the Levant.
const Shape AFRICA = {{0, 200},   {0, 146},   {20, 144},  {40, 140},  {52, 128},  {60, 122},
                      {66, 126},  {64, 136},  {72, 146},  {90, 152},  {110, 160}, {130, 168},
                      {150, 173}, {170, 174}, {190, 173}, {206, 171}, {216, 169}, {221, 166},
                      {226, 165}, {234, 166}, {248, 165}, {262, 167}, {278, 169}, {292, 167},
                      {300, 156}, {304, 140}, {310, 126}, {320, 121}, {320, 200}};

const Shape ISLANDS[] = {
    {{84, 92}, {96, 88}, {110, 90}, {112, 94}, {104, 100}, {92, 104}, {84, 100}}, // Sicily
    {{40, 52}, {48, 50}, {50, 62}, {48, 78}, {40, 80}, {38, 64}},                 // Sardinia
    {{42, 32}, {48, 30}, {49, 44}, {44, 46}, {41, 40}},                           // Corsica
    {{234, 146}, {250, 144}, {268, 146}, {276, 149}, {262, 152}, {244, 152}, {234, 150}}, // Crete
    {{288, 130}, {300, 126}, {308, 128}, {298, 134}, {290, 134}},                         // Cyprus
    {{254, 118}, {258, 116}, {259, 120}, {255, 121}},
    {{262, 128}, {266, 126}, {267, 130}},
    {{252, 134}, {256, 133}, {255, 137}},
    {{266, 108}, {271, 107}, {270, 112}, {266, 111}},
    {{272, 122}, {276, 121}, {275, 125}},
    {{282, 124}, {287, 123}, {286, 127}, {282, 127}}, // Rhodes
};

// The Black Sea showing in the top right corner.
const Shape BLACK_SEA = {{292, 22}, {306, 12}, {320, 8}, {320, 52}, {306, 48}, {296, 40}};

bool inside(const Shape& s, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = s.size() - 1; i < s.size(); j = i++) {
        if ((s[i].y > y) != (s[j].y > y) &&
            x < (s[j].x - s[i].x) * (y - s[i].y) / (s[j].y - s[i].y) + s[i].x) {
            in = !in;
        }
    }
    return in;
}

bool is_land(int x, int y) {
    double px = x + 0.5, py = y + 0.5;
    if (inside(BLACK_SEA, px, py)) {
        return false;
    }
    if (inside(ITALY, px, py) || inside(BALKANS, px, py) || inside(AFRICA, px, py)) {
        return true;
    }
    for (const Shape& s : ISLANDS) {
        if (inside(s, px, py)) {
            return true;
        }
    }
    return false;
}

// Ground height for the relief: rising inland, with ranges where the noise says so.
double height(const std::vector<int>& dist, int x, int y) {
    x = std::clamp(x, 0, WIDTH - 1);
    y = std::clamp(y, 0, HEIGHT - 1);
    double inland = std::min(1.0, dist[y * WIDTH + x] / 16.0);
    double ranges = std::clamp((fbm(x / 26.0, y / 20.0, 5, 91) - 0.42) / 0.25, 0.0, 1.0);
    return inland * (0.15 + 0.85 * ranges);
}

} // namespace

void draw_sea_map(Picture& p) {
    // Water indexes must stay within 0..63: the sea ramps are allocated first.
    Ramp sea = p.palette.ramp(40, {hex(0x16385a), hex(0x2e6a8a), hex(0x5a9aa8), hex(0x9ccab8)});
    Ramp sea_ink = p.palette.ramp(8, {hex(0x0e2840), hex(0x3a7890)});
    Ramp black_sea = p.palette.ramp(8, {hex(0x102a44), hex(0x3e7088)});
    p.palette.ramp(MAP_WATER_LAST + 1 - p.palette.used(), {hex(0x16385a)});
    Ramp lowland = p.palette.ramp(14, {hex(0x3a4a1c), hex(0x8aa050), hex(0xd8dc9c)});
    Ramp land = p.palette.ramp(14, {hex(0x5a4420), hex(0xb89a58), hex(0xf0dca8)});
    Ramp mountain = p.palette.ramp(14, {hex(0x3a2414), hex(0x8a6040), hex(0xf4ece0)});
    Ramp sand = p.palette.ramp(10, {hex(0x8a6a38), hex(0xe8cc8a), hex(0xfff0c8)});
    Ramp coast = p.palette.ramp(4, {hex(0x1e1208), hex(0xe8dcb0)});
    Ramp gold = p.palette.ramp(10, {hex(0x4a2a08), hex(0xd8a030), hex(0xfff0b0)});
    Ramp red = p.palette.ramp(6, {hex(0x3a0804), hex(0xd04020)});
    Ramp frame = p.palette.ramp(8, {hex(0x1e1208), hex(0x8a6030)});

    // Distance from the coast, inland for land and seaward for water (chamfer distance).
    std::vector<uint8_t> landmask(PICTURE_BYTES);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            landmask[y * WIDTH + x] = is_land(x, y);
        }
    }
    std::vector<int> dist(PICTURE_BYTES, 1000);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            bool l = landmask[y * WIDTH + x];
            for (int d = 0; d < 4; ++d) {
                int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                if (nx >= 0 && nx < WIDTH && ny >= 0 && ny < HEIGHT &&
                    bool(landmask[ny * WIDTH + nx]) != l) {
                    dist[y * WIDTH + x] = 1;
                }
            }
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < PICTURE_BYTES; ++i) {
            int k = pass == 0 ? i : PICTURE_BYTES - 1 - i;
            int x = k % WIDTH, y = k / WIDTH;
            int s = pass == 0 ? -1 : 1;
            int best = dist[k];
            if (x + s >= 0 && x + s < WIDTH) {
                best = std::min(best, dist[k + s] + 2);
            }
            if (y + s >= 0 && y + s < HEIGHT) {
                best = std::min(best, dist[k + s * WIDTH] + 2);
                if (x + s >= 0 && x + s < WIDTH) {
                    best = std::min(best, dist[k + s * WIDTH + s] + 3);
                }
                if (x - s >= 0 && x - s < WIDTH) {
                    best = std::min(best, dist[k + s * WIDTH - s] + 3);
                }
            }
            dist[k] = best;
        }
    }

    const double rose_x = 22, rose_y = 78;
    p.canvas.fill([&](int x, int y) {
        int k = y * WIDTH + x;
        int d = dist[k];
        if (!landmask[k]) {
            bool black = inside(BLACK_SEA, x + 0.5, y + 0.5);
            double t = 0.25 + std::max(0.0, 10.0 - d) / 10.0 * 0.6;
            t += (fbm(x / 18.0, y / 18.0, 3, 92) - 0.5) * 0.25;
            // Rings of darker water along the shore, as a chart draws its shallows.
            if (d == 6 || d == 11) {
                t -= 0.12;
            }
            // Little wave strokes scattered over open water.
            if (d > 12 && (x % 9 < 3) && ((y + (x / 9) * 5) % 11 == 0) &&
                hash01(x / 9, y / 11, 93) > 0.45) {
                return sea_ink.at(0.6);
            }
            return black ? black_sea.dither(t, x, y) : sea.dither(t, x, y);
        }
        if (d <= 1) {
            return coast.at(0.2);
        }
        if (d == 2) {
            return coast.at(0.9);
        }
        // Relief lit from the north-west: lowland greens, ochre hills, brown mountains.
        double h = height(dist, x, y);
        double slope = height(dist, x - 1, y - 1) - height(dist, x + 1, y + 1);
        double light = 0.6 + slope * 4.0 + (fbm(x / 2.5, y / 2.5, 2, 94) - 0.5) * 0.15;
        double band = h + (bayer(x, y) - 0.5) * 0.12;
        if (band < 0.3) {
            // The African shore is desert, but for the green valley of the Nile.
            bool desert = inside(AFRICA, x + 0.5, y + 0.5) &&
                          std::fabs(x - (236 + (y - 170) * 0.35)) > 5 + (y - 170) * 0.1;
            return desert ? sand.dither(light, x, y) : lowland.dither(light, x, y);
        }
        if (band < 0.6) {
            return land.dither(light, x, y);
        }
        return mountain.dither(light - 0.1 + (band - 0.6) * 0.6, x, y);
    });

    // Rhumb lines from the compass rose, drawn only over the sea.
    for (int i = 0; i < 16; ++i) {
        double ang = i * 3.14159265 / 8;
        for (int s = 18; s < 420; ++s) {
            int x = int(std::lround(rose_x + std::cos(ang) * s));
            int y = int(std::lround(rose_y + std::sin(ang) * s));
            if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) {
                break;
            }
            if (!landmask[y * WIDTH + x] && dist[y * WIDTH + x] > 2) {
                p.canvas.plot(x, y, sea_ink.at(i % 2 ? 0.45 : 0.2));
            }
        }
    }
    // The compass rose itself, gold and red.
    for (int i = 0; i < 16; ++i) {
        double ang = i * 3.14159265 / 8;
        double len = i % 4 == 0 ? 17 : i % 2 == 0 ? 11 : 7;
        double w = i % 4 == 0 ? 3 : 2;
        Point tip{rose_x + std::sin(ang) * len, rose_y - std::cos(ang) * len};
        Point l{rose_x + std::sin(ang - 1.5708) * w, rose_y - std::cos(ang - 1.5708) * w};
        Point r{rose_x + std::sin(ang + 1.5708) * w, rose_y - std::cos(ang + 1.5708) * w};
        const Ramp& c = i == 0 ? red : gold;
        p.canvas.fill_polygon({{rose_x, rose_y}, l, tip}, solid(c.at(0.85)));
        p.canvas.fill_polygon({{rose_x, rose_y}, tip, r}, solid(c.at(0.35)));
    }
    p.canvas.fill_ellipse(rose_x, rose_y, 2, 2, solid(red.at(0.8)));

    // A narrow frame around the chart.
    p.canvas.fill_rect(0, 0, WIDTH - 1, HEIGHT - 1, [&](int x, int y) {
        int e = std::min({x, y, WIDTH - 1 - x, HEIGHT - 1 - y});
        if (e > 2) {
            return p.canvas.get(x, y);
        }
        if (e == 1) {
            return ((x + y) / 4) % 2 ? gold.at(0.7) : frame.at(0.2);
        }
        return frame.at(e == 0 ? 0.1 : 0.5);
    });
}

} // namespace pictures
