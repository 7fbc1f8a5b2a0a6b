// The Debian package as CPack builds it: what it holds and declares, lintian's verdict, and the
// package installed with dpkg into a temporary root, its programs started from there.
#include "dist_support.h"
#include "virtual_display.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Pixels of the X display that are not black.
long lit_pixels(const std::string& display_name) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (display == nullptr)
        return -1;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    long lit = 0;
    for (int y = 0; image != nullptr && y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            lit += (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    if (image != nullptr)
        XDestroyImage(image);
    XCloseDisplay(display);
    return lit;
}

// Starts the program in `directory` with only the environment a player would have: no data
// directory named, so it must find its data from where it lies.
pid_t start_game(const fs::path& program, const fs::path& directory, const fs::path& user_dir,
                 const fs::path& output) {
    pid_t child = fork();
    if (child != 0)
        return child;
    if (chdir(directory.c_str()) != 0 || !freopen(output.c_str(), "w", stdout) ||
        dup2(STDOUT_FILENO, STDERR_FILENO) < 0)
        _exit(126);
    unsetenv("VELMARO_DATA_DIR");
    setenv("VELMARO_USER_DIR", user_dir.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

class Package : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!have_program("dpkg-deb") || !have_program("dpkg-shlibdeps"))
            return;
        work_ = std::make_unique<TempDir>();
        packed_ = run_command(std::string(CPACK_COMMAND) + " --config " +
                              quoted(fs::path(VELMARO_BUILD_DIR) / "CPackConfig.cmake") + " -B " +
                              quoted(work_->path() / "out"));
    }
    static void TearDownTestSuite() { work_.reset(); }
    void SetUp() override {
        if (!work_)
            GTEST_SKIP() << "dpkg-dev is not installed";
        ASSERT_EQ(packed_.exit_code, 0) << packed_.output;
        ASSERT_TRUE(fs::exists(package())) << packed_.output;
    }

    static fs::path package() {
        return work_->path() / "out" / (std::string("velmaro_") + VELMARO_VERSION + "_amd64.deb");
    }
    static std::string field(const char* name) {
        return run_command("dpkg-deb -f " + quoted(package()) + " " + name).output;
    }

    static std::unique_ptr<TempDir> work_;
    static CommandResult packed_;
};

std::unique_ptr<TempDir> Package::work_;
CommandResult Package::packed_;

TEST_F(Package, HoldsTheProgramsInUsrGamesUnderTheGamesNames) {
    CommandResult listing = run_command("dpkg-deb -c " + quoted(package()));
    ASSERT_EQ(listing.exit_code, 0) << listing.output;
    for (const char* name : {"velmaro", "velmaro-setup", "velmaro-install"})
        EXPECT_NE(listing.output.find(std::string(" ./usr/games/") + name + "\n"),
                  std::string::npos)
            << name << "\n"
            << listing.output;
    for (const char* absent : {"./usr/bin/", "/setup\n", "/QUILMOR\n", "/LICENSE\n"})
        EXPECT_EQ(listing.output.find(absent), std::string::npos) << absent << "\n"
                                                                  << listing.output;
    EXPECT_NE(listing.output.find(" ./usr/share/doc/velmaro/copyright\n"), std::string::npos);
    EXPECT_NE(listing.output.find(" ./usr/share/man/man6/velmaro-setup.6.gz\n"), std::string::npos);
}

