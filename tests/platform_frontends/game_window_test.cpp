// The game's screens in the real window on a private X display, typed at and clicked by
// xdotool as quickly as it goes: a name typed in one burst arrives whole, and a click whose
// press and release reach the window together acts; and the whole game worked by keys alone
// and by a game controller alone (SDL's virtual one, through the game controller path).
#include "front_end.h"
#include "game_session.h"
#include "game_state.h"
#include "host_files.h"
#include "hours.h"
#include "machine.h"
#include "mouse_calls.h"
#include "new_voyage.h"
#include "port.h"
#include "save.h"
#include "screen_image.h"
#include "sdl_frontend.h"
#include "services.h"
#include "startup.h"
#include "toolkit.h"
#include "virtual_display.h"
#include "voyage_scripts.h"
#include "x_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using namespace std::chrono_literals;

constexpr const char* TITLE = "VELMARO UNDER TEST";
constexpr const char* XDOTOOL = "/usr/bin/xdotool";

std::unique_ptr<VirtualDisplay> display;

// What the program's thread runs between the screens and what it saw, for the test's thread.
std::function<void()> game_body;
std::atomic<int> rounds{0};
std::mutex seen_mutex;
std::vector<std::string> seen;

void note(const std::string& what) {
    std::lock_guard lock(seen_mutex);
    seen.push_back(what);
}

// A screen that starts while the button is still down takes the press for its own, as a screen
// loop does; a click here is to act once, so the next screen comes only once the button is up.
// Under load the release of a quick click can reach the program after the next screen's first
// look at the mouse.
void wait_for_button_up() {
    for (int16_t x = 0, y = 0, buttons = 1; buttons & 1;)
        mouse_read(x, y, buttons);
}

