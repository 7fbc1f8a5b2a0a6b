#include "mouse_calls.h"

#include "display.h"
#include "pc.h"

int16_t mouse_present = 0;

int16_t mouse_reset() {
    return pc::mouse_call(0).ax != 0 ? 1 : 0;
}

void find_mouse() {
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
    buttons = static_cast<int16_t>(regs.bx);
    x = static_cast<int16_t>(regs.cx);
    y = static_cast<int16_t>(regs.dx);
}
