// The layout check: a recording of what the screen toolkit has drawn that is still on the
// screen, and the faults a reader meets in it.
//
//     LayoutRecording layout;                      // records from here until destroyed
//     open(run_market_screen, [] { ... });         // any way of bringing a screen up
//     EXPECT_EQ(layout.faults(), NO_LAYOUT_FAULTS) << "market, SILK";
//
// The recording follows the screen: a full-screen picture starts it afresh, a panel or message
// box drops whatever it is laid over (the screen underneath is checked in its own states), and a
// text drawn again in the same place (a highlight redrawn) replaces the old one.
//
// The faults:
// - two texts whose boxes meet, a text and its own shadow excepted;
// - two texts on one line (their boxes share a row) less than LAYOUT_TEXT_GAP pixels apart;
// - a frame or rule line (buttons, panels, boxes, markers, underlines) crossing or touching a
//   text or its shadow. Glyphs ink the first column and row of their cell and leave the last
//   ones blank, so a text touches a line that lies right before its box, left or above;
// - a text, its shadow or a frame reaching past the screen's edge.
#pragma once

#include <string>
#include <vector>

#include "toolkit.h"

// One character of the game font: the least room between two texts on a line.
constexpr int LAYOUT_TEXT_GAP = 8;

const std::vector<std::string> NO_LAYOUT_FAULTS;

struct LaidOut {
    LayoutShape shape;
    int x, y, width, height;
    std::string text;
    // Texts: the same number for a text and its shadow.
    int text_id;
};

class LayoutRecording {
  public:
    LayoutRecording();
    ~LayoutRecording();
    LayoutRecording(const LayoutRecording&) = delete;
    LayoutRecording& operator=(const LayoutRecording&) = delete;

    // What is on the screen now, in drawing order.
    const std::vector<LaidOut>& items() const { return items_; }
    // Those of one shape (the focus ring: none, or the one place it goes round).
    std::vector<LaidOut> items_of(LayoutShape shape) const;
    // Every fault in it, one sentence each; empty when the screen reads cleanly.
    std::vector<std::string> faults() const;

  private:
    static void record(const LayoutItem& item);
    void add(const LayoutItem& item);

    std::vector<LaidOut> items_;
    int next_text_id_ = 0;
    bool shadow_waiting_ = false;
};
