/*
 * Runs the whole program, velmaro_main, on small made-up asset files and checks it from the intro
 * picture to the exit code. Keys and screen checks are queued with a millisecond time, then
 * run_program plays them out, so they must be registered before that call. Global flags, the video
 * mode and the output text are checked once it has returned. One fixture writes the assets with
 * sound off; the second builds on it and switches sound on.
 */
#include <gtest/gtest.h>

#include <string>

#include "config.h"
#include "cursor.h"
#include "digital.h"
#include "display.h"
#include "font.h"
#include "media_fixtures.h"
#include "music.h"
#include "opl.h"
#include "song_player.h"
#include "sprite.h"
#include "startup.h"

using namespace media_test;

namespace {

constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_A = 0x1E61;
constexpr uint16_t KEY_UP = 0x4800; // extended: ASCII 0, scan code 72
constexpr uint16_t KEY_Q = 0x1071;  // quits the main menu that follows the splash

class StartupTest : public MediaTest {
  protected:
    // A palette is 256 entries of 3 bytes, 768 in all, and a picture is 320 x 200 = 64000 bytes.
    // The pictures are filled with 1, 2 and 3 and their palettes with 11, 22 and 33, so one pixel
    // or DAC entry tells which screen is up. No song is written, which works because of SOUND=0.
    void SetUp() override {
        MediaTest::SetUp();
        write_file("VELMARO.CFG", "VELMARO_CONFIG=1\r\nSOUND=0\r\n");
        write_bytes("MORVELIN.DFT", font_file());
        write_bytes("CURSOR.SPR", three_colour_cursor());
        write_bytes("INTRO_SC.PAL", Bytes(768, 11));
        write_bytes("INTRO_SC.RAW", Bytes(64000, 1));
        write_bytes("SPLASH.PAL", Bytes(768, 22));
        write_bytes("SPLASH.RAW", Bytes(64000, 2));
        write_bytes("MENU.PAL", Bytes(768, 33));
        write_bytes("MENU.RAW", Bytes(64000, 3));
    }
};

TEST_F(StartupTest, IntroThenSplashUntilAFreshEnterThenShutdown) {
    push_key(KEY_ENTER, 3000); // ends the intro and is thrown away
    push_key(KEY_UP, 10500);   // on the splash: swallowed
    push_key(KEY_A, 11000);
    // Without this flag the test would pass even if the queued check never ran.
    bool splash_checked = false;
    // By 11900 ms both KEY_UP and KEY_A have been sent and the second Enter has not, so finding
    // the splash's 2 and 22 here shows that neither key ended it.
    harness().at_ms(11900).then([&] {
        EXPECT_EQ(video_mode(), VIDEO_MODE_GRAPHICS);
        EXPECT_EQ(screen_pixel(0, 0), 2);
        EXPECT_EQ(screen_pixel(319, 199), 2);
        EXPECT_EQ(dac_entry(0), (std::array<uint8_t, 3>{22, 22, 22}));
        EXPECT_EQ(font_loaded, 1);
        EXPECT_EQ(cursor_loaded, 1);
        EXPECT_EQ(cursor_visible, 0);
        splash_checked = true;
    });
    push_key(KEY_ENTER, 12000);
    push_key(KEY_Q, 12050);
    EXPECT_EQ(run_program(velmaro_main), 0);
    EXPECT_TRUE(splash_checked);
    EXPECT_GE(elapsed_ms(), 12050);
    EXPECT_LT(elapsed_ms(), 12150);
    EXPECT_EQ(standard_output(), "");
    EXPECT_EQ(video_mode(), VIDEO_MODE_TEXT);
    EXPECT_EQ(cursor_loaded, 0);
    EXPECT_EQ(font_loaded, 0);
    EXPECT_EQ(music_ready, 0);
    EXPECT_EQ(music_state, 0);
    EXPECT_EQ(digital_ready, 0);
    EXPECT_EQ(sound_enabled, 0);
}

TEST_F(StartupTest, IntroPictureStaysTenSecondsWithoutAKey) {
    // The two samples, at 9950 and 10100 ms, lie on either side of the ten-second mark. A value
    // still at -1 means its check did not run.
    int intro_seen = -1;
    harness().at_ms(9950).then([&] { intro_seen = screen_pixel(0, 0); });
    int splash_seen = -1;
    harness().at_ms(10100).then([&] { splash_seen = screen_pixel(0, 0); });
    push_key(KEY_ENTER, 10500);
    push_key(KEY_Q, 10600);
    EXPECT_EQ(run_program(velmaro_main), 0);
    EXPECT_EQ(intro_seen, 1);
    EXPECT_EQ(splash_seen, 2);
}

TEST_F(StartupTest, FatalErrorsEndTheProgramWithTheirScreen) {
    struct Case {
        const char* remove;
        const char* title;
        const char* detail;
    };
    const Case cases[] = {
        {"MORVELIN.DFT", "Cannot load font file", "MORVELIN.DFT"},
        {"CURSOR.SPR", "Cannot load cursor sprite", "CURSOR.SPR"},
        {"INTRO_SC.PAL", "Cannot open palette file", "INTRO_SC.PAL"},
        {"SPLASH.RAW", "Cannot open RAW file", "SPLASH.RAW"},
    };
    for (const Case& c : cases) {
        // gtest has already called SetUp for this test and calls TearDown after it, so both must
        // bear being run twice in a row. The call here puts back the file that the previous case
        // removed.
        SetUp();
        std::filesystem::remove(c.remove);
        // Twenty seconds is past the intro's ten, so in the SPLASH.RAW case this key cannot cut
        // the intro short.
        push_key(KEY_A, 20000);
        EXPECT_EQ(run_program(velmaro_main), 1) << c.remove;
        EXPECT_EQ(standard_output(), fatal_text(c.title, c.detail));
        EXPECT_EQ(video_mode(), VIDEO_MODE_TEXT);
        EXPECT_EQ(cursor_loaded, 0);
        TearDown();
    }
}

TEST_F(StartupTest, BadCursorEndsTheProgramAfterTheFontWasLoaded) {
    write_bytes("CURSOR.SPR", sprite_file(32, 1, 0, Bytes(1024, 1)));
    push_key(KEY_A, 0);
    EXPECT_EQ(run_program(velmaro_main), 1);
    EXPECT_EQ(standard_output(), fatal_text("Cursor sprite must be 16x16", "CURSOR.SPR"));
    // The font flag is not touched on the fatal path.
    EXPECT_EQ(font_loaded, 1);
}

} // namespace

