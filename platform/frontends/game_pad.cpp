/*
 * Turns pad reports into queued keystrokes, whole-pixel pointer moves and a click state. Reports
 * change the held state at once, while advance() turns passing time into repeats and motion, so it
 * has to run at every poll too. Results gather until the take methods empty them. SharedPointer
 * does so on each pass and merges the pad's motion and click with the host's mouse.
 */
#include "game_pad.h"

#include "keys.h"
#include "machine.h"
#include "pad_keys.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pc {

// Rows with a held button must stay above the plain row of the same button, or they would never be
// reached. With L2 and L1 both down, X sends the L2 key. A button without a row sends nothing.
const PadKey PAD_KEYS[] = {
    {PadButton::A, PadButton::COUNT, KEY_PAD_A},
    {PadButton::B, PadButton::COUNT, KEY_ESC},
    {PadButton::START, PadButton::COUNT, KEY_F1},
    {PadButton::X, PadButton::L2, pad_key(SCAN_PAD_L2_X)},
    {PadButton::X, PadButton::L1, pad_key(SCAN_PAD_L1_X)},
    {PadButton::X, PadButton::COUNT, pad_key(SCAN_PAD_X)},
    {PadButton::Y, PadButton::L2, pad_key(SCAN_PAD_L2_Y)},
    {PadButton::Y, PadButton::L1, pad_key(SCAN_PAD_L1_Y)},
    {PadButton::Y, PadButton::COUNT, pad_key(SCAN_PAD_Y)},
    {PadButton::UP, PadButton::COUNT, pad_key(SCAN_PAD_UP)},
    {PadButton::DOWN, PadButton::COUNT, pad_key(SCAN_PAD_DOWN)},
    {PadButton::LEFT, PadButton::COUNT, pad_key(SCAN_PAD_LEFT)},
    {PadButton::RIGHT, PadButton::COUNT, pad_key(SCAN_PAD_RIGHT)},
};
const int PAD_KEY_COUNT = static_cast<int>(std::size(PAD_KEYS));

namespace {

// The left stick steps once pushed past half way, and lets go below a third.
constexpr double STICK_PRESS = 0.5;
constexpr double STICK_RELEASE = 0.3;
// The right stick moves nothing this close to the middle; past it the speed grows with the
// square of the push, for fine aim near the middle.
constexpr double POINTER_DEAD_ZONE = 0.2;

int index(PadButton button) {
    return static_cast<int>(button);
}

double pointer_speed(double value) {
    // Rescales the push to start from 0 at the edge of the dead zone: 0.6 gives 0.4 / 0.8 = 0.5,
    // squared 0.25, so 60 pixels a second. Squaring loses the sign, which copysign restores.
    const double push = (std::fabs(value) - POINTER_DEAD_ZONE) / (1 - POINTER_DEAD_ZONE);
    if (push <= 0) {
        return 0;
    }
    return std::copysign(push * push * PAD_POINTER_SPEED, value);
}

// The direction a stick at (x, y) holds, kept while it stays past the release point.
PadButton stick_direction(double x, double y, PadButton was) {
    const double along = was == PadButton::LEFT    ? -x
                         : was == PadButton::RIGHT ? x
                         : was == PadButton::UP    ? -y
                         : was == PadButton::DOWN  ? y
                                                   : 0;
    // The gap between the two thresholds stops a trembling stick from stepping repeatedly: at x =
    // 0.4 a stick that was RIGHT stays RIGHT, but one coming from rest gives COUNT.
    if (was != PadButton::COUNT && along >= STICK_RELEASE) {
        return was;
    }
    if (std::fmax(std::fabs(x), std::fabs(y)) < STICK_PRESS) {
        return PadButton::COUNT;
    }
    if (std::fabs(x) > std::fabs(y)) {
        return x < 0 ? PadButton::LEFT : PadButton::RIGHT;
    }
    return y < 0 ? PadButton::UP : PadButton::DOWN;
}

} // namespace

void GamePad::button(PadButton button, bool down, int64_t now_ms) {
    // The range test guards the index, so it comes first. A repeated report of the same state is
    // dropped.
    if (button >= PadButton::COUNT || held_[index(button)] == down) {
        return;
    }
    held_[index(button)] = down;
    if (button >= PadButton::UP) {
        direction_changed(now_ms);
        return;
    }
    if (down) {
        send(button);
    }
}

void GamePad::send(PadButton button) {
    for (const PadKey& key : PAD_KEYS) {
        if (key.button == button && (key.held == PadButton::COUNT || held_[index(key.held)])) {
            keys_.push_back(key.bios);
            return;
        }
    }
}