int run_game_body() {
    start_up_without_intro();
    find_mouse();
    game_body();
    shut_down();
    return 0;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The window, telling the test when the program last asked whether a key is waiting: it is
// then waiting for input, not busy (a sound effect plays to its end before the game goes on).
// An idle program asks at least every 20 ms.
class KeyCheckWatch final : public pc::Frontend {
  public:
    KeyCheckWatch(pc::Frontend& window, std::atomic<int64_t>& last_check_ns)
        : window_(window), last_check_ns_(last_check_ns) {}
    void present(const pc::ScreenView& screen) override { window_.present(screen); }
    void poll_input(pc::Machine& machine, pc::Poll why) override {
        if (why == pc::Poll::KeyCheck)
            last_check_ns_ = std::chrono::steady_clock::now().time_since_epoch().count();
        window_.poll_input(machine, why);
    }
    // Idle waits of a fiftieth of a second at most, so that the program asks again soon.
    void wait_for_events(int64_t timeout_ns) override {
        window_.wait_for_events(std::min<int64_t>(timeout_ns, 20'000'000));
    }
    void write_stdout(std::string_view text) override { window_.write_stdout(text); }
    void write_stderr(std::string_view text) override { window_.write_stderr(text); }
    void bell() override { window_.bell(); }
    bool full_screen() const override { return window_.full_screen(); }
    void set_full_screen(bool full) override { window_.set_full_screen(full); }
    void setting_changed(pc::HostSetting setting, int value) override {
        window_.setting_changed(setting, value);
    }
    void unsaved_changes(bool unsaved) override { window_.unsaved_changes(unsaved); }

  private:
    pc::Frontend& window_;
    std::atomic<int64_t>& last_check_ns_;
};

class GameWindowTest : public GameSession {
  protected:
    static void SetUpTestSuite() {
        display = display_for_window_tests();
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }
    static void TearDownTestSuite() { display.reset(); }

    void SetUp() override {
        if (!VirtualDisplay::installed())
            GTEST_SKIP() << "Xvfb is not installed";
        if (access(XDOTOOL, X_OK) != 0)
            GTEST_SKIP() << "xdotool is not installed";
        ASSERT_TRUE(display && display->started()) << "Xvfb did not start";
        GameSession::SetUp();
        rounds = 0;
        seen.clear();
    }

    void TearDown() override {
        set_layout_hook(nullptr);
        if (program_.joinable()) {
            end_program();
        }
        GameSession::TearDown();
    }

    // As closing the window does: the program ends at its next call.
    void close_window() {
        std::lock_guard lock(machine_mutex_);
        if (machine_)
            machine_->request_quit();
    }

    // Runs body on the game's thread in the real window, with the media started as start-up
    // leaves them and the mouse found; answers once the window is there to be typed at. The
    // window is the one the program made, by its X id: a window found by its title may be the
    // last test's, on its way out.
    void start(std::function<void()> body, const pc::WindowOptions& options = {}) {
        // The pointer out of the window's way, so that no motion reaches the game unasked.
        xdotool("mousemove 0 0");
        game_body = std::move(body);
        exit_code_ = -1;
        window_made_ = std::promise<unsigned long>();
        std::future<unsigned long> made = window_made_.get_future();
        program_ = std::thread([this, options] {
            pc::RealClock clock;
            pc::SdlFrontend frontend(TITLE, options);
            window_made_.set_value(x_window_of(frontend.window()));
            KeyCheckWatch watch(frontend, last_key_check_ns_);
            pc::Machine machine(pc::HardwareConfig{}, clock, watch);
            pc::SdlAudio audio(machine);
            {
                std::lock_guard lock(machine_mutex_);
                machine_ = &machine;
            }
            const int code = machine.run(run_game_body);
            {
                std::lock_guard lock(machine_mutex_);
                machine_ = nullptr;
            }
            exit_code_ = code;
        });
        ASSERT_EQ(made.wait_for(20s), std::future_status::ready) << "no window";
        const unsigned long window = made.get();
        ASSERT_NE(window, 0u) << "the window is not on X11";
        ASSERT_TRUE(wait_until_viewable(window, 20s)) << "the window was never shown";
        window_ = std::to_string(window);
        xdotool("windowfocus --sync " + window_);
        // The window is there before its frontend has set up everything else.
        for (int i = 0; i < 200; ++i) {
            std::lock_guard lock(machine_mutex_);
            if (machine_)
                break;
            std::this_thread::sleep_for(10ms);
        }
    }

    // Waits for the program to end; false when it had to be closed after ten seconds.
    bool finish() {
        for (int i = 0; i < 200 && exit_code_ < 0; ++i)
            std::this_thread::sleep_for(50ms);
        const bool ended = exit_code_ >= 0;
        end_program();
        return ended;
    }

    // Closes the window, and closes it again should the game ask about unsaved work.
    void end_program() {
        close_window();
        for (int i = 0; i < 100 && exit_code_ < 0; ++i)
            std::this_thread::sleep_for(50ms);
        if (exit_code_ < 0)
            close_window();
        program_.join();
    }

    void xdotool(const std::string& arguments) const {
        ASSERT_EQ(std::system((std::string(XDOTOOL) + " " + arguments).c_str()), 0) << arguments;
    }

    // The window position that shows screen pixel (x, y).
    std::string window_point(int x, int y) const {
        const std::string geometry = run(std::string(XDOTOOL) + " getwindowgeometry " + window_);
        int width = 0, height = 0;
        const size_t at = geometry.find("Geometry: ");
        if (at != std::string::npos)
            std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height);
        const pc::Viewport view = pc::fit_4_3(width, height);
        return std::to_string(view.x + (2 * x + 1) * view.width / (2 * pc::SCREEN_WIDTH)) + " " +
               std::to_string(view.y + (2 * y + 1) * view.height / (2 * pc::SCREEN_HEIGHT));
    }

    // The pointer comes from elsewhere and clicks at once: press and release with no pause,
    // arriving with the move.
    void click_from_afar(int x, int y) {
        xdotool("mousemove --window " + window_ + " " + window_point(2, 2));
        std::this_thread::sleep_for(100ms);
        xdotool("mousemove --window " + window_ + " " + window_point(x, y) + " click 1");
    }

    // The window's size as the X server has it.
    std::pair<int, int> window_size() const {
        const std::string geometry = run(std::string(XDOTOOL) + " getwindowgeometry " + window_);
        int width = 0, height = 0;
        const size_t at = geometry.find("Geometry: ");
        if (at != std::string::npos)
            std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height);
        return {width, height};
    }

    void ask_window_to_close() const { ASSERT_TRUE(::ask_window_to_close(window_)); }

    // Waits up to ten seconds for the condition.
    static bool soon(const std::function<bool()>& condition) {
        for (int i = 0; i < 200 && !condition(); ++i)
            std::this_thread::sleep_for(50ms);
        return condition();
    }

    bool wait_for_round(int round) const {
        for (int i = 0; i < 200 && rounds < round; ++i)
            std::this_thread::sleep_for(50ms);
        return rounds >= round;
    }

    // One pixel of the machine's screen as it is now (the program may be drawing).
    uint8_t screen_pixel(int x, int y) {
        std::lock_guard lock(machine_mutex_);
        const pc::ScreenView view = machine_ ? machine_->screen() : pc::ScreenView{};
        return view.pixels ? view.pixels[y * pc::SCREEN_WIDTH + x] : 0;
    }

    // Until the machine has taken every key, and the program has asked for the next one with
    // the screen standing still for a moment.
    void settle() {
        const auto now_ns = [] {
            return std::chrono::steady_clock::now().time_since_epoch().count();
        };
        std::this_thread::sleep_for(15ms);
        for (int i = 0; i < 250; ++i) {
            std::lock_guard lock(machine_mutex_);
            if (!machine_ || machine_->keys_waiting() == 0)
                break;
            std::this_thread::sleep_for(20ms);
        }
        std::vector<uint8_t> before;
        int64_t changed_ns = now_ns();
        for (int i = 0; i < 1000; ++i) {
            std::vector<uint8_t> now;
            {
                std::lock_guard lock(machine_mutex_);
                if (!machine_)
                    return;
                const pc::ScreenView view = machine_->screen();
                now.assign(view.pixels, view.pixels + pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT);
            }
            if (now != before)
                changed_ns = now_ns();
            before = std::move(now);
            if (last_key_check_ns_ > changed_ns && now_ns() - changed_ns > 80'000'000)
                return;
            std::this_thread::sleep_for(10ms);
        }
    }

    // The script played through the window, the program settled after each input and each
    // box closed.
    void play(const std::vector<ScriptStep>& script,
              const std::function<void(const std::string&)>& input,
              const std::function<void()>& close_box) {
        EXPECT_EQ(play_script(
                      script,
                      [&](const std::string& name) {
                          input(name);
                          settle();
                      },
                      [this] {
                          return message_box_shown(
                              [this](int x, int y) { return screen_pixel(x, y); });
                      },
                      [&] {
                          close_box();
                          settle();
                      }),
                  "")
            << "the step whose end was not reached";
        EXPECT_TRUE(finish());
        EXPECT_EQ(exit_code_, 0);
    }

    std::string window_;
    std::promise<unsigned long> window_made_;
    std::thread program_;
    std::mutex machine_mutex_;
    pc::Machine* machine_ = nullptr; // while the program runs
    std::atomic<int64_t> last_key_check_ns_{0};
    std::atomic<int> exit_code_{-1};
};

