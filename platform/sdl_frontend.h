// The game's window: the machine's screen scaled sharply to 4:3 in a resizable SDL window,
// keyboard and mouse as BIOS keys and mouse-driver readings, audio through an SDL device.
#pragma once

#include "platform/frontend.h"
#include "platform/opl_synth.h"
#include "platform/screen_image.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace pc {

class SdlFrontend final : public Frontend {
  public:
    // Opens the window; throws std::runtime_error when there is no display to open it on.
    explicit SdlFrontend(const char* title);
    ~SdlFrontend() override;
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;

    void present(const ScreenView& screen) override;
    void poll_input(Machine& machine, Poll why) override;
    void wait_for_events(int64_t timeout_ns) override;
    void write_stdout(std::string_view text) override;

    // The window's picture as it is drawn now (0xAARRGGBB, row by row).
    std::vector<uint32_t> capture(int& width, int& height);
    SDL_Window* window() const { return window_; }

  private:
    void handle_event(const SDL_Event& event, Machine& machine);
    void handle_key(const SDL_KeyboardEvent& key, Machine& machine);
    void move_mouse(int window_x, int window_y, Machine& machine);
    void draw();
    void toggle_full_screen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // the screen at its own size
    SDL_Texture* scaled_ = nullptr; // the screen at a whole multiple, smoothed down to the window
    int frame_width_ = 0, frame_height_ = 0;
    std::vector<uint32_t> pixels_;
    ShownScreen shown_;
    bool stale_ = true; // the window must be drawn again even if the screen is the same
    uint16_t mouse_buttons_ = 0;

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
    explicit SdlAudio(Machine& machine, OplCore core = OplCore::NUKED);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    bool playing() const { return device_ != 0; }

  private:
    SDL_AudioDeviceID device_ = 0;
};

} // namespace pc
