// The mouse driver behind int 33h. The host pointer is absolute: its place over the screen is
// mapped proportionally into the range the program set. A button pressed and released again
// between two position reads still reads as down once: a quick tap is never lost.
// A wheel, as the wheel drivers report it: a program that asks (function 11h answers "WM") then
// reads in BH of function 3 the notches turned since its last read, towards the user positive.
#pragma once

#include "pc.h"

#include <cstdint>

namespace pc {

class MouseDriver {
  public:
    explicit MouseDriver(bool installed) : installed_(installed) { reset(); }

    void interrupt(MouseRegs& regs);
    void host_move(int x, int y); // 0..319 x 0..199
    void host_buttons(uint16_t buttons);
    void host_wheel(int steps);

    bool installed() const { return installed_; }

  private:
    void reset();
    void place();

    bool installed_;
    int x_ = 0, y_ = 0;
    int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
    int host_x_ = 160, host_y_ = 100;
    uint16_t buttons_ = 0;
    uint16_t pressed_since_read_ = 0; // press edges the program has not read yet
    int shown_counter_ = -1;          // the driver's pointer shows at 0, hides below
    bool wheel_asked_ = false;        // the program knows of the wheel: BH carries it
    int wheel_steps_ = 0;             // turned since the last read
};

} // namespace pc