// The texts the game draws, as it draws them, for the test to see what is on screen.
void note_texts(const LayoutItem& item) {
    if (item.shape == LAYOUT_TEXT && item.text != nullptr)
        note(item.text);
}

bool was_drawn(const std::string& text) {
    std::lock_guard lock(seen_mutex);
    return std::find(seen.begin(), seen.end(), text) != seen.end();
}

void forget_drawn() {
    std::lock_guard lock(seen_mutex);
    seen.clear();
}

// A voyage an hour old, never saved, at its port.
void unsaved_voyage_in_port() {
    set_layout_hook(note_texts);
    new_voyage();
    forget_unsaved_changes();
    advance_hours(1);
    run_port_screen();
}

TEST_F(GameWindowTest, F2TogglesFullScreenAndSoundAsSetupWritesIt) {
    start([] { run_main_menu(); });
    const std::pair<int, int> windowed = window_size();
    // The options, full screen (the fourth row) and back up to sound.
    xdotool("key --window " + window_ + " F2 Down Down Down Return");
    EXPECT_TRUE(soon([&] { return window_size() == std::pair(1280, 1024); }))
        << "the window covers the display";
    xdotool("key --window " + window_ + " Up Up Up Return");
    const std::filesystem::path config = dir_ / "VELMARO.CFG";
    EXPECT_TRUE(soon([&] {
        return host_files::read_file(config) == "VELMARO_CONFIG=1\r\nSOUND=0\r\n";
    })) << host_files::read_file(config);
    xdotool("key --window " + window_ + " Down Down Down Return Escape");
    EXPECT_TRUE(soon([&] { return window_size() == windowed; }));
    xdotool("key --window " + window_ + " Escape");
    ASSERT_TRUE(finish());
    EXPECT_EQ(exit_code_, 0);
}