class SoundStartupTest : public StartupTest {
  protected:
    void SetUp() override {
        StartupTest::SetUp();
        // Replaces the config written by the base fixture, so it has to come after the base SetUp.
        // Songs are left to the tests that need them.
        write_file("VELMARO.CFG", "VELMARO_CONFIG=1\r\nSOUND=1\r\n");
    }
};

TEST_F(SoundStartupTest, SoundOnWithoutAnFmChipIsFatal) {
    pc::HardwareConfig no_fm;
    no_fm.opl2 = false;
    reset_machine(no_fm);
    push_key(KEY_A);
    EXPECT_EQ(run_program(velmaro_main), 1);
    EXPECT_EQ(standard_output(),
              fatal_text("Cannot initialize music system", "OPL / ADLIB NOT DETECTED"));
    EXPECT_EQ(video_mode(), VIDEO_MODE_TEXT);
    EXPECT_EQ(font_loaded, 0); // ended before the font
}

TEST_F(SoundStartupTest, MissingIntroSongIsFatalOnTheSplashAndSilencesTheDriver) {
    push_key(KEY_A, 20000);
    EXPECT_EQ(run_program(velmaro_main), 1);
    EXPECT_EQ(standard_output(), fatal_text("Cannot load music file", "INTRO.DMS"));
    // The full ten-second intro passes first, because the missing song is noticed when the splash
    // comes up.
    EXPECT_GE(elapsed_ms(), 10000);
    EXPECT_EQ(music_ready, 0);
    EXPECT_EQ(cursor_loaded, 0);
    EXPECT_EQ(video_mode(), VIDEO_MODE_TEXT);
}

TEST_F(SoundStartupTest, IntroSongPlaysOnTheSplashAndTheChipIsSilencedAtShutdown) {
    // One row: C in octave 4 on channel 0, rests on 1 and 2; 500 ms, no gap.
    const Bytes song = {'D', 'M', 'S', '1', 1, 1, 3, 0xF4, 0x01, 0, 0, 0, 4, 255, 4, 255, 4};
    write_bytes("INTRO.DMS", song);
    write_bytes("MAIN.DMS", song); // follows the intro song
    push_key(KEY_ENTER, 12000);
    push_key(KEY_Q, 12100);
    EXPECT_EQ(run_program(velmaro_main), 0);
    EXPECT_EQ(standard_output(), "");
    const auto& writes = harness().opl_writes();
    bool key_on_during_splash = false;
    for (const pc::OplWrite& w : writes) {
        if (w.reg == 0xB0 && (w.value & 0x20) != 0) {
            EXPECT_GE(w.time_ns, 10000LL * 1000000); // not before the splash
            key_on_during_splash = true;
        }
    }
    EXPECT_TRUE(key_on_during_splash);
    // 0xFF has the key-on bit 0x20 set, so the check below also fails if register 0xB0 was never
    // written.
    uint8_t last_b0 = 0xFF;
    for (const pc::OplWrite& w : writes) {
        if (w.reg == 0xB0) {
            last_b0 = w.value;
        }
    }
    EXPECT_EQ(last_b0 & 0x20, 0); // keyed off at the end
    EXPECT_EQ(music_ready, 0);
    EXPECT_EQ(music_state, 0);
    EXPECT_EQ(digital_present, 0);
    EXPECT_EQ(video_mode(), VIDEO_MODE_TEXT);
}
