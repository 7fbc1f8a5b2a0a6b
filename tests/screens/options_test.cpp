// The options panel over the game's screens: sound written to VELMARO.CFG as the set-up program
// writes it, the volumes, full screen and the FM core changed on the host at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game_session.h"
#include "new_voyage.h"
#include "port.h"
#include "screen_points.h"
#include "toolkit.h"

namespace {

using namespace screen_points;

enum Row { SOUND, MUSIC, EFFECTS, FULL_SCREEN, FM };

class OptionsTest : public GameSession {
  protected:
    bool on_options() const { return read_centred(36, 284, 26, UI_BRIGHT) == "OPTIONS"; }
    bool on_menu() const { return read_text(238, 57, UI_TEXT) == "NEW GAME"; }
    bool on_port() const { return read_text(16, 27, UI_TEXT).rfind("CAPTAIN:", 0) == 0; }
    std::string value(Row row) const { return read_centred(192, 254, 45 + 18 * row, UI_GOLD); }
    std::string config_file() const {
        std::ifstream in(dir_ / "VELMARO.CFG", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    size_t fm_writes() { return machine().opl_writes().size(); }
};

TEST_F(OptionsTest, F2OpensTheOptionsOverEveryScreenAndTheyCloseBackToIt) {
    start_game();
    press(pc::KEY_F2);
    ASSERT_TRUE(on_options());
    EXPECT_EQ(value(SOUND), "ON");
    press(pc::KEY_ESC);
    EXPECT_TRUE(on_menu());
    // The menu's own ways: its fifth button and O.
    click(OPTIONS);
    EXPECT_TRUE(on_options());
    press(pc::KEY_F2);
    EXPECT_TRUE(on_menu());
    press('o');
    EXPECT_TRUE(on_options());
    click_held(OPTIONS_BACK);
    EXPECT_TRUE(on_menu()) << "the press that closed the panel, still held, is none here";
    release();

    press('n');
    press(pc::KEY_ENTER);
    ASSERT_TRUE(on_port());
    press(pc::KEY_F2);
    EXPECT_TRUE(on_options());
    // BACK lies over the port's MENU button: the press that closes the panel, still held, is
    // not a press on the port.
    click_held(OPTIONS_BACK);
    EXPECT_TRUE(on_port());
    release();
    EXPECT_TRUE(on_port());
    EXPECT_EQ(message(MSG_PORT).title, "");
}

TEST_F(OptionsTest, SoundIsWrittenAsSetupWritesItAndGoesAtOnce) {
    start_game();
    press(pc::KEY_F2);
    press(pc::KEY_ENTER);
    EXPECT_EQ(value(SOUND), "OFF");
    EXPECT_EQ(config_file(), "VELMARO_CONFIG=1\r\nSOUND=0\r\n");
    const size_t silenced = fm_writes();
    wait_ms(3000);
    EXPECT_EQ(fm_writes(), silenced) << "the song stopped with the sound";

    click(option_next(SOUND));
    EXPECT_EQ(value(SOUND), "ON");
    EXPECT_EQ(config_file(), "VELMARO_CONFIG=1\r\nSOUND=1\r\n");
    wait_ms(3000);
    EXPECT_GT(fm_writes(), silenced) << "the main song again";
}

TEST_F(OptionsTest, WithoutAnFmChipSoundStaysOff) {
    pc::HardwareConfig no_fm;
    no_fm.opl2 = false;
    hardware(no_fm);
    std::ofstream(dir_ / "VELMARO.CFG", std::ios::binary) << "SOUND=0\n";
    start_game();
    press(pc::KEY_F2);
    EXPECT_EQ(value(SOUND), "OFF");
    press(pc::KEY_RIGHT);
    EXPECT_EQ(message(MSG_STANDARD).title, "NO FM CHIP FOUND");
    EXPECT_EQ(message(MSG_STANDARD).line, "SOUND STAYS OFF");
    dismiss_message();
    EXPECT_EQ(value(SOUND), "OFF");
    EXPECT_EQ(config_file(), "SOUND=0\n") << "the file as it was";
}

TEST_F(OptionsTest, VolumesFullScreenAndTheCoreChangeTheHostAtOnce) {
    start_game();
    press('o');
    press(pc::KEY_DOWN);
    press(pc::KEY_RIGHT);
    EXPECT_EQ(value(MUSIC), "100%") << "no louder than full";
    for (int i = 0; i < 3; ++i) {
        press(pc::KEY_LEFT);
    }
    EXPECT_EQ(value(MUSIC), "70%");
    for (int i = 0; i < 12; ++i) {
        click(option_prev(EFFECTS));
    }
    EXPECT_EQ(value(EFFECTS), "0%") << "no quieter than silent";
    click(option_next(EFFECTS));
    EXPECT_EQ(value(EFFECTS), "10%");

    EXPECT_EQ(value(FULL_SCREEN), "OFF");
    click(option_next(FULL_SCREEN));
    EXPECT_EQ(value(FULL_SCREEN), "ON");
    EXPECT_TRUE(machine().full_screen());
    press(pc::KEY_DOWN);
    const std::string core = value(FM);
    press(pc::KEY_ENTER);
    EXPECT_NE(value(FM), core);
    EXPECT_TRUE(value(FM) == "CLASSIC" || value(FM) == "NUKED") << value(FM);
    press(pc::KEY_DOWN);
    EXPECT_EQ(read_text(46, 45, UI_BRIGHT), "SOUND") << "Down from the last row wraps round";

    save_png("options_panel");
    // Where all of it is kept: the user's directory, its own name at the end.
    const std::string place = read_text(46, 146, UI_GOLD);
    EXPECT_EQ(read_text(46, 134, UI_TEXT), "SETTINGS ARE KEPT IN:");
    EXPECT_NE(place.find(dir_.filename().string()), std::string::npos) << place;

    // What the host holds stays when the panel opens again.
    press(pc::KEY_ESC);
    press('o');
    EXPECT_EQ(value(MUSIC), "70%");
    EXPECT_EQ(value(EFFECTS), "10%");
    EXPECT_EQ(value(FULL_SCREEN), "ON");
}

} // namespace
