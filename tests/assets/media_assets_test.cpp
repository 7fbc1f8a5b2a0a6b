// The font, sprites, songs and sound effects that the build writes into the data directory:
// each file's header and size as the game's loaders expect them, and the limits the game
// relies on (cursor colours, sprite colours from the shared band, effect lengths).

#include <gtest/gtest.h>

#include "host_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using host_files::data_dir;
using host_files::read_data_file;

// Joins two bytes, low byte first, into a signed value: 0x2C then 0x01 gives 0x012C, which is 300,
// and a high byte of 0x80 or more gives a negative number. There is no bounds check, so the caller
// must already know that at + 1 lies inside the file.
int16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return int16_t(b[at] | b[at + 1] << 8);
}

TEST(FontFile, HeaderGlyphsAndShadowRoom) {
    const auto font = read_data_file("MORVELIN.DFT");
    // 777 is the 9 header bytes plus 96 glyphs of 8 rows, one byte a row. The assertion stops the
    // test here, so the fixed offsets below cannot run past the end.
    ASSERT_EQ(font.size(), 777u);
    EXPECT_EQ(std::string(font.begin(), font.begin() + 4), "DFT1");
    EXPECT_EQ(font[4], 1);  // version
    EXPECT_EQ(font[5], 32); // first character
    EXPECT_EQ(font[6], 96); // glyph count
    EXPECT_EQ(font[7], 8);
    EXPECT_EQ(font[8], 8);
    for (int code = 32; code < 128; ++code) {
        // Glyphs follow the header in code order, so code 65 starts at 9 + 8 * 33 = 273.
        const uint8_t* rows = &font[9 + 8 * size_t(code - 32)];
        int ink = 0;
        for (int r = 0; r < 8; ++r) {
            // Counts rows with ink, not pixels.
            ink += rows[r] != 0;
            EXPECT_EQ(rows[r] & 0x01, 0) << "ink in the shadow column of code " << code;
        }
        EXPECT_EQ(rows[7], 0) << "ink in the shadow row of code " << code;
        // Works both ways: the space must be blank, and each other code up to 127 must have ink in
        // at least one row.
        EXPECT_EQ(ink > 0, code != 32) << "code " << code;
    }
}

// A sprite file with the side in pixels it must declare; width and height are both checked against
// this one number.
struct SpriteCase {
    const char* file;
    int size;
};

class SpriteFile : public testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteFile, HeaderSizeAndFrames) {
    const auto sprite = read_data_file(GetParam().file);
    ASSERT_GE(sprite.size(), 16u);
    EXPECT_EQ(std::string(sprite.begin(), sprite.begin() + 4), "DSPR");
    EXPECT_EQ(sprite[4], 1);
    EXPECT_EQ(sprite[5], GetParam().size);
    EXPECT_EQ(sprite[6], GetParam().size);
    const int frames = sprite[7];
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 8);
    // The pixels start at byte 784, one byte each, frame after frame. A 16-pixel sprite with one
    // frame is 784 + 256 = 1040 bytes, and a 32-pixel one is 1808.
    EXPECT_EQ(sprite.size(), 784u + size_t(GetParam().size * GetParam().size * frames));
}

INSTANTIATE_TEST_SUITE_P(AllSprites, SpriteFile,
                         testing::Values(SpriteCase{"CURSOR.SPR", 16}, SpriteCase{"SBOAT.SPR", 32},
                                         SpriteCase{"COG.SPR", 32}, SpriteCase{"CARAVEL.SPR", 32},
                                         SpriteCase{"FELUCCA.SPR", 32},
                                         SpriteCase{"CARRACK.SPR", 32}));

// Ships are drawn with the port picture's palette, so they may only use the band every picture
// palette shares and the interface colours every port screen sets.
TEST(ShipSprites, UseOnlyColoursSharedByEveryPort) {
    std::set<std::vector<uint8_t>> seen;
    for (const char* file : {"SBOAT.SPR", "COG.SPR", "CARAVEL.SPR", "FELUCCA.SPR", "CARRACK.SPR"}) {
        const auto sprite = read_data_file(file);
        // The exact size allows a ship one frame only, so everything from byte 784 on is that
        // single 32 by 32 picture.
        ASSERT_EQ(sprite.size(), 784u + 32 * 32) << file;
        const std::vector<uint8_t> pixels(sprite.begin() + 784, sprite.end());
        int drawn = 0;
        for (uint8_t p : pixels) {
            // Byte 8 names the see-through index. Those pixels are never drawn, so the colour rule
            // does not apply to them.
            if (p == sprite[8])
                continue;
            ++drawn;
            // 240 to 247 and 249 are refused; p is a byte, so the last test means 250 to 255.
            EXPECT_TRUE((p >= 224 && p <= 239) || p == 248 || p >= 250) << file << ": " << int(p);
        }
        EXPECT_GT(drawn, 150) << file << " is nearly empty";
        // insert answers false when an equal picture is already in the set. Only pixels are
        // compared, so two ships that differ in the header alone still count as a repeat.
        EXPECT_TRUE(seen.insert(pixels).second) << file << " repeats another ship";
    }
}

TEST(CursorSprite, HotSpotAndAtMostEightColours) {
    const auto cursor = read_data_file("CURSOR.SPR");
    ASSERT_EQ(cursor.size(), 784u + 16 * 16 * size_t(cursor[7]));
    const uint8_t transparent = cursor[8];
    EXPECT_NE(cursor[784], transparent) << "the top-left pixel points, so it must be drawn";
    std::set<uint8_t> colours;
    // Looks at the first frame only, 16 * 16 = 256 pixels, and leaves the see-through index out of
    // the count.
    for (size_t i = 0; i < 256; ++i)
        if (cursor[784 + i] != transparent)
            colours.insert(cursor[784 + i]);
    EXPECT_GE(colours.size(), 2u);
    EXPECT_LE(colours.size(), 8u);
}