TEST_F(GameWindowTest, TheWindowComesBackAtItsLastSize) {
    pc::WindowOptions asked;
    asked.settings_file = (dir_ / pc::HOST_SETTINGS_FILE).string();
    asked.width = 800;
    asked.height = 600;
    asked.asked.size = true;
    start([] { run_main_menu(); }, asked);
    EXPECT_EQ(window_size(), std::pair(800, 600));
    xdotool("windowsize --sync " + window_ + " 1000 750");
    xdotool("windowmove --sync " + window_ + " 40 30");
    xdotool("key --window " + window_ + " Escape");
    ASSERT_TRUE(finish());
    EXPECT_NE(host_files::read_file(dir_ / pc::HOST_SETTINGS_FILE).find("window_width=1000\n"),
              std::string::npos);

    pc::WindowOptions plain;
    plain.settings_file = asked.settings_file;
    start([] { run_main_menu(); }, plain);
    EXPECT_EQ(window_size(), std::pair(1000, 750));
    EXPECT_NE(run(std::string(XDOTOOL) + " getwindowgeometry " + window_).find("Position: 40,30"),
              std::string::npos)
        << "where it was";
    xdotool("key --window " + window_ + " Escape");
    ASSERT_TRUE(finish());

    // A size asked on the command line is for its run only.
    start([] { run_main_menu(); }, asked);
    EXPECT_EQ(window_size(), std::pair(800, 600));
    xdotool("key --window " + window_ + " Escape");
    ASSERT_TRUE(finish());
    EXPECT_NE(host_files::read_file(dir_ / pc::HOST_SETTINGS_FILE).find("window_width=1000\n"),
              std::string::npos);
}

TEST_F(GameWindowTest, ClosingWithUnsavedChangesAsksAndOnlyYesEnds) {
    start(unsaved_voyage_in_port);
    ASSERT_TRUE(soon([] { return was_drawn("MARKET"); }));
    ask_window_to_close();
    ASSERT_TRUE(soon([] { return was_drawn("LEAVE WITHOUT SAVING?"); }));
    EXPECT_TRUE(was_drawn("UNSAVED CHANGES  Y/N"));
    forget_drawn();
    xdotool("key --window " + window_ + " n");
    EXPECT_TRUE(soon([] { return was_drawn("MARKET"); })) << "the port again";
    EXPECT_EQ(exit_code_, -1) << "N keeps playing";

    // The question's screen loop draws its box again as the pointer is first read.
    forget_drawn();
    ask_window_to_close();
    ASSERT_TRUE(soon([] { return was_drawn("LEAVE WITHOUT SAVING?"); }));
    xdotool("key --window " + window_ + " y");
    EXPECT_TRUE(soon([&] { return exit_code_ >= 0; }));
    EXPECT_EQ(exit_code_, 0);
    finish();

    // A second close while the question is up ends the game too.
    forget_drawn();
    start(unsaved_voyage_in_port);
    ASSERT_TRUE(soon([] { return was_drawn("MARKET"); }));
    ask_window_to_close();
    ASSERT_TRUE(soon([] { return was_drawn("LEAVE WITHOUT SAVING?"); }));
    ask_window_to_close();
    EXPECT_TRUE(soon([&] { return exit_code_ >= 0; }));
    EXPECT_EQ(exit_code_, 0);
    finish();
}

TEST_F(GameWindowTest, ClosingWithNothingUnsavedEndsAtOnce) {
    start([] {
        set_layout_hook(note_texts);
        new_voyage();
        forget_unsaved_changes();
        run_port_screen();
    });
    ASSERT_TRUE(soon([] { return was_drawn("MARKET"); }));
    ask_window_to_close();
    EXPECT_TRUE(soon([&] { return exit_code_ >= 0; }));
    EXPECT_EQ(exit_code_, 0);
    EXPECT_FALSE(was_drawn("LEAVE WITHOUT SAVING?"));
    finish();
}

