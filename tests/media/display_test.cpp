/*
 * Checks palette loading, raw pictures, colour presets, cursor colours and pixel clipping by their
 * effect on the DAC, screen memory, video mode and standard output. A test writes its asset files
 * into the scratch directory, runs the game code through run_code, then reads the machine, whose
 * contents outlive the run. Tests that loop over presets or fatal errors call reset_media_state
 * for each case, because DAC entries and printed text would otherwise carry over.
 */
#include <gtest/gtest.h>

#include "display.h"
#include "media_fixtures.h"

using namespace media_test;

namespace {

using DisplayTest = MediaTest;

// The modulo keeps values within 0..63, so no byte marks the palette as 8-bit. With step 5, byte
// 13 is 65 % 64 = 1.
Bytes palette_bytes(uint8_t step) {
    Bytes bytes(768);
    for (int i = 0; i < 768; ++i) {
        bytes[i] = static_cast<uint8_t>((i * step) % 64);
    }
    return bytes;
}

// i * 7 alone repeats every 256 bytes, which would make all 4096-byte chunks identical. Adding the
// row number makes a misplaced chunk visible: byte 320 is 2240 + 1, stored as 193.
Bytes picture_bytes(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 320);
    }
    return bytes;
}

TEST_F(DisplayTest, SixBitPaletteReachesTheDacUnchangedAndExtraBytesAreIgnored) {
    Bytes bytes = palette_bytes(5);
    bytes.push_back(200); // beyond the 768 bytes: neither read nor taken as an 8-bit sign
    write_bytes("SIX.PAL", bytes);
    EXPECT_EQ(run_code([] { load_palette_file("SIX.PAL"); }), 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(dac_entry(i),
                  (std::array<uint8_t, 3>{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]}))
            << i;
    }
}

TEST_F(DisplayTest, OneLargeByteMakesTheWholePaletteEightBit) {
    Bytes bytes(768, 0);
    // Bytes 30 to 32 are entry 10. Divided by four they become 10, 5 and 2, the last one truncated
    // from 2.5.
    bytes[30] = 40;
    bytes[31] = 20;
    bytes[32] = 10;
    // 64 is the smallest value that does not fit in six bits. It sits in the last byte, the third
    // component of entry 255, so the whole palette has to be examined before entry 10 can be
    // scaled correctly.
    bytes[767] = 64;
    write_bytes("EIGHT.PAL", bytes);
    EXPECT_EQ(run_code([] { load_palette_file("EIGHT.PAL"); }), 0);
    EXPECT_EQ(dac_entry(10), (std::array<uint8_t, 3>{10, 5, 2}));
    EXPECT_EQ(dac_entry(255), (std::array<uint8_t, 3>{0, 0, 16}));
}

TEST_F(DisplayTest, PictureIsCopiedByteForByteAndExtraBytesAreIgnored) {
    Bytes bytes = picture_bytes(64100);
    write_bytes("PIC.RAW", bytes);
    EXPECT_EQ(run_code([] { load_raw_picture("PIC.RAW"); }), 0);
    for (int i = 0; i < 64000; ++i) {
        ASSERT_EQ(screen_pixel(i % 320, i / 320), bytes[i]) << i;
    }
}

TEST_F(DisplayTest, ShortPictureIsFatalAfterItsWholeChunksReachedTheScreen) {
    write_bytes("SHORT.RAW", picture_bytes(63999));
    // Answers the "Press any key" prompt, so that the run ends with exit code 1 instead of being
    // left waiting.
    push_key(0x1C0D);
    EXPECT_EQ(run_code([] { load_raw_picture("SHORT.RAW"); }), 1);
    EXPECT_EQ(standard_output(), fatal_text("RAW file must have 64000 bytes", "SHORT.RAW"));
    EXPECT_EQ(video_mode(), VIDEO_MODE_TEXT);
    const Bytes expected = picture_bytes(63999);
    // Fifteen chunks of 4096 bytes arrived; the last, short one never reached the screen.
    EXPECT_EQ(screen_pixel(61439 % 320, 61439 / 320), expected[61439]);
    // 61440 is 15 * 4096, the first byte of the short chunk, at column 0 of row 192. The picture
    // holds 192 there, so a 0 proves that the chunk was not copied.
    EXPECT_EQ(screen_pixel(61440 % 320, 61440 / 320), 0);
}

TEST_F(DisplayTest, MissingOrShortFilesAreFatalWithTheirNames) {
    write_bytes("SHORT.PAL", Bytes(767, 1));
    write_bytes("GOOD.PAL", Bytes(768, 1));
    struct Case {
        const char* picture;
        const char* palette;
        std::string output;
    };
    // PIC.RAW is never written, yet the first two cases report the palette: the palette must be
    // dealt with before the picture is opened. The third case needs a good palette to get as far
    // as the picture.
    const Case cases[] = {
        {"PIC.RAW", "NONE.PAL", fatal_text("Cannot open palette file", "NONE.PAL")},
        {"PIC.RAW", "SHORT.PAL", fatal_text("Palette file must have 768 bytes", "SHORT.PAL")},
        {"NONE.RAW", "GOOD.PAL", fatal_text("Cannot open RAW file", "NONE.RAW")},
    };
    for (const Case& c : cases) {
        reset_media_state();
        push_key(0x1C0D);
        EXPECT_EQ(run_code([&] { show_picture(c.picture, c.palette); }), 1) << c.output;
        EXPECT_EQ(standard_output(), c.output);
    }
}

