/*
 * Answers the program's mouse calls from an absolute host pointer. Host events store the pointer's
 * place, the buttons and the wheel steps; interrupt() passes that state on through the registers,
 * and a read uses up the latched presses and, once the wheel was asked for, its count. place()
 * works out the program's position anew on a reset, a range change and each host move, so a
 * position the program sets holds only until the next of these.
 */
#include "mouse.h"

#include <algorithm>
#include <utility>

namespace pc {
namespace {

enum : uint16_t {
    FN_RESET = 0x00,
    FN_SHOW = 0x01,
    FN_HIDE = 0x02,
    FN_READ = 0x03,
    FN_SET_POSITION = 0x04,
    FN_X_RANGE = 0x07,
    FN_Y_RANGE = 0x08,
    FN_WHEEL_SUPPORT = 0x11,
};
constexpr uint16_t RESET_ANSWER = 0xFFFF;
constexpr uint16_t WHEEL_ANSWER = 0x574D; // "WM"
constexpr uint16_t HAS_WHEEL = 1;
constexpr int WHEEL_LIMIT = 127; // what BH holds of a signed count
constexpr uint16_t BUTTON_COUNT = 2;

} // namespace

// The buttons and the host place are kept, so a button held through a reset still reads as down.
void MouseDriver::reset() {
    pressed_since_read_ = 0;
    min_x_ = 0;
    max_x_ = 639;
    min_y_ = 0;
    max_y_ = 199;
    shown_counter_ = -1;
    wheel_asked_ = false;
    wheel_steps_ = 0;
    place();
}

void MouseDriver::place() {
    // The whole screen spans the whole range, whatever its size.
    x_ = min_x_ + host_x_ * (max_x_ - min_x_ + 1) / 320;
    // With the range 0..199 a host y of 100 stays 100; with 0..99 it becomes 100 * 100 / 200 = 50.
    y_ = min_y_ + host_y_ * (max_y_ - min_y_ + 1) / 200;
    x_ = std::clamp(x_, min_x_, max_x_);
    y_ = std::clamp(y_, min_y_, max_y_);
}

void MouseDriver::host_move(int x, int y) {
    host_x_ = std::clamp(x, 0, 319);
    host_y_ = std::clamp(y, 0, 199);
    place();
}

void MouseDriver::host_buttons(uint16_t buttons) {
    buttons &= 7;
    // Latches only the bits that go down, so it must run before buttons_ is replaced: from 1 to 3
    // it adds 2.
    pressed_since_read_ |= static_cast<uint16_t>(buttons & ~buttons_);
    buttons_ = buttons;
}

void MouseDriver::host_wheel(int steps) {
    wheel_steps_ = std::clamp(wheel_steps_ + steps, -WHEEL_LIMIT, WHEEL_LIMIT);
}

void MouseDriver::interrupt(MouseRegs& regs) {
    // Without a driver nothing answers: the registers come back as they went in.
    if (!installed_)
        return;
    switch (regs.ax) {
    case FN_RESET:
        reset();
        regs.ax = RESET_ANSWER;
        regs.bx = BUTTON_COUNT;
        break;
    case FN_SHOW:
        // Stops at 0, so a single hide is enough after repeated shows.
        if (shown_counter_ < 0)
            ++shown_counter_;
        break;
    case FN_HIDE:
        shown_counter_ = std::max(shown_counter_ - 1, -32768);
        break;
    case FN_READ:
        regs.bx = buttons_ | pressed_since_read_;
        pressed_since_read_ = 0;
        if (wheel_asked_) {
            // Minus 3 steps is 0xFD as a byte and sets BX to 0xFD00 plus the buttons.
            regs.bx |= static_cast<uint16_t>(static_cast<uint8_t>(wheel_steps_) << 8);
            wheel_steps_ = 0;
        }
        regs.cx = static_cast<uint16_t>(x_);
        regs.dx = static_cast<uint16_t>(y_);
        break;
    case FN_SET_POSITION:
        // Read as signed: 0xFFFF is -1 and is clamped to the low bound.
        x_ = std::clamp(static_cast<int>(static_cast<int16_t>(regs.cx)), min_x_, max_x_);
        y_ = std::clamp(static_cast<int>(static_cast<int16_t>(regs.dx)), min_y_, max_y_);
        break;
    case FN_X_RANGE:
    case FN_Y_RANGE: {
        int low = static_cast<int16_t>(regs.cx), high = static_cast<int16_t>(regs.dx);
        if (low > high)
            std::swap(low, high);
        if (regs.ax == FN_X_RANGE) {
            min_x_ = low;
            max_x_ = high;
        } else {
            min_y_ = low;
            max_y_ = high;
        }
        place();
        break;
    }
    case FN_WHEEL_SUPPORT:
        wheel_asked_ = true;
        wheel_steps_ = 0;
        regs.ax = WHEEL_ANSWER;
        regs.cx = HAS_WHEEL;
        break;
    default:
        break;
    }
}

} // namespace pc
