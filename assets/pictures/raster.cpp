/*
 * Turns brightness values into palette indexes and writes them to a 320 x 200 canvas. A Palette
 * hands out consecutive runs of indexes as ramps, a Ramp maps a value in 0..1 to one of its
 * entries, and the canvas fills ask a shader for the index of the pixels they cover after clipping
 * to the picture. Ramps have to be allocated before nearest is asked for a match, because it looks
 * only at allocated entries and the shared band. Colours are kept on a 0..255 scale and reduced to
 * 6 bits only when the palette's bytes are taken. Noise and hashing keep no state, so the same
 * arguments give the same picture.
 */
#include "raster.h"

#include "interface_colours.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pictures {

Rgb hex(uint32_t rrggbb) {
    return {double((rrggbb >> 16) & 0xff), double((rrggbb >> 8) & 0xff), double(rrggbb & 0xff)};
}

// t = 0 gives a and t = 1 gives b. Values outside that range are not clamped and extrapolate.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Masking with 7 repeats the matrix in both directions, for negative coordinates as well. Adding
// 0.5 keeps the result between about 0.008 and 0.992, so it never reaches 0 or 1.
double bayer(int x, int y) {
    static constexpr uint8_t m[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    return (m[y & 7][x & 7] + 0.5) / 64.0;
}

// Rounds to the nearest entry: with 5 entries, t = 0.6 gives 0.6 * 4 = 2.4, hence first + 2.
uint8_t Ramp::at(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    return uint8_t(first + int(std::lround(t * (count - 1))));
}

uint8_t Ramp::dither(double t, int x, int y) const {
    t = std::clamp(t, 0.0, 1.0);
    double v = t * (count - 1);
    int i = int(v);
    // The fraction decides how many pixels take the next entry. With 5 entries and t = 0.6, v is
    // 2.4, so the pixels whose threshold is below 0.4 move from entry 2 to entry 3. The second
    // test keeps the index inside the ramp.
    if (v - i > bayer(x, y) && i < count - 1) {
        ++i;
    }
    return uint8_t(first + i);
}

Palette::Palette() {
    entries_.fill(Rgb{0, 0, 0});
    // Six-bit components are scaled by 4, so 63 becomes 252, and bytes() divides by 4 again and
    // returns the same values.
    for (int i = 0; i < SHARED_BAND_COUNT; ++i) {
        const Rgb6 c = SHARED_BAND[i];
        entries_[SHARED_BAND_FIRST + i] = {c.r * 4.0, c.g * 4.0, c.b * 4.0};
    }
    // Until the game applies its preset, the top entries show the scene's interface colours.
    for (const InterfaceColour& c : SCENE_COLOURS) {
        entries_[c.index] = {c.red * 4.0, c.green * 4.0, c.blue * 4.0};
    }
    // Even indexes from 240 to 247 become black and odd ones white. This runs last, so it replaces
    // whatever the loops above put at these indexes.
    for (int i = 240; i < 248; ++i) {
        entries_[i] = (i & 1) ? Rgb{252, 252, 252} : Rgb{0, 0, 0};
    }
}

Ramp Palette::ramp(int count, std::initializer_list<Rgb> stops) {
    // Checked before anything is written, so a throw leaves the palette and next_ unchanged. Ramps
    // may not run into the shared band.
    if (count < 1 || next_ + count > PICTURE_COLOURS || stops.size() == 0) {
        throw std::runtime_error("palette ramps exceed the picture's colours");
    }
    std::vector<Rgb> s(stops);
    for (int i = 0; i < count; ++i) {
        // A ramp of one entry takes the first stop, and the test avoids a division by zero.
        double t = count == 1 ? 0.0 : double(i) / (count - 1);
        // pos counts in stops: its whole part picks the pair and its fraction the blend. With 5
        // entries and 3 stops, entry 3 has t = 0.75 and pos = 1.5, halfway between the second and
        // third stops.
        double pos = t * double(s.size() - 1);
        size_t k = std::min(size_t(pos), s.size() - 1);
        double f = pos - double(k);
        // The last entry lands exactly on the last stop, which has no successor to mix with.
        entries_[next_ + i] = k + 1 < s.size() ? mix(s[k], s[k + 1], f) : s[k];
    }
    Ramp r{next_, count};
    next_ += count;
    return r;
}

// Writes straight to the entry and does not move next_, so a later ramp may overwrite an index at
// or above next_. The index must be 0..255.
void Palette::set(int index, Rgb colour) {
    entries_[index] = colour;
}

uint8_t Palette::nearest(Rgb c) const {
    int best = 0;
    double best_d = 1e30;
    for (int i = 0; i < SHARED_BAND_FIRST + SHARED_BAND_COUNT; ++i) {
        // Indexes between the last ramp and the shared band belong to no ramp yet, so they are
        // left out of the search.
        if (i >= next_ && i < SHARED_BAND_FIRST) {
            continue;
        }
        const Rgb& e = entries_[i];
        // Weighted the way the eye weighs the components.
        double d = 3 * (e.r - c.r) * (e.r - c.r) + 4 * (e.g - c.g) * (e.g - c.g) +
                   2 * (e.b - c.b) * (e.b - c.b);
        // The strict comparison lets the lowest index win a tie.
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return uint8_t(best);
}

std::array<uint8_t, PALETTE_BYTES> Palette::bytes() const {
    std::array<uint8_t, PALETTE_BYTES> out{};
    for (int i = 0; i < 256; ++i) {
        const Rgb& e = entries_[i];
        // The clamp is needed at the top end: 255 / 4 = 63.75 rounds to 64, which does not fit in
        // 6 bits.
        out[i * 3] = uint8_t(std::clamp(std::lround(e.r / 4.0), 0L, 63L));
        out[i * 3 + 1] = uint8_t(std::clamp(std::lround(e.g / 4.0), 0L, 63L));
        out[i * 3 + 2] = uint8_t(std::clamp(std::lround(e.b / 4.0), 0L, 63L));
    }
    return out;
}

Canvas::Canvas() {
    pixels_.fill(0);
}

uint8_t Canvas::get(int x, int y) const {
    x = std::clamp(x, 0, WIDTH - 1);
    y = std::clamp(y, 0, HEIGHT - 1);
    return pixels_[y * WIDTH + x];
}

// Points outside the picture are dropped, which lets line and the scenery painters run over the
// edges without their own checks.
void Canvas::plot(int x, int y, uint8_t c) {
    if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) {
        pixels_[y * WIDTH + x] = c;
    }
}

void Canvas::fill(const Shader& shader) {
    fill_rect(0, 0, WIDTH - 1, HEIGHT - 1, shader);
}

// Clipping changes only which pixels are visited. The shader still receives picture coordinates,
// and a rectangle wholly outside leaves the loops empty.
void Canvas::fill_rect(int x0, int y0, int x1, int y1, const Shader& shader) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, WIDTH - 1);
    y1 = std::min(y1, HEIGHT - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            pixels_[y * WIDTH + x] = shader(x, y);
        }
    }
}