TEST_F(DisplayTest, PresetsSetTheirEntriesAndLeave249AndUnusedCursorEntriesAlone) {
    write_bytes("CURSOR.SPR", three_colour_cursor());
    struct Case {
        void (*apply)();
        bool sets_248;
        std::array<uint8_t, 3> gold;
    };
    const Case cases[] = {{apply_menu_colours, false, {58, 43, 10}},
                          {apply_book_colours, true, {50, 32, 8}},
                          {apply_scene_colours, true, {58, 43, 10}}};
    for (const Case& c : cases) {
        reset_media_state();
        // No preset or cursor colour is (33, 33, 33), so an entry still holding it was left alone.
        // 33 is below 64 and reaches the DAC unscaled.
        write_bytes("P.PAL", Bytes(768, 33));
        EXPECT_EQ(run_code([&] {
                      // The picture palette has to come first, since it fills all 256 entries and
                      // would wipe out the preset colours.
                      load_palette_file("P.PAL");
                      cursor_load();
                      c.apply();
                  }),
                  0);
        const std::array<uint8_t, 3> picture{33, 33, 33};
        // Cursor colours 5, 9, 7 take 240..242 from the sprite's palette; 243.. stay.
        EXPECT_EQ(dac_entry(240), (std::array<uint8_t, 3>{5, 5, 5}));
        EXPECT_EQ(dac_entry(241), (std::array<uint8_t, 3>{9, 9, 9}));
        EXPECT_EQ(dac_entry(242), (std::array<uint8_t, 3>{7, 7, 7}));
        for (int i = 243; i <= 247; ++i) {
            EXPECT_EQ(dac_entry(i), picture) << i;
        }
        EXPECT_EQ(dac_entry(248), c.sets_248 ? (std::array<uint8_t, 3>{3, 5, 13}) : picture);
        EXPECT_EQ(dac_entry(249), picture);
        EXPECT_EQ(dac_entry(250), (std::array<uint8_t, 3>{16, 9, 3}));
        EXPECT_EQ(dac_entry(251), (std::array<uint8_t, 3>{45, 33, 18}));
        EXPECT_EQ(dac_entry(252), c.gold);
        EXPECT_EQ(dac_entry(253), (std::array<uint8_t, 3>{63, 60, 48}));
        EXPECT_EQ(dac_entry(254), (std::array<uint8_t, 3>{0, 0, 0}));
        EXPECT_EQ(dac_entry(255), (std::array<uint8_t, 3>{28, 16, 6}));
    }
}

TEST_F(DisplayTest, CursorColoursFromAnEightBitSpritePaletteAreDividedByFour) {
    Bytes pixels(256, 0);
    pixels[3] = 10;
    // The sprite's colour 10 has red 43, and 43 / 4 is 10.75, so the expected 10 also pins
    // truncation rather than rounding.
    write_bytes("CURSOR.SPR", sprite_file(16, 1, 0, pixels, true));
    EXPECT_EQ(run_code([] {
                  cursor_load();
                  apply_cursor_colours();
              }),
              0);
    EXPECT_EQ(dac_entry(240), (std::array<uint8_t, 3>{10, 10, 10})); // (43, 40, 40) / 4
}

TEST_F(DisplayTest, PresetWithoutCursorTouchesNoCursorEntry) {
    EXPECT_EQ(run_code(apply_scene_colours), 0);
    for (int i = 240; i <= 247; ++i) {
        EXPECT_EQ(dac_entry(i), (std::array<uint8_t, 3>{0, 0, 0})) << i;
    }
}

TEST_F(DisplayTest, PutPixelClipsAtEveryEdge) {
    // Besides the first coordinate outside each edge, the points include both ends of the int16_t
    // range. Without a column check, (320, 0) would land on (0, 1), which is why the whole screen
    // is scanned afterwards.
    const int16_t points[][2] = {{-1, 0}, {320, 0}, {0, -1}, {0, 200}, {-32768, 5}, {5, 32767}};
    run_code([&] {
        for (const auto& p : points) {
            gfx_put_pixel(p[0], p[1], 9);
        }
    });
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(screen_pixel(x, y), 0) << x << "," << y;
        }
    }
    run_code([] {
        gfx_put_pixel(319, 199, 9);
        gfx_put_pixel(0, 0, 8);
    });
    EXPECT_EQ(screen_pixel(319, 199), 9);
    EXPECT_EQ(screen_pixel(0, 0), 8);
}

} // namespace
