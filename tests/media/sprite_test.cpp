/*
 * Checks the sprite loader and drawing, the mouse cursor built on them, and the mouse driver
 * calls. Tests write small SPR files with known pixels, load or draw them on the harness's
 * machine, and compare single screen pixels. The cursor tests first paint a backdrop whose colours
 * follow from the position, so that any pixel the cursor fails to restore shows up. Screen and
 * cursor state last from one on_machine call to the next, which is why some tests call
 * reset_media_state between their parts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cursor.h"
#include "display.h"
#include "media_fixtures.h"
#include "mouse_calls.h"
#include "sprite.h"

using namespace media_test;

namespace {

using SpriteTest = MediaTest;

// The size must not exceed the number of bytes; there is no check.
Bytes prefix(const Bytes& bytes, size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size));
}

// The value follows from the position over all frames together: pixel 256, the first of a 16 x 16
// sprite's second frame, is 1 + 256 % 200 = 57. Values run from 1 to 200, so 0 is left to mean out
// of bounds in sprite_pixel.
Bytes patterned_pixels(int size, int frames) {
    Bytes pixels(static_cast<size_t>(size * size * frames));
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(1 + i % 200);
    }
    return pixels;
}

// The cuts follow the file's layout: magic at 0 to 3, version at 4, width at 5, height at 6, frame
// count at 7, transparent colour at 8, reserved bytes up to 15, palette from 16 to 783, then the
// pixels. A file cut to n bytes must name the field that starts at or runs past n. With 9 frames
// claimed the count is reported and not the lack of pixels, so it is checked before they are read.
TEST_F(SpriteTest, LoaderErrorTexts) {
    on_machine([&] {
        const Bytes valid = sprite_file(16, 2, 0, patterned_pixels(16, 2));
        Bytes header = prefix(valid, 16);
        auto with = [&](size_t offset, uint8_t value) {
            Bytes bytes = valid;
            bytes[offset] = value;
            return bytes;
        };
        Bytes wide = with(6, 32); // 16 x 32
        struct Case {
            Bytes bytes;
            const char* text;
        };
        const Case cases[] = {
            {{}, "EMPTY FILE"},
            {{'X', 'Y'}, "HEADER TOO SHORT"},
            {{'D', 'S', 'P'}, "HEADER TOO SHORT"},
            {{'D', 'S', 'P', 'X'}, "BAD SPR MAGIC"},
            {prefix(valid, 4), "MISSING VERSION"},
            {with(4, 2), "UNSUPPORTED SPR VERSION"},
            {prefix(valid, 5), "MISSING WIDTH"},
            {prefix(valid, 6), "MISSING HEIGHT"},
            {prefix(valid, 7), "MISSING FRAME COUNT"},
            {prefix(valid, 8), "MISSING TRANSPARENT COLOR"},
            {prefix(valid, 15), "RESERVED HEADER TOO SHORT"},
            {wide, "BAD SPR SIZE"},
            {with(5, 8), "BAD SPR SIZE"},
            {with(7, 0), "BAD FRAME COUNT"},
            {with(7, 9), "BAD FRAME COUNT"},
            {header, "PALETTE TOO SHORT"},
            {prefix(valid, 783), "PALETTE TOO SHORT"},
            {prefix(valid, 784), "SPR PIXEL DATA TOO SHORT"},
            {prefix(valid, valid.size() - 1), "SPR PIXEL DATA TOO SHORT"},
            {valid, "NO ERROR"},
        };
        for (const Case& c : cases) {
            write_bytes("T.SPR", c.bytes);
            Sprite sprite;
            const bool ok = std::string(c.text) == "NO ERROR";
            EXPECT_EQ(sprite_load("T.SPR", &sprite), ok ? 1 : 0) << c.text;
            EXPECT_STREQ(sprite_error_text(), c.text);
            // Pixels may be held only after a successful load, so a failed one leaves nothing
            // behind to free.
            EXPECT_EQ(sprite.pixels.is_null(), !ok) << c.text;
            sprite_free(&sprite);
        }
        Sprite sprite;
        EXPECT_EQ(sprite_load("NONE.SPR", &sprite), 0);
        EXPECT_STREQ(sprite_error_text(), "FILE NOT FOUND");
    });
}

// The two files differ in size, so the width tells which of them was opened.
TEST_F(SpriteTest, NameWithoutDotGetsSprExtension) {
    on_machine([&] {
        write_bytes("SHIP.SPR", sprite_file(32, 1, 0, patterned_pixels(32, 1)));
        write_bytes("SHIP.X", sprite_file(16, 1, 0, patterned_pixels(16, 1)));
        Sprite sprite;
        ASSERT_EQ(sprite_load("SHIP", &sprite), 1);
        EXPECT_EQ(sprite.width, 32);
        sprite_free(&sprite);
        ASSERT_EQ(sprite_load("SHIP.X", &sprite), 1);
        EXPECT_EQ(sprite.width, 16);
        sprite_free(&sprite);
        EXPECT_EQ(sprite_load("SHI.P.", &sprite), 0); // a dot anywhere: opened as given
    });
}

TEST_F(SpriteTest, NoRoomForThePixelsIsReported) {
    on_machine([&] {
        write_bytes("T.SPR", sprite_file(32, 8, 0, patterned_pixels(32, 8)));
        // Takes up memory until a block of 4096 is refused and never gives it back; the sprite's
        // 32 x 32 x 8 = 8192 bytes then find no room.
        while (!pc::far_alloc(4096).is_null()) {
        }
        Sprite sprite;
        EXPECT_EQ(sprite_load("T.SPR", &sprite), 0);
        EXPECT_STREQ(sprite_error_text(), "NOT ENOUGH MEMORY");
        EXPECT_TRUE(sprite.pixels.is_null());
    });
}

// The arguments of sprite_pixel are frame, x and y. In frame 1, x 3 and y 2 give index 256 + 2 x
// 16 + 3 = 291, so the value is 1 + 291 % 200 = 92. A frame or coordinate one past the end, a
// negative frame, a null sprite and a freed one all give 0.
TEST_F(SpriteTest, LoadedRecordAndPixelBounds) {
    on_machine([&] {
        write_bytes("T.SPR", sprite_file(16, 3, 7, patterned_pixels(16, 3)));
        Sprite sprite;
        ASSERT_EQ(sprite_load("T.SPR", &sprite), 1);
        EXPECT_EQ(sprite.frame_count, 3);
        EXPECT_EQ(sprite.transparent, 7);
        EXPECT_EQ(sprite.frame_size, 256);
        EXPECT_EQ(sprite.palette[3 * 10], 10);
        EXPECT_EQ(sprite_pixel(&sprite, 2, 15, 15), 1 + (2 * 256 + 255) % 200);
        EXPECT_EQ(sprite_pixel(&sprite, 1, 3, 2), 1 + (256 + 35) % 200);
        EXPECT_EQ(sprite_pixel(&sprite, 3, 0, 0), 0);
        EXPECT_EQ(sprite_pixel(&sprite, 0, 16, 0), 0);
        EXPECT_EQ(sprite_pixel(&sprite, 0, 0, 16), 0);
        EXPECT_EQ(sprite_pixel(&sprite, -1, 0, 0), 0);
        EXPECT_EQ(sprite_pixel(nullptr, 0, 0, 0), 0);
        sprite_free(&sprite);
        EXPECT_TRUE(sprite.pixels.is_null());
        EXPECT_EQ(sprite.width, 0);
        EXPECT_EQ(sprite_pixel(&sprite, 0, 0, 0), 0);
    });
}

// Frame 1 of a 32 x 32 sprite: colour 0 transparent on the left half, colour 50 + row on the
// right half; frame 0 all 99.
Sprite load_half_transparent() {
    // Frame 0 takes up the first 1024 bytes and keeps the 99s; the loop fills only frame 1. The
    // caller gets a sprite that holds its pixels and must pass it to sprite_free.
    Bytes pixels(2 * 1024, 99);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            pixels[1024 + y * 32 + x] = x < 16 ? 0 : static_cast<uint8_t>(50 + y);
        }
    }
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // when sprite_load opens it.
    std::ofstream("H.SPR", std::ios::binary) << as_string(sprite_file(32, 2, 0, pixels));
    Sprite sprite;
    EXPECT_EQ(sprite_load("H.SPR", &sprite), 1);
    return sprite;
}

TEST_F(SpriteTest, DrawScaledBlowsUpPixelsAndSkipsTransparentOnes) {
    on_machine([] {
        Sprite sprite = load_half_transparent();
        for (int x = 0; x < 320; ++x) {
            gfx_put_pixel(static_cast<int16_t>(x), 100, 3); // marks the backdrop
        }
        sprite_draw_scaled(&sprite, 10, 80, 1, 2);
        sprite_free(&sprite);
    });
    EXPECT_EQ(screen_pixel(10 + 31, 100), 3); // transparent half: backdrop stays
    EXPECT_EQ(screen_pixel(10 + 32, 80), 50); // column 16 starts at 10 + 2 x 16
    EXPECT_EQ(screen_pixel(10 + 63, 81), 50); // each pixel covers 2 x 2
    EXPECT_EQ(screen_pixel(10 + 63, 82), 51);
    EXPECT_EQ(screen_pixel(10 + 63, 80 + 63), 81); // row 31
    EXPECT_EQ(screen_pixel(10 + 64, 80), 0);       // 64 x 64 in all
    EXPECT_EQ(screen_pixel(10 + 63, 80 + 64), 0);

    // Clears away the first picture, since the checks below expect 0 around the new one.
    reset_media_state();
    on_machine([] {
        Sprite sprite = load_half_transparent();
        sprite_draw_scaled(&sprite, 0, 0, 1, 0);     // scale below 1 counts as 1
        sprite_draw_scaled(&sprite, 100, 100, 2, 1); // no such frame
        sprite_free(&sprite);
    });
    EXPECT_EQ(screen_pixel(16, 0), 50);
    EXPECT_EQ(screen_pixel(16, 1), 51);
    EXPECT_EQ(screen_pixel(32, 0), 0);
    EXPECT_EQ(screen_pixel(100, 100), 0);
}

// At (300, 190) the 64 x 64 picture would reach x 363 and y 253. Without a cut at the right edge,
// x 320 would land in column 0 of the next line, so the top line and left column are searched for
// stray pixels. This has to happen before the second draw, which covers that corner itself: from
// -40, 64 - 40 = 24 pixels remain, 0 to 23.
TEST_F(SpriteTest, DrawScaledCutsOffAtTheScreenEdges) {
    on_machine([&] {
        Sprite sprite = load_half_transparent();
        sprite_draw_scaled(&sprite, 300, 190, 0, 2);
        EXPECT_EQ(screen_pixel(319, 199), 99);
        EXPECT_EQ(screen_pixel(300, 190), 99);
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(screen_pixel(x, 0), 0) << x; // nothing wrapped to the top
        }
        for (int y = 0; y < 200; ++y) {
            ASSERT_EQ(screen_pixel(0, y), 0) << y; // nor to the left
        }
        sprite_draw_scaled(&sprite, -40, -40, 0, 2);
        EXPECT_EQ(screen_pixel(0, 0), 99);
        EXPECT_EQ(screen_pixel(23, 23), 99);
        EXPECT_EQ(screen_pixel(24, 0), 0);
        sprite_free(&sprite);
    });
}

// Both corners belong to the rectangle: with a right edge of 1, column 1 is painted and column 2
// is not. A right edge left of the left one draws nothing.
TEST_F(SpriteTest, FillRectClampsAndDrawsNothingForAnEmptyRange) {
    on_machine([&] {
        sprite_fill_rect(-5, -5, 1, 1, 4);
        EXPECT_EQ(screen_pixel(0, 0), 4);
        EXPECT_EQ(screen_pixel(1, 1), 4);
        EXPECT_EQ(screen_pixel(2, 1), 0);
        sprite_fill_rect(10, 10, 9, 20, 4);
        EXPECT_EQ(screen_pixel(10, 10), 0);
        sprite_fill_rect(318, 198, 400, 400, 6);
        EXPECT_EQ(screen_pixel(319, 199), 6);
    });
}

class CursorTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        write_bytes("CURSOR.SPR", three_colour_cursor());
        on_machine([] {
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 320; ++x) {
                    // The sum wraps at 256, so each pixel differs from those beside, above and
                    // below it, and a restore that is off by one line or column is noticed.
                    gfx_put_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                  static_cast<uint8_t>(x + y));
                }
            }
            cursor_load();
        });
    }

    static bool screen_is_backdrop() {
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // Needs the same cast as the painting: at the far corner 319 + 199 = 518 is stored
                // as 6.
                if (screen_pixel(x, y) != static_cast<uint8_t>(x + y)) {
                    return false;
                }
            }
        }
        return true;
    }
};

// Each new colour gets the next screen colour from 240 up, so 5, 9 and 7 become 240, 241 and 242
// in the order met, not in numeric order. The transparent colour 0 gets no entry. Loading alone
// draws nothing.
TEST_F(CursorTest, LoadBuildsTheColourMapInOrderOfFirstAppearance) {
    EXPECT_EQ(cursor_loaded, 1);
    EXPECT_EQ(cursor_visible, 0);
    EXPECT_EQ(game_cursor().colour_count, 3);
    EXPECT_EQ(game_cursor().colour_list[0], 5);
    EXPECT_EQ(game_cursor().colour_list[1], 9);
    EXPECT_EQ(game_cursor().colour_list[2], 7);
    EXPECT_EQ(game_cursor().colour_map[5], 240);
    EXPECT_EQ(game_cursor().colour_map[9], 241);
    EXPECT_EQ(game_cursor().colour_map[7], 242);
    EXPECT_EQ(game_cursor().colour_map[0], 0);
    EXPECT_TRUE(screen_is_backdrop());
}

// At (310, 195) only 10 columns and 5 rows of the 16 x 16 cursor are on the screen. The saved
// background keeps 16 entries a row regardless, so index 10 is the first column off the right edge
// and 16 x 5 the first row below the screen; both hold 0.
TEST_F(CursorTest, ShowAtTheEdgeDrawsTheVisiblePartAndHideRestoresIt) {
    on_machine([&] {
        cursor_show(310, 195);
        EXPECT_EQ(cursor_visible, 1);
        EXPECT_EQ(screen_pixel(310, 195), 240);
        EXPECT_EQ(screen_pixel(311, 195), 241);
        EXPECT_EQ(screen_pixel(311, 196), 242);
        EXPECT_EQ(screen_pixel(312, 195), static_cast<uint8_t>(312 + 195)); // transparent
        EXPECT_EQ(game_cursor().save_under[0], static_cast<uint8_t>(310 + 195));
        EXPECT_EQ(game_cursor().save_under[10], 0); // off the screen
        EXPECT_EQ(game_cursor().save_under[16 * 5], 0);
        // Nothing wrapped: the bottom-right cursor pixel (9) falls off the screen.
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(screen_pixel(x, 0), static_cast<uint8_t>(x)) << x;
        }
        cursor_hide();
        EXPECT_EQ(cursor_visible, 0);
        EXPECT_TRUE(screen_is_backdrop());
    });
}

TEST_F(CursorTest, MoveAndShowRestoreTheOldPlaceFirst) {
    on_machine([&] {
        cursor_show(20, 20);
        gfx_put_pixel(100, 100, 1); // drawn elsewhere while visible: untouched by the cursor
        cursor_move(20, 20);        // same place: nothing changes
        EXPECT_EQ(screen_pixel(20, 20), 240);
        // The old place must be restored before the new background is saved, or parts of the
        // cursor would be saved with it where the two overlap.
        cursor_move(40, 30);
        EXPECT_EQ(screen_pixel(20, 20), static_cast<uint8_t>(40));
        EXPECT_EQ(screen_pixel(40, 30), 240);
        // Showing a cursor that is already visible acts as a move and puts back what was at (40,
        // 30), backdrop colour 70.
        cursor_show(0, 0);
        EXPECT_EQ(screen_pixel(40, 30), static_cast<uint8_t>(70));
        EXPECT_EQ(screen_pixel(0, 0), 240);
        EXPECT_EQ(screen_pixel(15, 15), 241);
        // Freeing a visible cursor also takes it off the screen.
        cursor_free();
        EXPECT_EQ(cursor_loaded, 0);
        EXPECT_EQ(screen_pixel(15, 15), static_cast<uint8_t>(30));
        // Puts the backdrop's own colour, 100 + 100, back over the 1 drawn above, so that the
        // whole screen can be compared.
        gfx_put_pixel(100, 100, 200);
        EXPECT_TRUE(screen_is_backdrop());
        cursor_show(5, 5); // not loaded: nothing
        EXPECT_TRUE(screen_is_backdrop());
    });
}

// A move to the current place is skipped only while the cursor is visible; testing the position
// alone would leave it hidden here.
TEST_F(CursorTest, HiddenCursorIgnoresHideAndMoveShowsIt) {
    on_machine([&] {
        cursor_hide();
        EXPECT_TRUE(screen_is_backdrop());
        cursor_move(0, 0); // a hidden cursor at its own place is shown
        EXPECT_EQ(cursor_visible, 1);
        EXPECT_EQ(screen_pixel(0, 0), 240);
    });
}

// Separate from CursorTest because each case needs its own CURSOR.SPR, while that fixture loads a
// good one in SetUp.
class CursorLoadTest : public MediaTest {};

// Up to 8 colours besides the transparent one are allowed, counted in frame 0 alone. The first
// buffer holds colours 10 to 17 and the second adds 100 in its last pixel, so a count that stopped
// early would miss the ninth.
TEST_F(CursorLoadTest, FatalErrors) {
    Bytes eight(256, 0);
    Bytes nine(256, 0);
    for (int i = 0; i < 8; ++i) {
        eight[i * 20] = static_cast<uint8_t>(10 + i);
        nine[i * 20] = static_cast<uint8_t>(10 + i);
    }
    nine[255] = 100;
    Bytes other_frame = eight;
    other_frame.resize(512, 0);
    // Index 300 is past the 256 pixels of frame 0, so it falls in frame 1.
    other_frame[300] = 100; // a ninth colour only in frame 1 does not count
    struct Case {
        Bytes file;
        const char* title; // null: loads
    };
    const Case cases[] = {
        {{'D', 'S'}, "Cannot load cursor sprite"},
        {sprite_file(32, 1, 0, Bytes(1024, 1)), "Cursor sprite must be 16x16"},
        {sprite_file(16, 1, 0, nine), "Cursor uses more than 8 colors"},
        {sprite_file(16, 1, 0, eight), nullptr},
        {sprite_file(16, 2, 0, other_frame), nullptr},
    };
    for (const Case& c : cases) {
        // Cases that load leave a cursor behind, so each one starts from a reset state.
        reset_media_state();
        write_bytes("CURSOR.SPR", c.file);
        push_key(0x1C0D);
        const int code = run_code(cursor_load);
        if (c.title == nullptr) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(game_cursor().colour_count, 8);
            // Colour 17 is the eighth one met, so it gets 240 + 7.
            EXPECT_EQ(game_cursor().colour_map[17], 247);
        } else {
            EXPECT_EQ(code, 1) << c.title;
            EXPECT_EQ(standard_output(), fatal_text(c.title, "CURSOR.SPR"));
        }
    }
    reset_media_state();
    // The last case left a valid file; without it, the message must be the same as for an
    // unreadable one.
    std::filesystem::remove("CURSOR.SPR");
    push_key(0x1C0D);
    EXPECT_EQ(run_code(cursor_load), 1);
    EXPECT_EQ(standard_output(), fatal_text("Cannot load cursor sprite", "CURSOR.SPR"));
}

} // namespace

namespace {

TEST_F(SpriteTest, MouseDriverCalls) {
    harness().mouse(200, 150, 1);
    on_machine([] {
        EXPECT_EQ(mouse_reset(), 1);
        // Set by hand, because the test calls the driver functions directly.
        mouse_present = 1;
        mouse_set_range();
        mouse_hide();
        // Starting from -1 makes a value that mouse_read leaves unset fail the checks.
        int16_t x = -1, y = -1, buttons = -1;
        mouse_read(x, y, buttons);
        EXPECT_EQ(x, 200);
        EXPECT_EQ(y, 150);
        EXPECT_EQ(buttons, 1);
    });
    // Without a mouse in the machine, the reset has to report 0 instead of 1.
    pc::HardwareConfig no_mouse;
    no_mouse.mouse = false;
    reset_machine(no_mouse);
    on_machine([] { EXPECT_EQ(mouse_reset(), 0); });
}

} // namespace
