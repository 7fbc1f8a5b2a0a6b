// The game's window: the machine's screen scaled sharply to 4:3 in a resizable SDL window,
// keyboard and mouse as BIOS keys and mouse-driver readings, audio through an SDL device.
// Frames are scaled on the CPU straight into the window's surface, and only the parts of the
// screen the program changed: a moved pointer costs a few small rectangles, and no GPU (or
// software GL) pass runs for a picture this small.
#pragma once

#include "frontend.h"
#include "host_settings.h"
#include "run.h"
#include "screen_frame.h"
#include "screen_image.h"
#include "sharp_scaler.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

struct _XDisplay;

namespace pc {

class SdlFrontend final : public Frontend {
  public:
    // Opens the window as the options ask and, for what they do not ask, as the settings file
    // (options.settings_file) remembers it; throws std::runtime_error when there is no display
    // to open it on: unless SDL_VIDEODRIVER names a driver, that is without DISPLAY and
    // WAYLAND_DISPLAY, or when SDL falls back on its offscreen or dummy driver.
    // While it is open, SIGTERM, SIGHUP and SIGINT end the program as the host going away
    // (Machine::request_termination); closing the window is Machine::request_quit.
    explicit SdlFrontend(const char* title, const WindowOptions& options = {});
    ~SdlFrontend() override;
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;

    void present(const ScreenView& screen) override;
    void poll_input(Machine& machine, Poll why) override;
    void wait_for_events(int64_t timeout_ns) override;
    void write_stdout(std::string_view text) override;
    void write_stderr(std::string_view text) override;
    void bell() override;
    bool full_screen() const override;
    void set_full_screen(bool on) override;
    void setting_changed(HostSetting which, int value) override;

    // What this run started with: the options asked for, the rest as remembered.
    const WindowOptions& options() const { return options_; }

    // The window's picture as it is shown now (0xAARRGGBB, row by row).
    std::vector<uint32_t> capture(int& width, int& height);
    SDL_Window* window() const { return window_; }

  private:
    void handle_event(const SDL_Event& event, Machine& machine);
    void handle_key(const SDL_KeyboardEvent& key, Machine& machine);
    void move_mouse(int window_x, int window_y, Machine& machine);
    // The whole window: black bars and the picture.
    void draw();
    // Scales the bands into the surface; answers the window rectangles written.
    std::vector<SDL_Rect> paint(SDL_Surface* surface, const std::vector<ScreenFrame::Band>& bands);
    void toggle_full_screen();
    // The window's size and place, when it is a window (not full screen), for the next run.
    void remember_geometry();
    // F12: the picture into the user's screenshots, and where it went in the title for a while.
    void take_screenshot(const ScreenView& screen);

    HostSettingsFile settings_;
    WindowOptions options_;
    SDL_Rect opened_{};            // the window's place and size as it opened
    bool moved_by_player_ = false; // since then moved or resized
    std::string title_;
    uint64_t title_back_at_ms_ = 0; // when the title stops telling of a screenshot; 0: it does not
    std::filesystem::path user_dir_;
    SDL_Window* window_ = nullptr;
    ScreenFrame frame_; // the screen as host pixels at its own size
    SharpScaler scaler_;
    std::vector<uint32_t> converted_; // the window's picture, when its surface is not 32-bit RGB
    bool stale_ = true;               // the whole window must be drawn again
    uint16_t mouse_buttons_ = 0;
    bool covering_display_ = false; // full screen made by hand, without a window manager
    SDL_Rect windowed_{};           // where the window was before it covered the display

    // Idle waits watch the X connection directly: a quiet poll then costs one system call
    // instead of two rounds of event pumping. Null on other video systems.
    _XDisplay* x_display_ = nullptr;
    bool waited_quietly_ = false;    // the last wait saw no input arrive, nothing to pump
    bool x_requests_pending_ = true; // the window was touched since the last flush
    uint64_t last_pump_ms_ = 0;
    long previous_timer_slack_ns_ = 0;
};

// Audio output for the window: pulls the machine's mixed samples from SDL's audio thread.
// Without an audio device the machine runs on silently.
class SdlAudio {
  public:
    explicit SdlAudio(Machine& machine, OplCore core = OplCore::NUKED, int music_volume = 100,
                      int effects_volume = 100);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    // There is a device to play on (it opens with the program's first sound).
    bool playing() const { return available_; }
    int buffer_frames() const { return spec_.samples; } // what the device asks for at a time

  private:
    bool start();

    Machine& machine_;
    bool available_ = false;
    SDL_AudioSpec spec_{};
    SDL_AudioDeviceID device_ = 0;
};

} // namespace pc
