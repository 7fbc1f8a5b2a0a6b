// A game pad, as the window (SDL's game controllers) and the page (the Gamepad API) both hand it
// to the machine: its buttons become keystrokes through one table, its left stick steps like
// the D-pad, its right stick moves the pointer and R1 is the left mouse button.
//
//     GamePad pad;
//     pad.button(PadButton::A, true, now_ms);      // from the host's events
//     pad.axis(PadAxis::RIGHT_X, 0.8, now_ms);
//     pad.advance(now_ms);                         // at each poll: held directions repeat,
//     for (uint16_t key : pad.take_keys()) ...     //   the pointer moves
//     pad.take_pointer_move(dx, dy); pad.clicking();
#pragma once

#include "frontend.h"

#include <cstdint>
#include <vector>

namespace pc {

class Machine;

// The buttons, numbered as the W3C standard gamepad mapping numbers them (the page passes them
// as they come). Face buttons by their place: A below, B right, X left, Y above.
enum class PadButton : uint8_t {
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    L1 = 4,
    R1 = 5,
    L2 = 6,
    R2 = 7,
    BACK = 8,
    START = 9,
    LEFT_STICK = 10,
    RIGHT_STICK = 11,
    UP = 12,
    DOWN = 13,
    LEFT = 14,
    RIGHT = 15,
    COUNT = 16,
};

// The sticks' axes as the standard mapping numbers them: -1 left or up .. 1 right or down.
enum class PadAxis : uint8_t { LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3, COUNT = 4 };

// One row of the pad's keys: the keystroke a button sends, alone or with another held.
struct PadKey {
    PadButton button;
    PadButton held; // COUNT: whatever else is held
    uint16_t bios;
};

// The table, the first matching row winning: X and Y with L2 or L1 held come before X and Y.
extern const PadKey PAD_KEYS[];
extern const int PAD_KEY_COUNT;

// A held direction steps again after this long, then at this pace.
constexpr int64_t PAD_REPEAT_DELAY_MS = 400;
constexpr int64_t PAD_REPEAT_EVERY_MS = 150;
// The pointer's speed with the right stick pushed all the way, in screen pixels a second.
constexpr double PAD_POINTER_SPEED = 240;

class GamePad {
  public:
    void button(PadButton button, bool down, int64_t now_ms);
    void axis(PadAxis axis, double value, int64_t now_ms);
    // The pad unplugged: everything let go.
    void release_all(int64_t now_ms);
    // Repeats the held direction and moves the pointer, up to now.
    void advance(int64_t now_ms);

    // The keystrokes since the last take.
    std::vector<uint16_t> take_keys();
    // Whole pixels the pointer moved since the last take; false when none.
    bool take_pointer_move(int& dx, int& dy);
    // R1, the left mouse button, is held.
    bool clicking() const { return held_[static_cast<int>(PadButton::R1)]; }
    // A direction or a stick is held: the frontend must poll again soon, not wait for events.
    bool moving() const;

  private:
    // The keystroke of the first row of PAD_KEYS for the button and what else is held.
    void send(PadButton button);
    // The direction the D-pad and the left stick hold together, or COUNT for none.
    PadButton held_direction() const;
    void direction_changed(int64_t now_ms);

    bool held_[static_cast<int>(PadButton::COUNT)] = {};
    double axes_[static_cast<int>(PadAxis::COUNT)] = {};
    PadButton stick_direction_ = PadButton::COUNT;
    PadButton direction_ = PadButton::COUNT;
    int64_t next_repeat_ms_ = 0;
    int64_t last_advance_ms_ = -1;
    double pointer_x_ = 0; // motion not yet a whole pixel
    double pointer_y_ = 0;
    int moved_x_ = 0;
    int moved_y_ = 0;
    std::vector<uint16_t> keys_;
};

// The machine's mouse, which the host's pointer and a pad's right stick and R1 share: where
// either last put it, and the host's buttons with R1 as the left one.
class SharedPointer {
  public:
    // The host's pointer at screen pixel (x, y), and its buttons (bit 0 left).
    void host_moved(Machine& machine, int x, int y);
    void host_buttons(Machine& machine, uint16_t buttons);
    // What the pad did since the last call: its keystrokes, its pointer moves from where the
    // pointer is, R1.
    void pass_pad_on(GamePad& pad, Machine& machine, int64_t now_ms);

  private:
    int x_ = SCREEN_WIDTH / 2;
    int y_ = SCREEN_HEIGHT / 2;
    uint16_t host_buttons_ = 0;
    bool pad_clicking_ = false;
};

} // namespace pc