// Scanline fill by the even-odd rule: for each row it finds where the outline crosses the row's
// centre, sorts the crossings and fills between pairs. The outline closes itself from the last
// point to the first.
void Canvas::fill_polygon(const std::vector<Point>& points, const Shader& shader) {
    if (points.size() < 3) {
        return;
    }
    double ymin = 1e9, ymax = -1e9;
    for (const Point& p : points) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // Only rows whose centre lies inside the shape count: a top at 10.6 gives ceil(10.1) = 11, as
    // the centre of row 10 is at 10.5.
    int y0 = std::max(0, int(std::ceil(ymin - 0.5)));
    int y1 = std::min(HEIGHT - 1, int(std::floor(ymax - 0.5)));
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // An edge includes its upper end but not its lower one, so a corner exactly on the
            // scan line is not counted twice where the outline passes through it. Horizontal edges
            // fail both tests, which keeps the division below away from zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Takes the pixels whose centres lie in the span: crossings at 3.2 and 7.4 fill
            // columns 3 to 6.
            int xa = std::max(0, int(std::ceil(xs[i] - 0.5)));
            int xb = std::min(WIDTH - 1, int(std::floor(xs[i + 1] - 0.5)));
            for (int x = xa; x <= xb; ++x) {
                pixels_[y * WIDTH + x] = shader(x, y);
            }
        }
    }
}

