/*
 * Checks the DFT loader, glyph lookup, text measuring and text drawing against a generated font
 * whose rows follow a simple formula. Its 'A' has ink in the first and last columns only, so a
 * drawn text can be located from a few pixels. Loading, lookup and measuring are checked through
 * return values, the error text and the Font itself, and drawing through screen pixels read back
 * from the machine. Missing glyphs, unloaded fonts and clipping get cases of their own, because
 * the text position must advance there too.
 */
#include <gtest/gtest.h>

#include <string>

#include "font.h"
#include "media_fixtures.h"

using namespace media_test;

namespace {

using FontTest = MediaTest;

Font loaded_font() {
    Font font;
    const Bytes bytes = font_file();
    // EXPECT is needed here because the ASSERT macros return without a value, which a function
    // returning a Font cannot do.
    EXPECT_EQ(font_load_bytes(bytes.data(), bytes.size(), "F.DFT", &font), 1);
    return font;
}

TEST_F(FontTest, LoaderErrorTexts) {
    const Bytes valid = font_file();
    Bytes version_2 = font_file(2);
    // Ends after the width, so the height byte is missing.
    Bytes after_version = {'D', 'F', 'T', '1', 1, 32, 96, 8};
    // One glyph byte short: 776 bytes instead of 9 header bytes plus 768.
    Bytes short_glyphs(valid.begin(), valid.end() - 1);
    Bytes longer = valid;
    longer.push_back(0xFF);
    struct Case {
        Bytes bytes;
        const char* text;
    };
    // The cases go through the file from front to back: signature, version, dimensions, glyphs. A
    // file cut off inside one part reports that part's error. The valid file follows a failing one
    // with no reset between them, so it also shows that a successful load replaces the earlier
    // error text.
    const Case cases[] = {
        {{}, "BAD DFT FILE"},
        {{'D', 'F', 'T'}, "BAD DFT FILE"},
        {{'D', 'F', 'T', '2', 1, 32, 96, 8, 8}, "BAD DFT FILE"},
        {{'D', 'F', 'T', '1'}, "BAD DFT VERSION"},
        {version_2, "BAD DFT VERSION"},
        {after_version, "INCOMPATIBLE DFT FONT"},
        {font_file(1, 32, 96, 8, 16), "INCOMPATIBLE DFT FONT"},
        {font_file(1, 33), "INCOMPATIBLE DFT FONT"},
        {font_file(1, 32, 95), "INCOMPATIBLE DFT FONT"},
        {font_file(1, 32, 96, 16), "INCOMPATIBLE DFT FONT"},
        {short_glyphs, "DFT READ ERROR"},
        {valid, "NO ERROR"},
        {longer, "NO ERROR"},
    };
    for (const Case& c : cases) {
        write_bytes("T.DFT", c.bytes);
        on_machine([&] {
            Font font;
            EXPECT_EQ(font_load("T.DFT", &font), std::string(c.text) == "NO ERROR" ? 1 : 0)
                << c.text;
            EXPECT_STREQ(font_error_text(), c.text);
            EXPECT_EQ(font.loaded, std::string(c.text) == "NO ERROR" ? 1 : 0) << c.text;
        });
    }
    on_machine([] {
        Font font;
        EXPECT_EQ(font_load("MISSING.DFT", &font), 0);
        EXPECT_STREQ(font_error_text(), "DFT FILE NOT FOUND");
        // Comes straight after a failed load to show that a reset clears the error text as well.
        font_reset(&font);
        EXPECT_STREQ(font_error_text(), "NO ERROR");
    });
}

TEST_F(FontTest, LoadRecordsHeaderGlyphsAndAtMost79CharactersOfTheName) {
    const std::string long_name(100, 'N');
    const Bytes bytes = font_file();
    Font font;
    ASSERT_EQ(font_load_bytes(bytes.data(), bytes.size(), long_name.c_str(), &font), 1);
    // At most 79 characters are kept and the name is still read as a C string, so a terminator
    // must follow them.
    EXPECT_EQ(std::string(font.file_name), long_name.substr(0, 79));
    EXPECT_EQ(font.glyphs[0], 32);
    // Glyphs start at code 32 and take eight bytes each, so the last row of code 127 is at (127 -
    // 32) * 8 + 7 = 767.
    EXPECT_EQ(font.glyphs[767], static_cast<uint8_t>(127 + 7));
}

TEST_F(FontTest, GlyphPixelReadsBitSevenAsTheLeftColumn) {
    const Font font = loaded_font();
    EXPECT_EQ(font_glyph_pixel(&font, 'A', 0, 3), 1);
    EXPECT_EQ(font_glyph_pixel(&font, 'A', 7, 3), 1);
    EXPECT_EQ(font_glyph_pixel(&font, 'A', 1, 3), 0);
    // Code 33, row 1: 0x22 = 0010 0010, ink in columns 2 and 6.
    EXPECT_EQ(font_glyph_pixel(&font, 33, 2, 1), 1);
    EXPECT_EQ(font_glyph_pixel(&font, 33, 6, 1), 1);
    EXPECT_EQ(font_glyph_pixel(&font, 33, 3, 1), 0);
    // Columns and rows just outside 0..7, then codes on either side of the font's range of 32 to
    // 127.
    const int16_t outside[][3] = {{'A', 8, 0}, {'A', -1, 0}, {'A', 0, 8}, {'A', 0, -1},
                                  {31, 0, 0},  {128, 0, 0},  {200, 0, 0}};
    for (const auto& o : outside) {
        EXPECT_EQ(font_glyph_pixel(&font, o[0], o[1], o[2]), 0) << o[0] << " " << o[1];
    }
    // The copy keeps its glyph data and loses only the flag. This pixel of 'A' has ink, so the 0
    // must come from the loaded check.
    Font unloaded = font;
    unloaded.loaded = 0;
    EXPECT_EQ(font_glyph_pixel(&unloaded, 'A', 0, 0), 0);
    EXPECT_EQ(font_glyph_pixel(nullptr, 'A', 0, 0), 0);
}

TEST_F(FontTest, TextWidthCountsEightPixelsPerCharacterEvenUnloaded) {
    const Font font = loaded_font();
    EXPECT_EQ(font_text_width(&font, ""), 0);
    EXPECT_EQ(font_text_width(&font, "MARKET"), 48);
    EXPECT_EQ(font_text_width(&font, nullptr), 0);
    EXPECT_EQ(font_text_width(nullptr, "MARKET"), 0);
    // Width depends on the character count alone, so layout stays the same when no font is loaded:
    // 2 * 8 = 16.
    Font reset;
    font_reset(&reset);
    EXPECT_EQ(font_text_width(&reset, "AB"), 16);
}

TEST_F(FontTest, CodesWithoutGlyphLeaveAGapAndLaterCharactersKeepTheirPlaces) {
    const Font font = loaded_font();
    // Code 200 is negative where char is signed and must still count as a code without a glyph.
    // The newline does not start a new line; it takes eight columns like any other character.
    const char text[] = {'A', static_cast<char>(200), '\n', 'A', '\0'};
    on_machine([&] {
        EXPECT_EQ(font_draw_text(&font, 10, 20, text, 3, 7), 10 + 32);
        EXPECT_EQ(screen_pixel(10, 20), 3);
        EXPECT_EQ(screen_pixel(11, 20), 7);
        // The first 'A' covers columns 10 to 17 and the two gaps 18 to 33, so the second 'A'
        // starts at 34.
        for (int x = 18; x < 34; ++x) {
            EXPECT_EQ(screen_pixel(x, 22), 7) << x; // background filled across the two gaps
        }
        EXPECT_EQ(screen_pixel(34, 20), 3);
        EXPECT_EQ(screen_pixel(41, 27), 3);
    });

    // Transparent: the gap leaves the screen as it was.
    reset_media_state();
    on_machine([&] {
        // A background of -1 means transparent. The returned position is the same as with a
        // background: 10 + 4 * 8 = 42.
        EXPECT_EQ(font_draw_text(&font, 10, 20, text, 3, -1), 42);
        EXPECT_EQ(screen_pixel(20, 22), 0);
        EXPECT_EQ(screen_pixel(11, 20), 0);
        // Empty text returns the starting column, whereas null text returns 0 whatever the column.
        EXPECT_EQ(font_draw_text(&font, 10, 20, "", 3, -1), 10);
        EXPECT_EQ(font_draw_text(&font, 10, 20, nullptr, 3, -1), 0);
    });
}

TEST_F(FontTest, UnloadedFontDrawsNothingButStillAdvances) {
    on_machine([&] {
        Font font;
        font_reset(&font);
        EXPECT_EQ(font_draw_text(&font, 0, 0, "AB", 3, 7), 16);
        EXPECT_EQ(screen_pixel(0, 0), 0);
    });
}

TEST_F(FontTest, ShadowUnderTextWithTextColourWinning) {
    on_machine([&] {
        const Font font = loaded_font();
        // The shadow is the same glyph one pixel right and down, covering 51 to 58 in both
        // directions with ink in columns 51 and 58.
        font_draw_text_shadow(&font, 50, 50, "A", 9, 4);
        EXPECT_EQ(screen_pixel(50, 50), 9); // text
        EXPECT_EQ(screen_pixel(57, 57), 9); // text over shadow
        EXPECT_EQ(screen_pixel(58, 51), 4); // shadow's right column, one down and right
        EXPECT_EQ(screen_pixel(51, 50), 0); // both transparent
        EXPECT_EQ(screen_pixel(51, 58), 4); // shadow's bottom row starts at column 51
    });
}

TEST_F(FontTest, CentredTextStartsHalfTheSpareRoomInAndClipsOnTheLeft) {
    const Font font = loaded_font();
    // Both range ends are inclusive, so the room is 100 pixels. The text takes 48 and the spare 52
    // is halved, putting it at columns 26 to 73.
    on_machine([&] { font_draw_text_centred(&font, 0, 99, 10, "AAAAAA", 5, -1); });
    EXPECT_EQ(screen_pixel(25, 10), 0);
    EXPECT_EQ(screen_pixel(26, 10), 5);
    EXPECT_EQ(screen_pixel(73, 10), 5);
    EXPECT_EQ(screen_pixel(74, 10), 0);

    reset_media_state();
    // 21 - 48 = -27, halved toward zero: -13. The first glyph's columns -13..-6 are cut off.
    on_machine([&] { font_draw_text_centred(&font, 0, 20, 10, "AAAAAA", 5, 6); });
    EXPECT_EQ(screen_pixel(0, 10), 6); // column 5 of the second glyph (starting at -5)
    EXPECT_EQ(screen_pixel(2, 10), 5); // its last column
    EXPECT_EQ(screen_pixel(3, 10), 5); // third glyph's first column
    // Without clipping, column -1 of row 10 would be written here, at the end of the row above.
    EXPECT_EQ(screen_pixel(319, 9), 0);
    EXPECT_EQ(screen_pixel(319, 10), 0);
}

TEST_F(FontTest, GlyphsClipAtTheScreenEdgesWithoutWrapping) {
    on_machine([&] {
        const Font font = loaded_font();
        // Only the glyph's top left 4 x 4 pixels fit. Column 320 of row 196 would otherwise show
        // up as column 0 of row 197, which the loop below looks for.
        font_draw_text(&font, 316, 196, "A", 5, 6);
        EXPECT_EQ(screen_pixel(316, 196), 5);
        EXPECT_EQ(screen_pixel(319, 199), 6);
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(screen_pixel(x, 197), 0) << x; // no wrap into the next row
        }
        // Now only the bottom right quarter is visible: (3, 3) is the glyph's last column and row,
        // and (0, 0) is its blank column 4.
        font_draw_text(&font, -4, -4, "A", 5, 6);
        EXPECT_EQ(screen_pixel(3, 3), 5);
        EXPECT_EQ(screen_pixel(0, 0), 6);
        EXPECT_EQ(screen_pixel(4, 0), 0);
    });
}

TEST_F(FontTest, GameFontLoadsOrEndsTheProgram) {
    // The error screen waits for a key; without one the run would be left waiting and not return
    // 1.
    push_key(0x1C0D);
    EXPECT_EQ(run_code(load_game_font), 1);
    EXPECT_EQ(standard_output(), fatal_text("Cannot load font file", "MORVELIN.DFT"));
    EXPECT_EQ(font_loaded, 0);

    reset_media_state();
    write_bytes("MORVELIN.DFT", font_file());
    EXPECT_EQ(run_code(load_game_font), 0);
    EXPECT_EQ(font_loaded, 1);
    EXPECT_STREQ(game_font.file_name, "MORVELIN.DFT");
    unload_game_font();
    EXPECT_EQ(font_loaded, 0);
}

} // namespace