void GamePad::axis(PadAxis axis, double value, int64_t now_ms) {
    if (axis >= PadAxis::COUNT) {
        return;
    }
    // The pointer has moved at the old speed until now.
    advance(now_ms);
    axes_[static_cast<int>(axis)] = value;
    const PadButton stick =
        stick_direction(axes_[static_cast<int>(PadAxis::LEFT_X)],
                        axes_[static_cast<int>(PadAxis::LEFT_Y)], stick_direction_);
    if (stick != stick_direction_) {
        stick_direction_ = stick;
        direction_changed(now_ms);
    }
}

void GamePad::release_all(int64_t now_ms) {
    for (int b = 0; b < index(PadButton::COUNT); ++b) {
        button(static_cast<PadButton>(b), false, now_ms);
    }
    for (int a = 0; a < static_cast<int>(PadAxis::COUNT); ++a) {
        axis(static_cast<PadAxis>(a), 0, now_ms);
    }
}

PadButton GamePad::held_direction() const {
    // The D-pad wins over the stick, and UP over the others when several are down.
    for (PadButton d : {PadButton::UP, PadButton::DOWN, PadButton::LEFT, PadButton::RIGHT}) {
        if (held_[index(d)]) {
            return d;
        }
    }
    return stick_direction_;
}

void GamePad::direction_changed(int64_t now_ms) {
    const PadButton held = held_direction();
    // Compares the combined direction, so pushing the stick the way the D-pad already points sends
    // no second key and leaves the repeat timer alone.
    if (held == direction_) {
        return;
    }
    direction_ = held;
    if (held != PadButton::COUNT) {
        send(held);
        next_repeat_ms_ = now_ms + PAD_REPEAT_DELAY_MS;
    }
}

void GamePad::advance(int64_t now_ms) {
    if (direction_ != PadButton::COUNT && now_ms >= next_repeat_ms_) {
        send(direction_);
        // After a stall (a busy program) one step, not a burst of them.
        next_repeat_ms_ = std::max(next_repeat_ms_ + PAD_REPEAT_EVERY_MS, now_ms + 1);
    }
    // The first call has no earlier time to measure from and only sets the baseline.
    if (last_advance_ms_ >= 0 && now_ms > last_advance_ms_) {
        const double seconds = static_cast<double>(now_ms - last_advance_ms_) / 1000;
        pointer_x_ += pointer_speed(axes_[static_cast<int>(PadAxis::RIGHT_X)]) * seconds;
        pointer_y_ += pointer_speed(axes_[static_cast<int>(PadAxis::RIGHT_Y)]) * seconds;
        // Fractions carry over, or slow motion would be lost: 60 pixels a second over 10 ms is
        // 0.6, and the second such call makes 1.2, giving one pixel and keeping 0.2.
        const double whole_x = std::trunc(pointer_x_);
        const double whole_y = std::trunc(pointer_y_);
        moved_x_ += static_cast<int>(whole_x);
        moved_y_ += static_cast<int>(whole_y);
        pointer_x_ -= whole_x;
        pointer_y_ -= whole_y;
    }
    last_advance_ms_ = now_ms;
}

std::vector<uint16_t> GamePad::take_keys() {
    std::vector<uint16_t> keys;
    keys.swap(keys_);
    return keys;
}

bool GamePad::take_pointer_move(int& dx, int& dy) {
    dx = moved_x_;
    dy = moved_y_;
    moved_x_ = 0;
    moved_y_ = 0;
    return dx != 0 || dy != 0;
}

bool GamePad::moving() const {
    return direction_ != PadButton::COUNT ||
           pointer_speed(axes_[static_cast<int>(PadAxis::RIGHT_X)]) != 0 ||
           pointer_speed(axes_[static_cast<int>(PadAxis::RIGHT_Y)]) != 0;
}

void SharedPointer::host_moved(Machine& machine, int x, int y) {
    x_ = x;
    y_ = y;
    machine.move_mouse(x, y);
}

void SharedPointer::host_buttons(Machine& machine, uint16_t buttons) {
    host_buttons_ = buttons;
    // The host's buttons are stored apart from R1, so letting go of R1 does not release a left
    // button the host still holds.
    machine.set_mouse_buttons(static_cast<uint16_t>(host_buttons_ | (pad_clicking_ ? 1 : 0)));
}

void SharedPointer::pass_pad_on(GamePad& pad, Machine& machine, int64_t now_ms) {
    pad.advance(now_ms);
    for (uint16_t key : pad.take_keys()) {
        machine.press_key(key);
    }
    int dx = 0;
    int dy = 0;
    if (pad.take_pointer_move(dx, dy)) {
        host_moved(machine, std::clamp(x_ + dx, 0, SCREEN_WIDTH - 1),
                   std::clamp(y_ + dy, 0, SCREEN_HEIGHT - 1));
    }
    // Comes after the move, so a press lands where the pointer now is. Passing the stored host
    // buttons back in resends the combined state.
    if (pad.clicking() != pad_clicking_) {
        pad_clicking_ = pad.clicking();
        host_buttons(machine, host_buttons_);
    }
}

} // namespace pc
