/*
 * Drives the mouse through numbered driver calls and gathers wheel movement between reads.
 * mouse_read adds the steps to wheel_steps and mouse_wheel_turned takes the sum out, so the wheel
 * shows no movement unless mouse_read is called regularly.
 */
#include "mouse_calls.h"

#include "display.h"
#include "pc.h"

#include <utility>

int16_t mouse_present = 0;

namespace {

constexpr uint16_t WHEEL_DRIVER = 0x574D; // "WM", what a driver with wheel support answers
bool wheel_known = false;
int16_t wheel_steps = 0;

} // namespace

int16_t mouse_reset() {
    if (pc::mouse_call(0).ax == 0) {
        return 0;
    }
    // Asking for the wheel is what makes a wheel driver report it in BH.
    wheel_known = pc::mouse_call(0x11).ax == WHEEL_DRIVER;
    wheel_steps = 0;
    return 1;
}

void find_mouse() {
    // Must be stored first, as the two calls below do nothing while it is 0.
    mouse_present = mouse_reset();
    mouse_set_range();
    mouse_hide();
}

void mouse_hide() {
    if (!mouse_present) {
        return;
    }
    pc::mouse_call(2);
}

void mouse_set_range() {
    if (!mouse_present) {
        return;
    }
    pc::mouse_call(7, 0, SCREEN_WIDTH - 1);
    pc::mouse_call(8, 0, SCREEN_HEIGHT - 1);
}

void mouse_read(int16_t& x, int16_t& y, int16_t& buttons) {
    const pc::MouseRegs regs = pc::mouse_call(3);
    buttons = static_cast<int16_t>(regs.bx & 0xFF);
    if (wheel_known) {
        // The high byte is signed: 0xFF counts as -1, 0x02 as +2.
        wheel_steps = static_cast<int16_t>(wheel_steps + static_cast<int8_t>(regs.bx >> 8));
    }
    x = static_cast<int16_t>(regs.cx);
    y = static_cast<int16_t>(regs.dx);
}

int16_t mouse_wheel_turned() {
    return std::exchange(wheel_steps, int16_t{0});
}
