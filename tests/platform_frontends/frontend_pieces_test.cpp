// The host-side pieces the frontends share: the window's font, code page 437, key translation,
// the 4:3 fit and the sharp scaling.
#include "cp437.h"
#include "host_keys.h"
#include "keys.h"
#include "pc.h"
#include "screen_image.h"
#include "sharp_scaler.h"
#include "text_font.h"
#include "two_pass_reference.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each glyph byte is one row of the cell with bit 7 as its leftmost pixel, so x runs 0 to 7 from
// the left and y 0 to 15 from the top. For x = 3 the mask is 0x10.
bool lit(const pc::Glyph& glyph, int x, int y) {
    return glyph[y] & (0x80 >> x);
}

// Line pieces must touch the cell edges exactly where their lines leave the cell, or frames
// drawn from them would show gaps or stubs.
TEST(TextFont, LineDrawingReachesTheEdgesItsArmsPointTo) {
    struct Arms {
        uint8_t character;
        bool up, down, left, right;
    };
    // The flags follow the order up, down, left, right. 0xC9, a top left corner, has arms down and
    // right only, so its top row and left column must stay empty.
    const Arms cases[] = {
        {0xB3, true, true, false, false}, {0xC4, false, false, true, true},
        {0xC9, false, true, false, true}, {0xBB, false, true, true, false},
        {0xC8, true, false, false, true}, {0xBC, true, false, true, false},
        {0xCE, true, true, true, true},   {0xD1, false, true, true, true},
        {0xB6, true, true, true, false},  {0xDA, false, true, false, true},
    };
    for (const Arms& arms : cases) {
        const pc::Glyph& glyph = pc::text_glyph(arms.character);
        bool top = false, bottom = false, left = false, right = false;
        // One lit pixel anywhere on an edge counts as reaching it, so single and double lines pass
        // through the same check.
        for (int x = 0; x < 8; ++x) {
            top = top || lit(glyph, x, 0);
            bottom = bottom || lit(glyph, x, 15);
        }
        for (int y = 0; y < 16; ++y) {
            left = left || lit(glyph, 0, y);
            right = right || lit(glyph, 7, y);
        }
        // Comparing for equality catches both mistakes: an arm that stops short of its edge and a
        // stub on an edge that has no arm.
        EXPECT_EQ(top, arms.up) << std::hex << int{arms.character};
        EXPECT_EQ(bottom, arms.down) << std::hex << int{arms.character};
        EXPECT_EQ(left, arms.left) << std::hex << int{arms.character};
        EXPECT_EQ(right, arms.right) << std::hex << int{arms.character};
    }
    // Double lines are two lines: a gap between them across the cell.
    const pc::Glyph& double_horizontal = pc::text_glyph(0xCD);
    EXPECT_TRUE(lit(double_horizontal, 0, 6));
    EXPECT_FALSE(lit(double_horizontal, 0, 7));
    EXPECT_TRUE(lit(double_horizontal, 0, 8));
}

TEST(TextFont, EveryPrintableAsciiCharacterHasItsOwnDrawing) {
    // The range starts after the space, which is meant to be blank and gets its own check below,
    // and ends before 0x7F.
    for (int a = 0x21; a < 0x7F; ++a) {
        EXPECT_NE(pc::text_glyph(static_cast<uint8_t>(a)), pc::Glyph{}) << char(a);
        // Starting at a + 1 compares each pair once and never a character with itself.
        for (int b = a + 1; b < 0x7F; ++b)
            EXPECT_NE(pc::text_glyph(static_cast<uint8_t>(a)),
                      pc::text_glyph(static_cast<uint8_t>(b)))
                << char(a) << " and " << char(b);
    }
    EXPECT_EQ(pc::text_glyph(' '), pc::Glyph{});
    // Accented letters carry a mark their base letter lacks, and differ from each other.
    const uint8_t marked[] = {0x82, 0x8A, 0x88, 0x89}; // é è ê ë
    for (uint8_t a : marked) {
        EXPECT_NE(pc::text_glyph(a), pc::text_glyph('e')) << int{a};
        // The glyph of 0x7F stands for what an undrawn character shows, so an accented letter
        // equal to it would have no drawing of its own.
        EXPECT_NE(pc::text_glyph(a), pc::text_glyph(0x7F)) << int{a}; // no drawing for 0x7F
        for (uint8_t b : marked) {
            if (a != b) {
                EXPECT_NE(pc::text_glyph(a), pc::text_glyph(b)) << int{a} << " " << int{b};
            }
        }
    }
    pc::Glyph full;
    full.fill(0xFF);
    // All 128 pixels must be lit, otherwise neighbouring solid blocks would show seams.
    EXPECT_EQ(pc::text_glyph(0xDB), full);
}