void Canvas::fill_ellipse(double cx, double cy, double rx, double ry, const Shader& shader) {
    int y0 = std::max(0, int(std::floor(cy - ry)));
    int y1 = std::min(HEIGHT - 1, int(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y) {
        // dy is the row's distance from the centre as a fraction of ry. Rows beyond 1 are skipped,
        // which also keeps the square root below real. At dy = 0.6 the half width is 0.8 * rx.
        double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1) {
            continue;
        }
        double half = rx * std::sqrt(1 - dy * dy);
        int xa = std::max(0, int(std::ceil(cx - half - 0.5)));
        int xb = std::min(WIDTH - 1, int(std::floor(cx + half - 0.5)));
        for (int x = xa; x <= xb; ++x) {
            pixels_[y * WIDTH + x] = shader(x, y);
        }
    }
}

void Canvas::line(double x0, double y0, double x1, double y1, uint8_t c) {
    // The extra step makes the count at least 1, so a line of a single point does not divide by
    // zero.
    int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        plot(int(std::floor(x0 + (x1 - x0) * t + 0.5)), int(std::floor(y0 + (y1 - y0) * t + 0.5)),
             c);
    }
}

void Canvas::fill_below(int x0, int x1, const std::function<double(int)>& top, int bottom,
                        const Shader& shader) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, WIDTH - 1);
    bottom = std::min(bottom, HEIGHT - 1);
    for (int x = x0; x <= x1; ++x) {
        // top is called once per column and rounded to a row. Where it lies below bottom, the
        // column stays untouched.
        int y0 = std::max(0, int(std::lround(top(x))));
        for (int y = y0; y <= bottom; ++y) {
            pixels_[y * WIDTH + x] = shader(x, y);
        }
    }
}

Shader solid(uint8_t c) {
    return [c](int, int) { return c; };
}

// The sums are unsigned so that overflow wraps in a defined way, and negative coordinates convert
// cleanly. Keeping 24 bits and dividing by 2^24 makes the result lie in 0..1 with 1 excluded.
double hash01(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0x1000000);
}

double noise(double x, double y, uint32_t seed) {
    // floor rather than a plain cast, because a cast rounds negative values towards zero and would
    // fold the two cells around 0 into one.
    int xi = int(std::floor(x));
    int yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    // These weights have zero slope at the lattice points, so no creases show between cells. A
    // fraction of 0.25 becomes 0.15625.
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = hash01(xi, yi, seed), b = hash01(xi + 1, yi, seed);
    double c = hash01(xi, yi + 1, seed), d = hash01(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Adds layers of noise, each half as strong and about twice as fine as the one before, with its
// own seed. Dividing by the summed strengths, 0.875 for 3 octaves, keeps the result in 0..1.
// octaves must be at least 1.
double fbm(double x, double y, int octaves, uint32_t seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

namespace {

// Seven strings of five characters, top row first, where '#' marks a set pixel.
struct Glyph {
    char c;
    const char* rows[7];
};

// Holds capitals, digits and a few punctuation marks. Lower-case letters and the space are absent,
// so they come out blank.
constexpr Glyph GLYPHS[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
};

const Glyph* find_glyph(char c) {
    for (const Glyph& g : GLYPHS) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace

bool glyph_bit(char c, int col, int row) {
    const Glyph* g = find_glyph(c);
    // The null and range tests come before the table access, so unknown characters and outside
    // positions give false.
    return g && col >= 0 && col < 5 && row >= 0 && row < 7 && g->rows[row][col] == '#';
}

int text_width(std::string_view text, int scale) {
    // The last character has no gap after it: four characters at scale 2 take 4 * 12 - 2 = 46
    // pixels.
    return text.empty() ? 0 : int(text.size()) * 6 * scale - scale;
}

void draw_text(Canvas& canvas, int x, int y, std::string_view text, int scale,
               const Shader& shader) {
    for (char c : text) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (!glyph_bit(c, col, row)) {
                    continue;
                }
                for (int sy = 0; sy < scale; ++sy) {
                    for (int sx = 0; sx < scale; ++sx) {
                        int px = x + col * scale + sx, py = y + row * scale + sy;
                        // plot would drop outside points anyway, but testing first means the
                        // shader is called only with coordinates inside the picture.
                        if (px >= 0 && px < WIDTH && py >= 0 && py < HEIGHT) {
                            canvas.plot(px, py, shader(px, py));
                        }
                    }
                }
            }
        }
        x += 6 * scale;
    }
}

} // namespace pictures
