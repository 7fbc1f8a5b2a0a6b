// The game and setup with the user's directory laid over the game's data: saves, VELMARO.CFG
// and the save's temporary file go to the user's side, the data stays as it is, and what the
// player has there wins over the data's files of the same name.
#include "common/config.h"
#include "game/media/music.h"
#include "game/records/save.h"
#include "game/state/game_state.h"
#include "game/state/new_voyage.h"
#include "game/state/startup.h"
#include "game/state/world.h"
#include "tests/support/game_session.h"
#include "tests/support/tmux_session.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CRLF line ends as they are on disk, which the checks on VELMARO.CFG compare. A
// file that cannot be opened gives an empty string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a tree with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // Keys are paths relative to the tree's root, so two snapshots are equal only when the same
    // files hold the same bytes. Empty directories leave no trace here.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = slurp(entry.path());
    return files;
}

// The session's copy of the data is the data directory; the user's directory is a fresh one
// beside it, not yet made; the process's current directory is neither.
class GameFilesTest : public GameSession {
  protected:
    void SetUp() override {
        GameSession::SetUp();
        // After a skip user_ stays empty, which TearDown takes as nothing to remove.
        if (IsSkipped())
            return;
        data_ = dir_;
        // Neither level exists yet, so the first save has to make the parent as well, and TearDown
        // removes everything from that parent down.
        user_ = fs::path(dir_.string() + "-user") / "velmaro";
        elsewhere_ = fs::path(dir_.string() + "-elsewhere");
        fs::create_directories(elsewhere_);
        // A file written by a bare relative name would land here, where the checks that elsewhere_
        // is empty would find it.
        fs::current_path(elsewhere_);
        files_before_ = snapshot(data_);
    }
    void TearDown() override {
        GameSession::TearDown();
        // This is a global, so a value set by one test would otherwise reach the next one in the
        // same process.
        sound_off_this_run = false;
        if (!user_.empty()) {
            fs::remove_all(user_.parent_path());
            fs::remove_all(elsewhere_);
        }
    }
    // The user's side is passed first and the data second. The tests call this before they start
    // anything on the machine, and again after restart().
    void on_both_sides() { machine().directories(user_.string(), data_.string()); }

    fs::path data_, user_, elsewhere_;
    std::map<std::string, std::string> files_before_;
};

TEST_F(GameFilesTest, SavesGoToTheUsersDirectoryAndLoadFromThere) {
    on_both_sides();
    int16_t saved = 0;
    start_program([&saved] {
        reset_new_voyage_form();
        std::strcpy(new_voyage_form.name, "DRAKE");
        new_voyage_form.port = PORT_ATHENS;
        new_voyage();
        char file_name[SAVE_FILE_NAME_SIZE];
        saved = save_game(file_name);
    });
    ASSERT_EQ(saved, 1);
    EXPECT_TRUE(fs::is_regular_file(user_ / "DRAKE.SAV"));
    // The mask drops the set-id and sticky bits, so only the nine permission bits are compared
    // with 0700.
    EXPECT_EQ(fs::status(user_).permissions() & fs::perms::all, fs::perms::owner_all)
        << "made on first use, for the user alone";
    EXPECT_EQ(std::distance(fs::directory_iterator(user_), fs::directory_iterator()), 1)
        << "the temporary file was renamed, on the user's side";
    EXPECT_EQ(snapshot(data_), files_before_) << "the data is never changed";
    EXPECT_TRUE(fs::is_empty(elsewhere_));

    restart();
    // Clears the voyage still in memory, so the port and name checked below can only have come
    // from the file.
    game_state = GameState{};
    on_both_sides();
    int16_t loaded = 0;
    start_program([&loaded] {
        char file_name[SAVE_FILE_NAME_SIZE];
        loaded = load_game("drake", file_name);
    });
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(game_state.port, PORT_ATHENS);
    EXPECT_STREQ(game_state.captain_name, "DRAKE");
}

TEST_F(GameFilesTest, ThePlayersOwnConfigurationWinsOverTheDatas) {
    std::ofstream(data_ / "VELMARO.CFG") << "VELMARO_CONFIG=1\r\nSOUND=1\r\n";
    // Taken again because the test itself has just written into the data.
    files_before_ = snapshot(data_);
    fs::create_directories(user_);
    // The two files disagree on SOUND, so the result shows which one was read. The unnamed stream
    // closes at the end of the statement, so the bytes are written out before the game starts.
    std::ofstream(user_ / "VELMARO.CFG") << "VELMARO_CONFIG=1\r\nSOUND=0\r\n";
    on_both_sides();
    start_game();
    EXPECT_EQ(sound_enabled, 0);
    EXPECT_EQ(music_ready, 0);
    EXPECT_TRUE(machine().opl_writes().empty());
    EXPECT_EQ(snapshot(data_), files_before_);
}

TEST_F(GameFilesTest, NoSoundSilencesOneRunAndLeavesTheConfigurationAlone) {
    fs::create_directories(user_);
    std::ofstream(user_ / "VELMARO.CFG") << "VELMARO_CONFIG=1\r\nSOUND=1\r\n";
    on_both_sides();
    sound_off_this_run = true;
    start_game();
    EXPECT_EQ(sound_enabled, 0);
    EXPECT_TRUE(machine().opl_writes().empty());
    // The switch must not be written back: the file still says SOUND=1 for the next run.
    EXPECT_EQ(slurp(user_ / "VELMARO.CFG"), "VELMARO_CONFIG=1\r\nSOUND=1\r\n");
}

// The real setup program, started from another directory with the user's directory given.
TEST_F(GameFilesTest, SetupWritesTheConfigurationTheGameReads) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    const std::string setup = std::string(std::getenv("VELMARO_BIN_DIR")) + "/setup";
    {
        TmuxSession session(
            setup, elsewhere_,
            {{"VELMARO_DATA_DIR", data_.string()}, {"VELMARO_USER_DIR", user_.string()}});
        // Each key is sent only after the text that shows setup has reached the right screen, so
        // the test does not depend on timing.
        ASSERT_TRUE(session.wait_for_text("Loaded setting: Sound enabled.")) << session.screen();
        session.keys("Down");
        ASSERT_TRUE(session.wait_for_text("Current selection: No sound")) << session.screen();
        session.keys("Enter");
        ASSERT_TRUE(session.wait_for_text("EXIT=0")) << session.screen();
    }
    EXPECT_EQ(slurp(user_ / "VELMARO.CFG"), "VELMARO_CONFIG=1\r\nSOUND=0\r\n");
    EXPECT_TRUE(fs::is_empty(elsewhere_));
    EXPECT_EQ(snapshot(data_), files_before_);

    on_both_sides();
    start_game();
    EXPECT_EQ(sound_enabled, 0);
}

} // namespace