TEST(Cp437, UnicodeMappingRoundTripsTheUpperHalf) {
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would never
    // end. A successful round trip also means that no two upper codes share a Unicode character,
    // since the way back could return only one of them.
    for (int c = 0x80; c < 0x100; ++c)
        EXPECT_EQ(pc::unicode_to_cp437(pc::cp437_to_unicode(static_cast<uint8_t>(c))), c) << c;
    EXPECT_EQ(pc::cp437_to_unicode(0xC9), U'\u2554');
    EXPECT_EQ(pc::cp437_to_unicode(0xB0), U'\u2591');
    EXPECT_EQ(pc::cp437_to_unicode('A'), U'A');
    EXPECT_EQ(pc::unicode_to_cp437(U'\u20AC'), 0); // no euro sign on the PC
}

TEST(HostKeys, CtrlAltAndForeignCharacters) {
    // A key code holds the scan code in its high byte and the character in its low byte. Ctrl+C is
    // scan code 0x2E with 3, the letter's place in the alphabet; the capital A below shows that
    // either case is accepted.
    EXPECT_EQ(pc::bios_key_ctrl_letter('c'), 0x2E03);
    EXPECT_EQ(pc::bios_key_ctrl_letter('A'), 0x1E01);
    // Alt combinations carry no character, so the low byte is 0 and the program has to tell them
    // apart by scan code.
    EXPECT_EQ(pc::bios_key_alt_letter('x'), 0x2D00);
    EXPECT_EQ(pc::bios_key_for_unicode(U'q'), 0x1071);
    // A character outside ASCII arrives with scan code 0 and its code page 437 value, here 0x82.
    // One that the code page lacks gives 0, meaning no key at all.
    EXPECT_EQ(pc::bios_key_for_unicode(U'\u00E9'), 0x0082); // é
    EXPECT_EQ(pc::bios_key_for_unicode(U'\u20AC'), 0);
    EXPECT_EQ(pc::bios_shift_flags_for(false, false, false, false), 0);
    EXPECT_EQ(pc::bios_shift_flags_for(true, false, false, true),
              pc::SHIFT_FLAG_LEFT_SHIFT | pc::SHIFT_FLAG_CAPS_LOCK);
    EXPECT_EQ(pc::bios_shift_flags_for(false, true, true, false),
              pc::SHIFT_FLAG_CTRL | pc::SHIFT_FLAG_ALT);
}

// The page names keys as KeyboardEvent.key does; each reaches the game as the window's would.
TEST(HostKeys, WebPageKeysMatchTheWindowsCodes) {
    struct Case {
        const char* key;
        bool ctrl, alt;
        uint16_t bios;
    };
    // Rows that expect 0 are keys the game must not receive. F0 and F11 sit just outside the
    // accepted function keys, and "ab" shows that an unknown name is not cut down to its first
    // letter. "a" and "A" share scan code 0x1E and differ only in the character byte.
    const Case cases[] = {
        {"Enter", false, false, pc::KEY_ENTER},
        {"ArrowLeft", false, false, pc::KEY_LEFT},
        {"Backspace", true, false, pc::KEY_BACKSPACE},
        {"F1", false, false, pc::KEY_F1},
        {"F10", false, false, 0x4400},
        {"F11", false, false, 0},
        {"F0", false, false, 0},
        {"a", false, false, 0x1E61},
        {"A", false, false, 0x1E41},
        {" ", false, false, pc::KEY_SPACE},
        {"c", true, false, 0x2E03},
        {"x", false, true, 0x2D00},
        {"1", true, false, 0},
        {"\u00E9", false, false, 0x0082}, // é
        {"\u20AC", false, false, 0},      // no euro sign on the PC
        {"Shift", false, false, 0},
        {"ab", false, false, 0},
        {"", false, false, 0},
        {"\xC3", false, false, 0}, // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::bios_key_for_web_key(c.key, c.ctrl, c.alt), c.bios)
            << c.key << " ctrl " << c.ctrl << " alt " << c.alt;
    }
}

