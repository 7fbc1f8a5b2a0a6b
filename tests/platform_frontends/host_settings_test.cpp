// The settings file the window keeps for the next run: what it remembers stands in for what the
// command line did not ask, keys it does not know stay, and a damaged file is set aside.
#include "host_files.h"
#include "host_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using host_files::read_file;
using host_files::TempDir;
using host_files::write_file;

// One file is asked for options twice: first with nothing asked, so that its values come through,
// then with flags set in asked, so that the caller's values win over it.
TEST(HostSettings, WhatIsRememberedStandsInForWhatWasNotAsked) {
    TempDir dir;
    write_file(dir.file("settings.conf"), "# the player's own note\r\n"
                                          "window_width=1000\n"
                                          "window_height=750\n"
                                          "window_x=40\n"
                                          "window_y=-20\n"
                                          "full_screen=1\n"
                                          "music_volume=30\n"
                                          "effects_volume=70\n"
                                          "fm_core=nuked\n"
                                          "colour=sepia\n");
    const pc::HostSettingsFile file(dir.file("settings.conf"));
    const pc::WindowOptions remembered = file.options_for_run({});
    EXPECT_EQ(remembered.width, 1000);
    EXPECT_EQ(remembered.height, 750);
    // No key in the file is called placed: it goes with the remembered window_x and window_y, and
    // -20 shows that a negative position is accepted.
    EXPECT_TRUE(remembered.placed);
    EXPECT_EQ(remembered.x, 40);
    EXPECT_EQ(remembered.y, -20);
    EXPECT_TRUE(remembered.fullscreen);
    EXPECT_EQ(remembered.music_volume, 30);
    EXPECT_EQ(remembered.effects_volume, 70);
    EXPECT_EQ(remembered.opl_core, pc::OplCore::NUKED);

    pc::WindowOptions asked;
    asked.width = 800;
    asked.height = 600;
    asked.music_volume = asked.effects_volume = 90;
    // The flags, not the values, mark what was asked. Full screen is flagged here while its value
    // stays false, so the file's full_screen=1 must lose; likewise 800 beats the remembered 1000.
    // The one volume flag covers music and effects together.
    asked.asked = {.fullscreen = true, .size = true, .opl_core = true, .volume = true};
    const pc::WindowOptions run = file.options_for_run(asked);
    EXPECT_EQ(run.width, 800);
    EXPECT_FALSE(run.fullscreen);
    EXPECT_EQ(run.opl_core, pc::OplCore::CLASSIC);
    EXPECT_EQ(run.effects_volume, 90);
    EXPECT_TRUE(run.placed) << "no option places the window";
}

// A known key is changed on its own line, so music_volume goes from 30 to 60 in place, while keys
// new to the file are added at the end and the note and colour lines stay as they were.
TEST(HostSettings, ChangesAreWrittenWithTheUnknownKeysKept) {
    TempDir dir;
    const std::string path = dir.file("settings.conf");
    write_file(path, "# note\ncolour=sepia\nmusic_volume=30\n");
    pc::HostSettingsFile file(path);
    file.remember_size(1024, 768);
    EXPECT_EQ(read_file(path), "# note\ncolour=sepia\nmusic_volume=30\n")
        << "the window's size waits for the next write";
    // A changed setting is written at once and takes the size still held in memory with it, which
    // is why window_width and window_height come before fm_core.
    file.remember_setting(pc::HOST_MUSIC_VOLUME, 60);
    file.remember_setting(pc::HOST_OPL_CORE, static_cast<int>(pc::OplCore::NUKED));
    EXPECT_EQ(read_file(path), "# note\ncolour=sepia\nmusic_volume=60\nwindow_width=1024\n"
                               "window_height=768\nfm_core=nuked\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    // A second object reads the file afresh, proving that the word written for the core is read
    // back as the same one.
    EXPECT_EQ(pc::HostSettingsFile(path).options_for_run({}).opl_core, pc::OplCore::NUKED);

    // Nothing new, nothing written: the file keeps its time.
    const auto written = std::filesystem::last_write_time(path);
    // 60 is already the value in the file, so neither this call nor the explicit write after it
    // may touch the file.
    file.remember_setting(pc::HOST_MUSIC_VOLUME, 60);
    file.write_changes();
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

TEST(HostSettings, ADamagedFileIsSaidOnStandardErrorAndSetAside) {
    const char* damaged[] = {"window_width=1000\nnonsense\n", "music_volume=loud\n",
                             "window_width=100\n", "=5\n", "fm_core=opl3\n"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        TempDir dir;
        const std::string path = dir.file("settings.conf");
        write_file(path, text);
        // The capture has to start before the object is made, as the file is read and complained
        // about in the constructor.
        testing::internal::CaptureStderr();
        pc::HostSettingsFile file(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("settings.conf: line "), std::string::npos) << said;
        // One bad line discards the whole file: in the first text the good width of 1000 comes
        // before the nonsense and is still not used.
        EXPECT_EQ(file.options_for_run({}).width, 0);
        file.remember_setting(pc::HOST_FULL_SCREEN, 1);
        EXPECT_EQ(read_file(path), "full_screen=1\n") << "the damaged file is replaced";
    }
}

TEST(HostSettings, AFileThatCannotBeWrittenIsSaidAndTheGameGoesOn) {
    TempDir dir;
    const std::string path = dir.file("settings.conf");
    // A directory under the file's name makes the write fail whatever rights the test runs with.
    std::filesystem::create_directory(path); // where the file should be
    testing::internal::CaptureStderr();
    pc::HostSettingsFile file(path);
    file.remember_setting(pc::HOST_EFFECTS_VOLUME, 10);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(HostSettings, WithoutAFileNothingIsRememberedOrWritten) {
    TempDir dir;
    pc::HostSettingsFile none;
    // With no path, the setting is not even kept in memory: the options asked for next still have
    // full screen off.
    none.remember_setting(pc::HOST_FULL_SCREEN, 1);
    EXPECT_FALSE(none.options_for_run({}).fullscreen);
    // A missing file in a missing directory is a plain first run: nothing is remembered, and the
    // directory is made by the first write.
    pc::HostSettingsFile fresh(dir.file("new/settings.conf"));
    EXPECT_FALSE(fresh.options_for_run({}).placed);
    fresh.remember_setting(pc::HOST_FULL_SCREEN, 1);
    EXPECT_EQ(read_file(dir.file("new/settings.conf")), "full_screen=1\n")
        << "its directory made first";
}

} // namespace
