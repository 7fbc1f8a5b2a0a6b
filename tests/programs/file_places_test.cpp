// Where the game and setup find the data and keep the user's files, for each way the programs
// are laid out: the build tree, an installed copy, a copy installed from the floppies, and
// directories given by the user.
#include "file_places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// place_files is given this name to look for; the tests write a short text into it, as its
// presence is what counts here.
constexpr const char* DATA_FILE = "MORVELIN.DFT";

// Gives each test its own temporary tree and points HOME into it, so that the places found depend
// on the test's layout and not on the account running it. TearDown restores the two variables and
// removes the tree.
class FilePlacesTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmaro-places-XXXXXX";
        root_ = mkdtemp(pattern);
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // The home directory is named but not created, which lets a test check that finding places
        // makes no directories.
        setenv("HOME", (root_ / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(root_);
    }

    // A directory of the tree holding the data file.
    fs::path data_at(const std::string& relative) const {
        fs::create_directories(root_ / relative);
        std::ofstream(root_ / relative / DATA_FILE) << "font";
        return root_ / relative;
    }
    // Makes a directory without the data file, for program directories that must not be taken for
    // a place of data.
    fs::path dir(const std::string& relative) const {
        fs::create_directories(root_ / relative);
        return root_ / relative;
    }

    // Runs the search as a program in program_dir would; the default for asked has both
    // directories empty, which means that the user gave none.
    pc::DosOptions place(const fs::path& program_dir, const pc::FilePlaces& asked = {}) const {
        pc::DosOptions dos;
        pc::place_files(asked, program_dir.string(), DATA_FILE, dos);
        return dos;
    }

    fs::path root_;

  private:
    // A missing value means that the variable was not set, so TearDown unsets it instead of
    // leaving it empty.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FilePlacesTest, TheBuildTreeAndAnInstalledCopyFindTheirDataAndKeepFilesInXdgDataHome) {
    const fs::path build_data = data_at("build/data");
    // The data is found from the program's directory: build/bin leads to build/data, and below
    // prefix/bin leads to prefix/share/velmaro.
    const pc::DosOptions build = place(dir("build/bin"));
    EXPECT_EQ(build.data_dir, build_data.string());
    EXPECT_EQ(build.user_dir, (root_ / "home/.local/share/velmaro").string());

    const fs::path share = data_at("prefix/share/velmaro");
    setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
    const pc::DosOptions installed = place(dir("prefix/bin"));
    EXPECT_EQ(installed.data_dir, share.string());
    EXPECT_EQ(installed.user_dir, (root_ / "xdg/velmaro").string());

    // XDG: a relative XDG_DATA_HOME does not count.
    setenv("XDG_DATA_HOME", "relative/xdg", 1);
    // The relative value is passed over and the place below HOME is used, just as when the
    // variable is unset.
    EXPECT_EQ(place(root_ / "prefix/bin").user_dir, (root_ / "home/.local/share/velmaro").string());

    // Nothing is made by finding places: the user's directory comes with the first file.
    EXPECT_FALSE(fs::exists(root_ / "home"));
    EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

TEST_F(FilePlacesTest, ACopyInstalledFromTheFloppiesKeepsEverythingBesideTheProgram) {
    const fs::path dos_tree = data_at("dos/c/VELMARO");
    data_at("dos/c/share/velmaro"); // not looked at: the program's own directory comes first
    // The program's directory itself holds the data file, which marks a DOS style copy, so it
    // serves for the user's files as well.
    const pc::DosOptions dos = place(dos_tree);
    EXPECT_EQ(dos.data_dir, dos_tree.string());
    EXPECT_EQ(dos.user_dir, dos_tree.string());
}

TEST_F(FilePlacesTest, DirectoriesGivenWinAndWithoutDataTheCurrentDirectoryServes) {
    data_at("build/data");
    // build/data would be found from here, yet both given directories come back unchanged.
    const pc::DosOptions given = place(dir("build/bin"), {"/my/data", "/my/saves"});
    EXPECT_EQ(given.data_dir, "/my/data");
    EXPECT_EQ(given.user_dir, "/my/saves");

    const fs::path dos_tree = data_at("VELMARO");
    // The two choices are independent: an empty data directory is still searched for while the
    // given user directory stands.
    const pc::DosOptions only_user = place(dos_tree, {"", "/my/saves"});
    EXPECT_EQ(only_user.data_dir, dos_tree.string());
    EXPECT_EQ(only_user.user_dir, "/my/saves");
    // Data given elsewhere: the program's directory is no longer the place of a DOS copy.
    EXPECT_EQ(place(dos_tree, {"/my/data", ""}).user_dir,
              (root_ / "home/.local/share/velmaro").string());

    // No data lies near this program, so data_dir stays empty, while the user's files still go
    // below HOME.
    const pc::DosOptions nowhere = place(dir("lonely/bin"));
    EXPECT_EQ(nowhere.data_dir, "");
    EXPECT_EQ(nowhere.user_dir, (root_ / "home/.local/share/velmaro").string());
}

TEST_F(FilePlacesTest, WithoutAnyHomeTheFilesGoBelowTheStartingDirectoryAndALineSaysWhere) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can become a user the password file does not know";
    // Counts up from an arbitrary number until the password file has no entry for it, so that no
    // home can be found that way either.
    uid_t stranger = 54321;
    while (::getpwuid(stranger) != nullptr)
        ++stranger;
    const fs::path start = dir("start");
    const fs::path expected = start / ".local/share/velmaro";
    // SetUp has already unset XDG_DATA_HOME, so with HOME gone too no variable names a place;
    // TearDown brings HOME back.
    unsetenv("HOME");
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    // The user and the current directory are changed in a child, so the test process stays root
    // and where it was.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(told[1], STDERR_FILENO);
        // chdir comes first, while still root: mkdtemp lets just the owner into the tree, so the
        // stranger could not enter it. Code 2 means this preparation failed, 1 a wrong directory
        // and 0 the right one; _exit keeps the child from running the test program's own cleanup.
        if (::chdir(start.c_str()) != 0 || ::setresuid(stranger, stranger, stranger) != 0)
            ::_exit(2);
        ::_exit(place(root_ / "lonely/bin").user_dir == expected.string() ? 0 : 1);
    }
    ::close(told[1]);
    // The parent's writing end is closed before this, or the read below would wait forever for the
    // end of the pipe.
    std::string line;
    char buffer[256];
    for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<size_t>(n));
    ::close(told[0]);
    // The child is waited for after the pipe is drained, so it cannot be stuck writing to a full
    // one.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "user directory not " << expected;
    // The name is that of the test program, because place_files runs in a fork of it and not in
    // the game.
    EXPECT_EQ(line, std::string(program_invocation_short_name) +
                        ": no home directory (HOME is not set and the password file has no entry "
                        "for this user): your files are kept in " +
                        expected.string() + "\n");
}

} // namespace
