/*
 * Sorts a screen's places into a small table and moves the focus by indexes into it. place_index
 * turns a button id into such an index, step_focus and focus_toward answer with the next one, and
 * focus_direction_of turns a key into the direction focus_toward takes. An index of -1 stands for
 * no focus, and nothing is kept here between calls.
 */
#include "focus.h"

#include <algorithm>
#include <cstdlib>

FocusPlaces places_in_reading_order(ButtonTable table) {
    FocusPlaces out;
    // Buttons past FOCUS_MAX_PLACES are left out before the sort, so the copy stays within
    // out.places.
    out.count = std::min(table.count, FOCUS_MAX_PLACES);
    std::copy(table.items, table.items + out.count, out.places);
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
    // Adding the count keeps the sum from going negative: from 0 back among 5 places, (0 - 1 + 5)
    // % 5 is 4.
    return static_cast<int16_t>((index + delta + places.count) % places.count);
}

int16_t focus_toward(const FocusPlaces& places, int16_t index, FocusDirection direction) {
    if (index < 0) {
        return places.count > 0 ? int16_t{0} : int16_t{-1};
    }
    const Button& from = places.places[index];
    const bool across_is_x = direction == FocusDirection::UP || direction == FocusDirection::DOWN;
    const bool backwards = direction == FocusDirection::UP || direction == FocusDirection::LEFT;
    int16_t best = index;
    bool best_in_line = false;
    long best_distance = 0;
    for (int16_t i = 0; i < places.count; ++i) {
        const Button& b = places.places[i];
        // Centres doubled, so that they stay whole.
        const long dx = (2 * b.x + b.width) - (2 * from.x + from.width);
        const long dy = (2 * b.y + b.height) - (2 * from.y + from.height);
        const long along = backwards ? -(across_is_x ? dy : dx) : (across_is_x ? dy : dx);
        const long across = std::labs(across_is_x ? dx : dy);
        // Skips whatever lies level or behind, the starting place included, whose own distance is
        // 0.
        if (along <= 0) {
            continue;
        }
        const bool in_line = across_is_x ? b.x < from.x + from.width && from.x < b.x + b.width
                                         : b.y < from.y + from.height && from.y < b.y + b.height;
        // In line, the nearest along the way wins; out of line, a step across counts double.
        const long distance = in_line ? along * 1000 + across : along + 2 * across;
        // best == index means no candidate yet, as the starting place is skipped above. In-line
        // and out-of-line distances use different scales and are never compared. The factor 1000
        // leaves across to break ties: with along 46, an across of 160 gives 46160 and beats 270
        // with 46270.
        const bool better = best == index || (in_line && !best_in_line) ||
                            (in_line == best_in_line && distance < best_distance);
        if (better) {
            best = i;
            best_in_line = in_line;
            best_distance = distance;
        }
    }
    return best;
}

bool focus_direction_of(ScreenKey key, FocusDirection& direction) {
    // A key with a character code is no arrow; direction stays untouched when the answer is false.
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
