// The Debian package as CPack builds it: its declared dependencies, and the programs unpacked
// with dpkg-deb into a temporary directory, started from elsewhere.
#include "dist_support.h"
#include "virtual_display.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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

TEST(Package, DeclaresItsLibrariesAndItsProgramsRunUnpackedFromAnywhere) {
    if (!have_program("dpkg-deb") || !have_program("dpkg-shlibdeps"))
        GTEST_SKIP() << "dpkg-dev is not installed";
    TempDir work;
    CommandResult packed = run_command(std::string(CPACK_COMMAND) + " --config " +
                                       quoted(fs::path(VELMARO_BUILD_DIR) / "CPackConfig.cmake") +
                                       " -B " + quoted(work.path() / "out"));
    ASSERT_EQ(packed.exit_code, 0) << packed.output;
    fs::path package =
        work.path() / "out" / (std::string("velmaro_") + VELMARO_VERSION + "_amd64.deb");
    ASSERT_TRUE(fs::exists(package)) << packed.output;

    CommandResult depends = run_command("dpkg-deb -f " + quoted(package) + " Depends");
    for (const char* library : {"libsdl2-2.0-0", "libadplug", "libncursesw6", "libpng16-16"})
        EXPECT_NE(depends.output.find(library), std::string::npos) << depends.output;

    fs::path root = work.path() / "root";
    CommandResult unpacked = run_command("dpkg-deb -x " + quoted(package) + " " + quoted(root));
    ASSERT_EQ(unpacked.exit_code, 0) << unpacked.output;
    ASSERT_TRUE(fs::exists(root / "usr/share/velmaro/INTRO_SC.PAL"));

    // Without a display the options still answer (and a program that ignored them would end
    // at once instead of waiting for a window).
    for (const std::string name : {"velmaro", "setup", "QUILMOR"}) {
        CommandResult version =
            run_command("cd " + quoted(work.path()) + " && env -u DISPLAY -u VELMARO_DATA_DIR " +
                        "timeout 20 " + quoted(root / "usr/bin" / name) + " --version </dev/null");
        EXPECT_EQ(version.exit_code, 0) << name << ": " << version.output;
        EXPECT_NE(version.output.find(VELMARO_VERSION), std::string::npos)
            << name << ": " << version.output;
    }

    if (!VirtualDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.started());
    fs::path output = work.path() / "game.out";
    pid_t game = start_game(root / "usr/bin/velmaro", work.path(), work.path() / "user", output);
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