TEST_F(Package, DeclaresItsMaintainerSectionHomePageAndLibraries) {
    EXPECT_EQ(field("Maintainer"), std::string(VELMARO_MAINTAINER) + "\n");
    const std::string homepage = VELMARO_HOMEPAGE;
    EXPECT_EQ(field("Homepage"), homepage.empty() ? "" : homepage + "\n");
    EXPECT_EQ(field("Section"), "games\n");
    EXPECT_EQ(field("Priority"), "optional\n");
    std::string depends = field("Depends");
    for (const char* library : {"libsdl2-2.0-0", "libadplug", "libncursesw6", "libpng16-16"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
}

// Any error or warning fails, and so does any hardening hint, though lintian only informs of a
// missing bind-now or fortified function.
TEST_F(Package, PassesLintian) {
    if (!have_program("lintian"))
        GTEST_SKIP() << "lintian is not installed";
    CommandResult lintian =
        run_command("lintian --fail-on error,warning --display-info " + quoted(package()));
    EXPECT_EQ(lintian.exit_code, 0) << lintian.output;
    std::istringstream lines(lintian.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
        EXPECT_EQ(line.find("hardening-"), std::string::npos) << line;
    }
}

// apt would install it on this machine, its dependencies met; dpkg installs it into a root of
// its own (whose dependencies are the system's), and the programs run from their installed
// place under their own names, the game finding its data from there without being told.
TEST_F(Package, InstallsAndItsProgramsRunFromThere) {
    CommandResult simulated = run_command("apt-get install --simulate " + quoted(package()));
    EXPECT_EQ(simulated.exit_code, 0) << simulated.output;
    EXPECT_NE(simulated.output.find("\nConf velmaro (" VELMARO_VERSION " "), std::string::npos)
        << simulated.output;

    fs::path root = work_->path() / "root";
    fs::create_directories(root / "var/lib/dpkg/info");
    fs::create_directories(root / "var/lib/dpkg/updates");
    std::ofstream(root / "var/lib/dpkg/status").close();
    // dpkg looks for ldconfig and start-stop-daemon, which a user's PATH may not reach.
    CommandResult installed = run_command(
        "PATH=/usr/sbin:/sbin:$PATH dpkg --root=" + quoted(root) +
        " --log=/dev/null --force-not-root --force-depends --install " + quoted(package()));
    ASSERT_EQ(installed.exit_code, 0) << installed.output;

    // Without a display the options still answer (and a program that ignored them would end
    // at once instead of waiting for a window).
    for (const std::string name : {"velmaro", "velmaro-setup", "velmaro-install"}) {
        CommandResult version = run_command(
            "cd " + quoted(work_->path()) + " && env -u DISPLAY -u VELMARO_DATA_DIR " +
            "timeout 20 " + quoted(root / "usr/games" / name) + " --version </dev/null");
        EXPECT_EQ(version.exit_code, 0) << name << ": " << version.output;
        EXPECT_EQ(version.output, name + " " + VELMARO_VERSION + "\n");
    }
    CommandResult help =
        run_command(quoted(root / "usr/games/velmaro-setup") + " --help </dev/null");
    EXPECT_EQ(help.output.rfind("Usage: velmaro-setup [OPTION]...\n", 0), 0u) << help.output;

    // The changelog's newest entry is this version.
    fs::path changelog = work_->path() / "changelog";
    std::ofstream(changelog) << gunzipped(root / "usr/share/doc/velmaro/changelog.gz");
    CommandResult newest =
        run_command("dpkg-parsechangelog -l " + quoted(changelog) + " -S Version");
    EXPECT_EQ(newest.output, std::string(VELMARO_VERSION) + "\n");

    if (!VirtualDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.started());
    fs::path output = work_->path() / "game.out";
    pid_t game =
        start_game(root / "usr/games/velmaro", work_->path(), work_->path() / "user", output);
    ASSERT_GT(game, 0);
    // The intro picture shows for ten seconds: well inside them it fills the window. A game
    // that cannot find its data ends at once or shows an error in text on black.
    const long filled = 320L * 200 * 4;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int status = 0;
    bool still_running = true;
    long lit = 0;
    while (still_running && (lit = lit_pixels(display.name())) <= filled &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        still_running = waitpid(game, &status, WNOHANG) == 0;
    }
    still_running = still_running && waitpid(game, &status, WNOHANG) == 0;
    EXPECT_TRUE(still_running) << file_bytes(output);
    EXPECT_GT(lit, filled);
    // SDL takes SIGTERM as the window being closed: the game ends with code 0.
    if (still_running) {
        kill(game, SIGTERM);
        waitpid(game, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(file_bytes(output).find("ERROR"), std::string::npos) << file_bytes(output);
}

} // namespace
