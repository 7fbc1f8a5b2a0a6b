// The game in a web page (the browser build): the machine's screen scaled sharply to 4:3 onto the
// page's canvas, as in the window and by the same scaler, only the parts the program changed;
// keyboard and mouse from the page as BIOS keys and mouse-driver readings; sound through Web
// Audio. The page's script (web/page.js) shows, listens and plays; this side decides what each
// event means to the machine.
//
// The program keeps its blocking loops: each idle wait unwinds the program's stack, lets the
// browser run (events, painting, sound) until the machine's next event or the player's input,
// and resumes it where it stopped.
#pragma once

#include "frontend.h"
#include "screen_frame.h"
#include "sharp_scaler.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pc {

class WebFrontend final : public Frontend {
  public:
    explicit WebFrontend(const char* title);

    void present(const ScreenView& screen) override;
    void poll_input(Machine& machine, Poll why) override;
    void wait_for_events(int64_t timeout_ns) override;
    void write_stdout(std::string_view text) override;
    void write_stderr(std::string_view text) override;
    void bell() override;
    void unsaved_changes(bool on) override;

    // ---- Events from the page, held until the program next polls --------------------------
    // A key pressed, as the page names it (KeyboardEvent.key); false when it means nothing to
    // the PC, so the browser may act on it.
    bool key_down(std::string_view key, bool ctrl, bool alt);
    // The pointer at (x, y) over the page's game area of width x height, with the buttons held
    // (bit 0 left, bit 1 right, bit 2 middle, as the page and the mouse driver both count).
    void pointer(int x, int y, int width, int height, uint16_t buttons);
    void focus_lost();
    // Shift, Ctrl, Alt and Caps Lock as the page's last event had them.
    void modifiers(bool shift, bool ctrl, bool alt, bool caps_lock);
    // The canvas changed size or was cleared: it is drawn whole at the next poll.
    void canvas_changed() { stale_ = true; }

  private:
    // The whole canvas: black bars and the picture.
    void draw();
    // Scales the bands onto the canvas's picture and sends the page what they cover.
    void paint(const std::vector<ScreenFrame::Band>& bands);

    struct Event {
        enum Kind : uint8_t { KEY, POINTER, RELEASE, SHIFT } kind; // RELEASE: every button up
        uint16_t value; // BIOS code, buttons held, or shift flags
        int16_t x, y;
    };
    std::vector<Event> events_;
    ScreenFrame frame_;
    std::vector<ScreenFrame::Band> bands_;
    SharpScaler scaler_;
    // The canvas's picture, each word the bytes red, green, blue, alpha as the canvas takes them.
    std::vector<uint32_t> canvas_;
    int canvas_width_ = 0, canvas_height_ = 0;
    bool stale_ = true; // the whole canvas must be drawn again
    uint8_t shift_flags_ = 0;
    double last_yield_ms_ = 0;
};

} // namespace pc