TEST_F(GameWindowTest, SigtermWithUnsavedChangesKeepsTheVoyageForTheNextStart) {
    start(unsaved_voyage_in_port);
    ASSERT_TRUE(soon([] { return was_drawn("MARKET"); }));
    kill(getpid(), SIGTERM);
    EXPECT_TRUE(soon([&] { return exit_code_ >= 0; }));
    EXPECT_EQ(exit_code_, 0);
    EXPECT_FALSE(was_drawn("LEAVE WITHOUT SAVING?")) << "the desktop is going away: no question";
    finish();
    ASSERT_TRUE(std::filesystem::exists(dir_ / "VELMARO.REC"));

    forget_drawn();
    start([] {
        set_layout_hook(note_texts);
        run_load_screen();
    });
    EXPECT_TRUE(soon([] { return was_drawn("RECOVERED VOYAGE"); }));
    xdotool("key --window " + window_ + " Escape");
    ASSERT_TRUE(finish());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "VELMARO.REC")) << "offered once";
}

TEST_F(GameWindowTest, AScreenshotIsToldInTheTitleForTwoSeconds) {
    start([] { run_main_menu(); });
    xdotool("key --window " + window_ + " F12");
    const auto title = [&] {
        std::string name = run(std::string(XDOTOOL) + " getwindowname " + window_);
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        return name;
    };
    EXPECT_TRUE(soon([&] { return title().rfind("Screenshot saved: ", 0) == 0; })) << title();
    const std::string file = title().substr(std::strlen("Screenshot saved: "));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "screenshots" / file)) << file;
    EXPECT_TRUE(soon([&] { return title() == TITLE; }));
    xdotool("key --window " + window_ + " Escape");
    ASSERT_TRUE(finish());
}

TEST_F(GameWindowTest, ANameTypedInOneBurstArrivesWhole) {
    const std::vector<std::string> names = {"ABCDEFGHIJKLMNOP", "MARCO VELASCO-16",
                                            "0123456789.ABCDE", "QRSTUVWXYZ ABCDE",
                                            "THE LAST CAPTAIN"};
    start([] {
        for (int i = 0; i < 5; ++i) {
            // Busy for a moment, as while a picture loads: the keys pile up meanwhile.
            delay_ms(300);
            reset_new_voyage_form();
            run_new_voyage_form();
            note(game_state.captain_name);
            ++rounds;
        }
    });
    for (size_t i = 0; i < names.size(); ++i) {
        // While the program is busy: the focus on the name field, name entry on and CAPTAIN
        // erased, the name at xdotool's full speed, name entry off, the voyage started, and
        // back from the port.
        xdotool("key Tab Return BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
                "BackSpace && " +
                std::string(XDOTOOL) + " type --delay 0 '" + names[i] + "' && " + XDOTOOL +
                " key Return Return Escape");
        ASSERT_TRUE(wait_for_round(static_cast<int>(i + 1))) << "round " << i;
    }
    ASSERT_TRUE(finish());
    EXPECT_EQ(seen, names);
}

TEST_F(GameWindowTest, AQuickClickOnAMenuButtonActsEveryTime) {
    start([] {
        for (int i = 0; i < 10; ++i) {
            run_main_menu();
            ++rounds;
            wait_for_button_up();
        }
    });
    for (int i = 1; i <= 10; ++i) {
        click_from_afar(270, 145); // QUIT TO DOS
        EXPECT_TRUE(wait_for_round(i)) << "click " << i << " did nothing";
        if (rounds < i)
            break;
    }
    ASSERT_TRUE(finish());
    EXPECT_EQ(exit_code_, 0);
}

TEST_F(GameWindowTest, AQuickClickOnThePortScreenActsEveryTime) {
    start([] {
        new_voyage();
        for (int i = 0; i < 10; ++i) {
            forget_unsaved_changes();
            run_port_screen();
            ++rounds;
            wait_for_button_up();
        }
    });
    for (int i = 1; i <= 10; ++i) {
        click_from_afar(270, 174); // MENU
        EXPECT_TRUE(wait_for_round(i)) << "click " << i << " did nothing";
        if (rounds < i)
            break;
    }
    ASSERT_TRUE(finish());
}

