#include "focus.h"

#include <algorithm>
#include <cstdlib>

FocusPlaces places_in_reading_order(ButtonTable table) {
    FocusPlaces out;
    out.count = std::min(table.count, FOCUS_MAX_PLACES);
    std::copy(table.buttons, table.buttons + out.count, out.places);
    std::stable_sort(out.places, out.places + out.count, [](const Button& a, const Button& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return out;
}

int16_t place_index(const FocusPlaces& places, int16_t id) {
    for (int16_t i = 0; i < places.count; ++i) {
        if (places.places[i].id == id) {
            return i;
        }
    }
    return -1;
}

int16_t step_focus(const FocusPlaces& places, int16_t index, int16_t delta) {
    if (places.count <= 0) {
        return -1;
    }
    if (index < 0) {
        return delta > 0 ? int16_t{0} : static_cast<int16_t>(places.count - 1);
    }
    return static_cast<int16_t>((index + delta + places.count) % places.count);
}

int16_t focus_toward(const FocusPlaces& places, int16_t index, FocusDirection direction) {
    if (index < 0) {
        return places.count > 0 ? int16_t{0} : int16_t{-1};
    }
    // Centres doubled, so that they stay whole.
    const auto centre_x = [](const Button& b) { return 2 * b.x + b.width; };
    const auto centre_y = [](const Button& b) { return 2 * b.y + b.height; };
    const Button& from = places.places[index];
    int16_t best = index;
    long best_distance = 0;
    for (int16_t i = 0; i < places.count; ++i) {
        const Button& b = places.places[i];
        const long dx = centre_x(b) - centre_x(from);
        const long dy = centre_y(b) - centre_y(from);
        long along = 0;
        long across = 0;
        switch (direction) {
        case FocusDirection::UP:
            along = -dy;
            across = dx;
            break;
        case FocusDirection::DOWN:
            along = dy;
            across = dx;
            break;
        case FocusDirection::LEFT:
            along = -dx;
            across = dy;
            break;
        case FocusDirection::RIGHT:
            along = dx;
            across = dy;
            break;
        }
        if (along <= 0) {
            continue;
        }
        const long distance = along + 2 * std::labs(across);
        if (best == index || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

bool focus_direction_of(ScreenKey key, FocusDirection& direction) {
    if (key.code != 0) {
        return false;
    }
    switch (key.scan) {
    case SCAN_UP:
    case SCAN_PAD_UP:
        direction = FocusDirection::UP;
        return true;
    case SCAN_DOWN:
    case SCAN_PAD_DOWN:
        direction = FocusDirection::DOWN;
        return true;
    case SCAN_LEFT:
    case SCAN_PAD_LEFT:
        direction = FocusDirection::LEFT;
        return true;
    case SCAN_RIGHT:
    case SCAN_PAD_RIGHT:
        direction = FocusDirection::RIGHT;
        return true;
    default:
        return false;
    }
}