TEST(ScreenImage, FitsA4By3PictureCentredWithBars) {
    struct Case {
        int width, height;
        pc::Viewport expected;
    };
    // At 1000x600 the height limits the picture: 600 * 4 / 3 = 800 wide, leaving 200 to split into
    // two bars of 100. At 321x241 the width limits it: 321 * 3 / 4 rounds down to 240, and half of
    // the one spare line is 0, so y stays 0.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1000, 600, {100, 0, 800, 600}},
        {800, 800, {0, 100, 800, 600}},
        {321, 241, {0, 0, 321, 240}},
    };
    for (const Case& c : cases) {
        pc::Viewport view = pc::fit_4_3(c.width, c.height);
        EXPECT_EQ(view.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(view.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(view.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(view.height, c.expected.height) << c.width << "x" << c.height;
    }
    // Full DAC intensity must become full 8-bit intensity. Merely shifting 63 left by two would
    // give 252, and white would come out slightly grey.
    EXPECT_EQ(pc::dac_to_8bit(63), 255);
    EXPECT_EQ(pc::dac_to_8bit(0), 0);
}

} // namespace

namespace {

// The cursor covers its scan lines (counted in an 8-line cell) in the colour of the cell's
// characters; a hidden cursor leaves the cell alone.
// Window and page both map the pointer through the picture's place in the window.
TEST(ScreenImage, PointsOfTheWindowLandOnTheScreenPixelUnderThem) {
    int x = -1, y = -1;
    // The picture fills this window at 3 by 3.6 window pixels per screen pixel, so 301 / 3 and 361
    // / 3.6 both round down to 100.
    ASSERT_TRUE(pc::window_point_to_screen(960, 720, 301, 361, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    // The picture covers columns 100 to 899, so 99 lies in the left bar and is clamped to column
    // 0. Row 599 is 599 / 3 = 199 after rounding down.
    ASSERT_TRUE(pc::window_point_to_screen(1000, 600, 99, 599, x, y)); // bars left and right
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 199);
    // Column 900 is the first one of the right bar and -5 is above the window; both are clamped to
    // the nearest screen edge instead of being refused.
    ASSERT_TRUE(pc::window_point_to_screen(1000, 600, 900, -5, x, y));
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 0);
    // An empty window has no picture to map into, so the call reports failure rather than dividing
    // by a zero size.
    EXPECT_FALSE(pc::window_point_to_screen(0, 0, 0, 0, x, y));
}

TEST(ScreenImage, DrawsTheTextCursorOverItsScanLines) {
    std::vector<uint8_t> cells(pc::TEXT_COLUMNS * pc::TEXT_ROWS * 2, 0);
    for (size_t i = 0; i < cells.size(); i += 2) {
        // Spaces have no lit pixels, so any yellow found later can come only from the cursor.
        cells[i] = ' ';
        cells[i + 1] = 0x1E; // yellow on blue
    }
    pc::ScreenView screen;
    screen.text = cells.data();
    screen.cursor_visible = true;
    screen.cursor_row = 2;
    screen.cursor_column = 5;
    screen.cursor_start_line = 6;
    screen.cursor_end_line = 7;
    std::vector<uint32_t> pixels(pc::TEXT_PIXEL_WIDTH * pc::TEXT_PIXEL_HEIGHT);
    auto at = [&](int row, int column, int y) {
        // Cells are 8 pixels wide and 16 high. The offset of 3 samples a column inside the cell,
        // away from its borders.
        return pixels[static_cast<size_t>((row * 16 + y) * pc::TEXT_PIXEL_WIDTH + column * 8 + 3)];
    };
    const uint32_t yellow = 0xFFFFFF55, blue = 0xFF0000AA;

    pc::render_text(screen, pixels.data());
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(at(2, 5, y), y >= 12 ? yellow : blue) << y;
    EXPECT_EQ(at(2, 6, 14), blue);

    screen.cursor_visible = false;
    // Drawing into the same buffer shows that the cell is fully repainted and no trace of the
    // earlier cursor stays behind.
    pc::render_text(screen, pixels.data());
    EXPECT_EQ(at(2, 5, 14), blue);
}

// ---- Sharp scaling ---------------------------------------------------------------------------

std::vector<uint32_t> test_picture(int width, int height, int seed) {
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The hash gives blocks 3 pixels wide and 2 high, so the picture has both flat areas
            // and hard edges, and is the same on every run. The arithmetic is unsigned, so
            // overflow simply wraps.
            const uint32_t n =
                static_cast<uint32_t>((x / 3 + seed) * 2654435761u ^ (y / 2) * 40503u);
            picture[static_cast<size_t>(y) * width + x] = 0xFF000000u | (n & 0xFFFFFF);
        }
    return picture;
}

std::vector<uint32_t> scaled(pc::SharpScaler& scaler, const std::vector<uint32_t>& source,
                             int width, int height, int window_width, int window_height) {
    // The window starts opaque black because the bars lie outside the fitted picture and still
    // take part in the comparisons.
    std::vector<uint32_t> out(static_cast<size_t>(window_width) * window_height, 0xFF000000u);
    // The scaler has to know the source size and the target place before it scales. It belongs to
    // the caller and stays configured, so later calls can scale just a part.
    scaler.configure(width, height, pc::fit_4_3(window_width, window_height));
    scaler.scale(source.data(), 0, 0, width, height, out.data(), window_width);
    return out;
}

// The one-pass scaling shows what the enlarge-then-smooth passes it replaced showed, bars and
// all, for both screens at whole multiples, between them and below the screen's own size.
TEST(SharpScaler, ShowsWhatTheTwoPassScalingShowed) {
    const struct {
        int width, height, window_width, window_height;
    } cases[] = {{320, 200, 960, 720},   {320, 200, 1000, 600}, {320, 200, 700, 500},
                 {320, 200, 1280, 1024}, {640, 400, 960, 720},  {640, 400, 320, 240},
                 {640, 400, 1100, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.window_width
                                        << "x" << c.window_height);
        const std::vector<uint32_t> source = test_picture(c.width, c.height, 1);
        pc::SharpScaler scaler;
        // A difference of up to 2 in a colour channel is accepted, which leaves room for rounding
        // at different points but not for a visibly different picture.
        EXPECT_LE(
            largest_channel_difference(
                scaled(scaler, source, c.width, c.height, c.window_width, c.window_height),
                two_pass_reference(source, c.width, c.height, c.window_width, c.window_height)),
            2);
    }
}

// Scaling only a changed rectangle leaves the window as scaling everything again would, and
// touches only the rectangle it answers.
TEST(SharpScaler, AChangedRectangleUpdatesExactlyWhatItReaches) {
    // The fitted picture is 933x700, about 2.9 by 3.5 window pixels per screen pixel. With such
    // uneven factors, the edges of a changed rectangle do not generally fall on window pixel
    // borders.
    const int width = 320, height = 200, window_width = 1000, window_height = 700;
    std::vector<uint32_t> source = test_picture(width, height, 1);
    pc::SharpScaler scaler;
    std::vector<uint32_t> window =
        scaled(scaler, source, width, height, window_width, window_height);
    // Rectangles are half open, so {0, 0, 1, 1} is a single pixel. The cases cover an inner block,
    // two opposite corners, where nothing lies beyond the edge, and one full row.
    const struct {
        int x0, y0, x1, y1;
    } changes[] = {{100, 50, 116, 66}, {0, 0, 1, 1}, {319, 199, 320, 200}, {0, 90, 320, 91}};
    for (const auto& c : changes) {
        // Flipping all colour bits guarantees that each pixel in the rectangle really changes,
        // while its alpha stays opaque.
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x)
                source[static_cast<size_t>(y) * width + x] ^= 0x00FFFFFF;
        std::vector<uint32_t> before = window;
        // The same window and scaler are carried from one change to the next, so an error left by
        // one partial update would also show up in the following ones.
        const pc::Viewport written =
            scaler.scale(source.data(), c.x0, c.y0, c.x1, c.y1, window.data(), window_width);
        // A new scaler redraws the whole picture without any state from earlier calls. The match
        // must be exact, as a small difference would appear as a seam around the updated part.
        pc::SharpScaler fresh;
        EXPECT_EQ(window, scaled(fresh, source, width, height, window_width, window_height));
        for (int y = 0; y < window_height; ++y)
            for (int x = 0; x < window_width; ++x) {
                const bool inside = x >= written.x && x < written.x + written.width &&
                                    y >= written.y && y < written.y + written.height;
                const size_t at = static_cast<size_t>(y) * window_width + x;
                if (!inside && window[at] != before[at]) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " outside " << written.x << ","
                                  << written.y << " " << written.width << "x" << written.height;
                    // The first stray pixel ends the test; going on could report the same mistake
                    // for hundreds of thousands of pixels.
                    return;
                }
            }
    }
}

} // namespace