// What the program writes to standard output, kept in a file while the test runs.
class StandardOutput {
  public:
    StandardOutput() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        std::FILE* file = std::tmpfile();
        file_ = file ? dup(fileno(file)) : -1;
        if (file)
            std::fclose(file);
        if (file_ >= 0)
            dup2(file_, STDOUT_FILENO);
    }
    ~StandardOutput() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        if (file_ >= 0)
            close(file_);
    }
    std::string text() const {
        std::fflush(stdout);
        std::string out;
        char buffer[512];
        ssize_t n;
        for (off_t at = 0; (n = pread(file_, buffer, sizeof buffer, at)) > 0; at += n)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }

  private:
    int saved_ = -1;
    int file_ = -1;
};

TEST_F(GameWindowTest, AFatalErrorEndsInFailureEvenWhenClosedOnItsScreen) {
    std::filesystem::remove(dir_ / "MENU.RAW");
    const std::string shown = "\nVELMARO - ERROR\n-----------------------------\n"
                              "Cannot open RAW file:\nMENU.RAW\n\nPress any key...\n";
    // Closing the window, and a termination signal, which the window takes for closing.
    const std::function<void()> ways_to_close[] = {[] {
                                                       SDL_Event event{};
                                                       event.type = SDL_QUIT;
                                                       SDL_PushEvent(&event);
                                                   },
                                                   [] { kill(getpid(), SIGTERM); }};
    for (const auto& close : ways_to_close) {
        StandardOutput output;
        exit_code_ = -1;
        start([] { run_main_menu(); });
        for (int i = 0; i < 200 && output.text() != shown; ++i)
            std::this_thread::sleep_for(50ms);
        EXPECT_EQ(output.text(), shown) << "standard output as written, byte for byte";
        close();
        for (int i = 0; i < 200 && exit_code_ < 0; ++i)
            std::this_thread::sleep_for(50ms);
        EXPECT_EQ(exit_code_, 1);
        finish();
    }
}

TEST_F(GameWindowTest, TheWholeGameByKeysAlone) {
    start([] { run_main_menu(); });
    // F9 means nothing to any screen: it only closes a box.
    play(
        keyboard_voyage(), [this](const std::string& key) { xdotool("key " + key); },
        [this] { xdotool("key F9"); });
}

// SDL's numbers for the buttons of its virtual controller.
int sdl_button(pc::PadButton button) {
    switch (button) {
    case pc::PadButton::A:
        return SDL_CONTROLLER_BUTTON_A;
    case pc::PadButton::B:
        return SDL_CONTROLLER_BUTTON_B;
    case pc::PadButton::UP:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case pc::PadButton::DOWN:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case pc::PadButton::LEFT:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case pc::PadButton::RIGHT:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default:
        return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

TEST_F(GameWindowTest, TheWholeGameByAGameControllerAlone) {
    start([] { run_main_menu(); });
    // Plugged in while the game runs, as the window's controllers may be.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // The window opens it at its next look at SDL's events.
    for (int i = 0; i < 500 && !SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad)); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_NE(SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad)), nullptr);
    // Held until the program has asked for a key twice since, so that the window has looked at
    // SDL's events in between (it does at most every 16 ms).
    const auto press = [&](pc::PadButton button) {
        const int sdl = sdl_button(button);
        ASSERT_NE(sdl, SDL_CONTROLLER_BUTTON_INVALID);
        const int64_t pressed = std::chrono::steady_clock::now().time_since_epoch().count();
        SDL_JoystickSetVirtualButton(pad, sdl, 1);
        for (int i = 0; i < 500 && last_key_check_ns_ < pressed + 20'000'000; ++i)
            std::this_thread::sleep_for(5ms);
        SDL_JoystickSetVirtualButton(pad, sdl, 0);
    };
    play(
        pad_voyage(), [&](const std::string& button) { press(pad_button_named(button)); },
        [&] { press(pc::PadButton::A); });
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

} // namespace