class SongFile : public testing::TestWithParam<const char*> {};

TEST_P(SongFile, HeaderRowsAndNotes) {
    const auto song = read_data_file(GetParam());
    // The header is 11 bytes long; this check must come before the reads of bytes 4 to 10.
    ASSERT_GE(song.size(), 11u);
    EXPECT_EQ(std::string(song.begin(), song.begin() + 4), "DMS1");
    EXPECT_EQ(song[4], 1);
    const int rows = song[5];
    EXPECT_GE(rows, 1);
    EXPECT_LE(rows, 32);
    EXPECT_EQ(song[6], 3);
    EXPECT_GE(le16(song, 7), 1);
    EXPECT_GE(le16(song, 9), 0);
    // Each row takes 6 bytes, two for each of the three voices that byte 6 requires, so the
    // longest song of 32 rows is 11 + 192 = 203 bytes.
    ASSERT_EQ(song.size(), 11u + 6u * size_t(rows));
    int notes = 0;
    // Visits one slot at a time: the first byte is a note from 0 to 11, or 255 for a rest, and the
    // second must stay within 0 to 7 even for a rest.
    for (size_t i = 11; i < song.size(); i += 2) {
        const bool rest = song[i] == 255;
        EXPECT_TRUE(rest || song[i] <= 11) << "slot " << (i - 11) / 2;
        EXPECT_LE(song[i + 1], 7) << "slot " << (i - 11) / 2;
        notes += !rest;
    }
    // A single voice can sound at most once a row, so more notes than rows proves that a second
    // voice plays: with 32 rows, at least 33 of the 96 slots must be notes.
    EXPECT_GT(notes, rows) << "more than one voice should sound";
}

INSTANTIATE_TEST_SUITE_P(BothSongs, SongFile, testing::Values("INTRO.DMS", "MAIN.DMS"));

class EffectFile : public testing::TestWithParam<const char*> {};

// 8-bit unsigned samples: silence is 128; the ends stay at silence so no effect starts or stops
// with a pop, no sample touches the rails, and the loudest 300 ms of every effect sit in the
// same band, so no effect drowns out another.
TEST_P(EffectFile, SizeEndsHeadroomAndLevel) {
    const auto samples = read_data_file(std::string(GetParam()) + ".RAW");
    ASSERT_GE(samples.size(), 1u);
    EXPECT_LE(samples.size(), 60000u);
    EXPECT_NEAR(samples.front(), 128, 2);
    EXPECT_NEAR(samples.back(), 128, 2);
    for (uint8_t s : samples) {
        // Asserted rather than expected, so a bad file stops at its first bad sample instead of
        // reporting thousands.
        ASSERT_GT(s, 0);
        ASSERT_LT(s, 255);
    }
    // 300 ms at 11025 samples a second is 3307 samples after integer division. A shorter effect is
    // measured over its whole length, which also keeps the divisor above zero.
    const size_t window = std::min<size_t>(samples.size(), 11025 * 3 / 10);
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto power = [&](size_t at) {
            const double v = (samples[at] - 128) / 128.0;
            return v * v;
        };
        sum += power(i);
        // Keeps a running sum by dropping the sample that has just left the window. Until the
        // window is full the sum only grows, so those partial sums never beat the full one.
        if (i >= window)
            sum -= power(i - window);
        loudest = std::max(loudest, sum / double(window));
    }
    // The mean square becomes decibels: 0.01 is -20 and 0.1 is -10. A steady swing of 16 either
    // side of 128 gives 0.0156, about -18, and passes; pure silence gives minus infinity and
    // fails.
    const double loudest_db = 10 * std::log10(loudest);
    EXPECT_GT(loudest_db, -20.0);
    EXPECT_LT(loudest_db, -10.0);
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectFile,
                         testing::Values("CLICK", "COININ", "COINOUT", "SAIL", "ARRIVE", "STORM",
                                         "WRECK", "SUCCESS", "FAIL", "EVENT", "WARN"));

TEST(ClickEffect, LastsUnderATenthOfASecond) {
    // The integer division gives 1102, so the click may have at most 1101 samples.
    EXPECT_LT(read_data_file("CLICK.RAW").size(), 11025u / 10);
}

// The preview tools run over the real data files into a scratch directory.
TEST(MediaPreviews, RenderIntoAScratchDirectory) {
    // mkdtemp writes the real name over the X's, so this string must be writable, and dir may be
    // taken from it only after the call.
    std::string dir_template =
        (std::filesystem::temp_directory_path() / "velmaro_media_preview_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir_template.data()), nullptr);
    const std::filesystem::path dir = dir_template;
    // The leading spaces separate the arguments when the pieces are joined below.
    const std::string d = " " + dir.string(), data = " " + data_dir(), quiet = " > /dev/null";
    const std::vector<std::string> commands = {
        std::string(MAKE_EFFECTS) + " --preview" + d,
        std::string(SONG_PREVIEW) + data + d + " MAIN.DMS main.wav 1",
        std::string(SPRITE_PREVIEW) + data + d,
        std::string(MAKE_FONT) + " --preview " + VELMARO_FONT_SHEET + d + "/font.png"};
    // Only standard output is dropped, so a tool's error messages still reach the test log. A
    // failed command does not end the test, which lets the clean-up at the end run.
    for (const auto& command : commands)
        EXPECT_EQ(std::system((command + quiet).c_str()), 0) << command;
    for (const char* out : {"CLICK.wav", "WARN.wav", "main.wav", "sprites.png", "font.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / out)) << out;
    std::filesystem::remove_all(dir);
}

} // namespace
