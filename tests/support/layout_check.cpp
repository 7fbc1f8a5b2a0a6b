/*
 * Collects what the drawing code reports through the layout hook and finds texts that are badly
 * placed. While a LayoutRecording lives, record() passes each item to add(), which drops what has
 * been covered or redrawn and gives a shadow and its text one shared id. faults() then checks what
 * is left against the screen edges, the lines and the other texts.
 */
#include "layout_check.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "display.h"

namespace {

// The hook is a static function without an object, so it finds the recording here. There is one
// slot: a second recording would take it over, and its end would remove the hook for both.
LayoutRecording* active = nullptr;

struct Rect {
    int left, top, right, bottom; // inclusive
};

Rect box(const LaidOut& item) {
    return {item.x, item.y, item.x + item.width - 1, item.y + item.height - 1};
}

// The box with the pixel before it on the left and above, where a line would touch the ink.
Rect reach(const LaidOut& item) {
    // For a text covering x 10 to 17, a vertical line at 9 counts as touching and one at 18 does
    // not.
    const Rect r = box(item);
    return {r.left - 1, r.top - 1, r.right, r.bottom};
}

bool meet(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool is_text(const LaidOut& item) {
    return item.shape == LAYOUT_TEXT || item.shape == LAYOUT_SHADOW;
}

std::string describe(const LaidOut& item) {
    return "\"" + item.text + "\" at (" + std::to_string(item.x) + ", " + std::to_string(item.y) +
           ")";
}

// Shadows are named by the text they belong to.
const LaidOut& owner(const std::vector<LaidOut>& items, const LaidOut& item) {
    if (item.shape == LAYOUT_SHADOW) {
        for (const LaidOut& other : items) {
            if (other.shape == LAYOUT_TEXT && other.text_id == item.text_id) {
                return other;
            }
        }
    }
    // Reached for anything but a shadow, and for a shadow whose text is not in the list, which
    // then names itself.
    return item;
}

} // namespace

LayoutRecording::LayoutRecording() {
    active = this;
    set_layout_hook(record);
}

LayoutRecording::~LayoutRecording() {
    set_layout_hook(nullptr);
    active = nullptr;
}

void LayoutRecording::record(const LayoutItem& item) {
    if (active != nullptr) {
        active->add(item);
    }
}

void LayoutRecording::add(const LayoutItem& item) {
    LaidOut laid{item.shape, item.x,      item.y,
                 item.width, item.height, item.text != nullptr ? item.text : "",
                 0};
    // An item without area shows nothing, yet its box could still meet others. Leaving before the
    // pairing below also means that an empty shadow hands no id to the next text.
    if (laid.width <= 0 || laid.height <= 0) {
        return;
    }
    if (item.shape == LAYOUT_COVER) {
        // A text partly covered goes with its shadow, and the other way round.
        const Rect cover = box(laid);
        // Two passes are needed: the cover may touch only the shadow or only the text, so the ids
        // are gathered before anything is erased. The cover itself is not stored.
        std::set<int> covered;
        for (const LaidOut& old : items_) {
            if (is_text(old) && meet(box(old), cover)) {
                covered.insert(old.text_id);
            }
        }
        std::erase_if(items_, [&](const LaidOut& old) {
            return meet(box(old), cover) || (is_text(old) && covered.contains(old.text_id));
        });
        return;
    }
    // The same item drawn again replaces the old one. Otherwise a redrawn text would get a new id
    // and be reported as overlapping itself.
    std::erase_if(items_, [&](const LaidOut& old) {
        return old.shape == laid.shape && old.x == laid.x && old.y == laid.y &&
               old.width == laid.width && old.height == laid.height && old.text == laid.text;
    });
    // A shadow is expected just before its text. With the counter at 4, the shadow gets 5, the
    // text after it also 5, and a following text without a shadow 6.
    if (item.shape == LAYOUT_SHADOW) {
        laid.text_id = ++next_text_id_;
        shadow_waiting_ = true;
    } else if (item.shape == LAYOUT_TEXT) {
        laid.text_id = shadow_waiting_ ? next_text_id_ : ++next_text_id_;
        shadow_waiting_ = false;
    }
    items_.push_back(std::move(laid));
}

std::vector<LaidOut> LayoutRecording::items_of(LayoutShape shape) const {
    std::vector<LaidOut> found;
    std::copy_if(items_.begin(), items_.end(), std::back_inserter(found),
                 [shape](const LaidOut& item) { return item.shape == shape; });
    return found;
}

std::vector<std::string> LayoutRecording::faults() const {
    std::vector<std::string> found;
    // Pairs already reported, so a shadow and its text do not repeat the same fault. Two texts are
    // stored as their ids, smaller first; a text and a line as the id and -1 minus the line's
    // index, which is negative and cannot be mistaken for a text id.
    std::set<std::pair<int, int>> told;
    const Rect screen{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    for (size_t i = 0; i < items_.size(); ++i) {
        const LaidOut& a = items_[i];
        const Rect r = box(a);
        if (r.left < screen.left || r.top < screen.top || r.right > screen.right ||
            r.bottom > screen.bottom) {
            found.push_back((is_text(a) ? describe(owner(items_, a))
                                        : "the line at (" + std::to_string(a.x) + ", " +
                                              std::to_string(a.y) + ")") +
                            " leaves the screen");
        }
        if (!is_text(a)) {
            continue;
        }
        for (const LaidOut& line : items_) {
            if (line.shape == LAYOUT_LINE && meet(reach(a), box(line)) &&
                told.insert({a.text_id, -1 - static_cast<int>(&line - items_.data())}).second) {
                found.push_back(describe(owner(items_, a)) + " meets the line at (" +
                                std::to_string(line.x) + ", " + std::to_string(line.y) + "), " +
                                std::to_string(line.width) + " x " + std::to_string(line.height));
            }
        }
        for (size_t j = i + 1; j < items_.size(); ++j) {
            const LaidOut& b = items_[j];
            // A text lies over its own shadow by design, so items with the same id are not
            // compared.
            if (!is_text(b) || a.text_id == b.text_id) {
                continue;
            }
            const std::pair<int, int> pair{std::min(a.text_id, b.text_id),
                                           std::max(a.text_id, b.text_id)};
            if (meet(r, box(b))) {
                if (told.insert(pair).second) {
                    found.push_back(describe(owner(items_, a)) + " overlaps " +
                                    describe(owner(items_, b)));
                }
                // Taken even when the overlap was reported before, so overlapping boxes never
                // reach the gap check.
                continue;
            }
            const Rect s = box(b);
            const bool one_line = a.shape == LAYOUT_TEXT && b.shape == LAYOUT_TEXT &&
                                  r.top <= s.bottom && s.top <= r.bottom;
            // The boxes share a row without meeting, so one difference is positive and wins: 10 to
            // 17 beside 20 to 27 gives 20 - 17 - 1 = 2 free pixels, and touching boxes give 0.
            const int gap = std::max(s.left - r.right, r.left - s.right) - 1;
            if (one_line && gap < LAYOUT_TEXT_GAP && told.insert(pair).second) {
                found.push_back(describe(a) + " and " + describe(b) + " are " +
                                std::to_string(gap) + " px apart");
            }
        }
    }
    return found;
}
