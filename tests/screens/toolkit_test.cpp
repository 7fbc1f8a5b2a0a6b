// The toolkit on the headless machine: primitives and text straight into screen memory, the
// message box against the tick counter and the keyboard, and the screen loop with a small
// test screen of two buttons.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "cursor.h"
#include "font.h"
#include "game_session.h"
#include "machine.h"
#include "pc.h"
#include "toolkit.h"

namespace {

// Runs small drawing programs on the headless machine and inspects the pixels, the tick counter
// and the key queue afterwards. For the primitives, show() clears the screen, draws and then waits
// on a key, so the test sees a finished picture; restart() ends that waiting program before the
// same test starts another. The message box tests time show_message() through timed_box(). The
// loop tests give run_screen() callbacks that count their calls in the global loop_log, which
// start_loop() empties first.
constexpr uint8_t BACKGROUND = 1;
// Has to differ from BACKGROUND, because painted() tells a drawn pixel from a cleared one by this
// value alone.
constexpr uint8_t PAINT = 7;

class ToolkitTest : public GameSession {
  protected:
    bool needs_pictures() const override { return false; }
    // Scans all 320 by 200 pixels, so a stray pixel anywhere fails a comparison. The set forgets
    // the order of drawing and pixels drawn twice.
    std::set<std::pair<int, int>> painted() const {
        std::set<std::pair<int, int>> points;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (pixel(x, y) == PAINT) {
                    points.insert({x, y});
                }
            }
        }
        return points;
    }
    // Clears the screen, draws, then holds still on a key read so the test can look.
    void show(std::function<void()> draw) {
        // The lambda takes its own copy of draw, as the program is still waiting inside it when
        // show() returns.
        start_program([draw] {
            ui_fill_rect(0, 0, 320, 200, BACKGROUND);
            draw();
            read_screen_key();
        });
    }
};

TEST_F(ToolkitTest, RectanglesClipAtEveryEdge) {
    show([] {
        ui_fill_rect(-5, 10, 10, 1, PAINT);    // columns 0..4
        // Unclipped, in linear screen memory of 320 bytes a row, columns 320..324 would turn up as
        // columns 0..4 of row 21; comparing the whole screen catches that.
        ui_fill_rect(315, 20, 10, 1, PAINT);   // columns 315..319
        ui_fill_rect(100, -3, 1, 5, PAINT);    // rows 0..1
        ui_fill_rect(200, 198, 1, 9, PAINT);   // rows 198..199
        ui_fill_rect(320, 50, 5, 5, PAINT);    // right of the screen
        ui_fill_rect(-10, -10, 5, 5, PAINT);   // above and left of it
        ui_fill_rect(50, 50, 0, 5, PAINT);     // no width
        ui_fill_rect(50, 50, 5, -1, PAINT);    // negative height
        ui_fill_rect(-400, 60, 100, 1, PAINT); // clipped to nothing
    });
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x <= 4; ++x) {
        expected.insert({x, 10});
    }
    for (int x = 315; x <= 319; ++x) {
        expected.insert({x, 20});
    }
    expected.insert({{100, 0}, {100, 1}, {200, 198}, {200, 199}});
    EXPECT_EQ(painted(), expected);
}

TEST_F(ToolkitTest, LinesAndFramesClipPixelByPixel) {
    show([] {
        ui_hline(-2, 0, 4, PAINT);    // (0,0) (1,0)
        ui_vline(319, 198, 5, PAINT); // (319,198) (319,199)
        ui_hline(10, 10, 0, PAINT);   // nothing
        // Covers columns 316..321 and rows 100..102. The right side at 321 is off the screen, so
        // row 101 keeps just its left pixel while the top and bottom keep four each.
        ui_frame(316, 100, 6, 3, PAINT);
    });
    const std::set<std::pair<int, int>> expected = {
        {0, 0},     {1, 0},     {319, 198}, {319, 199}, {316, 100}, {317, 100}, {318, 100},
        {319, 100}, {316, 102}, {317, 102}, {318, 102}, {319, 102}, {316, 101},
    };
    EXPECT_EQ(painted(), expected);
}

TEST_F(ToolkitTest, BresenhamLines) {
    struct Case {
        int x0, y0, x1, y1;
        std::set<std::pair<int, int>> points;
    };
    // Each step goes to the nearest pixel: from 0,0 to 6,2 the line rises a third of a pixel per
    // column, so x 2 (0.67) is already on row 1 and x 5 (1.67) on row 2. The last case starts off
    // the screen and must still meet the pixels the whole line would have.
    const Case cases[] = {
        {0, 0, 0, 0, {{0, 0}}},
        {0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        {6, 2, 0, 0, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {2, 0, 0, 5, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 5}}},
        {-3, -3, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        show([&c] {
            ui_line(static_cast<int16_t>(c.x0), static_cast<int16_t>(c.y0),
                    static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), PAINT);
        });
        EXPECT_EQ(painted(), c.points);
        // The program of this case is still waiting for a key, so it has to go before the next
        // show().
        restart();
    }
}

TEST_F(ToolkitTest, ReversedDiagonalPlotsTheSamePixels) {
    show([] { ui_line(0, 0, 10, 10, PAINT); });
    const auto forward = painted();
    restart();
    show([] { ui_line(10, 10, 0, 0, PAINT); });
    EXPECT_EQ(painted(), forward);
    // Both ends are plotted, 0 to 10. The count also rules out two empty pictures passing as
    // equal.
    EXPECT_EQ(forward.size(), 11u);
}

// Both ends of a span belong to it. The plain call counts 0..99 as 100 pixels, the shadowed one as
// 99, so the same text can land one pixel further left. Letters are 8 pixels wide.
TEST_F(ToolkitTest, CentringWithAndWithoutThePlusOne) {
    show([] {
        ui_text_centred(0, 99, 10, "AB", PAINT);               // (100 - 16) / 2 = 42
        ui_text_centred_shadow(0, 99, 30, "AB", PAINT, 9);     // (99 - 16) / 2 = 41
        // Text wider than its span gives a negative offset. -39 / 2 truncates to -19, so the text
        // starts at x 81; rounding down would give 80.
        ui_text_centred(100, 100, 50, "ABCDE", PAINT);         // (1 - 40) / 2 = -19
        ui_text_centred_shadow(200, 200, 70, "ABC", PAINT, 9); // (0 - 24) / 2 = -12
    });
    EXPECT_TRUE(text_at(42, 10, "AB", PAINT));
    EXPECT_TRUE(text_at(41, 30, "AB", PAINT));
    EXPECT_TRUE(text_at(81, 50, "ABCDE", PAINT));
    EXPECT_TRUE(text_at(188, 70, "ABC", PAINT));
}

TEST_F(ToolkitTest, LabelWiderThanItsButtonStartsLeftOfItUnclipped) {
    // (21 - 72) / 2 truncates toward zero to -25.
    show([] { draw_button(Button{1, 100, 50, 21, 16, "LONGLABEL"}, 1); });
    // Nine letters take 72 pixels, so the label starts at 100 - 25 = 75. It begins on row 54,
    // below the two corner pixels checked next, and leaves them alone.
    EXPECT_TRUE(text_at(75, 54, "LONGLABEL", UI_BRIGHT));
    EXPECT_EQ(pixel(100, 50), UI_GOLD);
    EXPECT_EQ(pixel(101, 51), UI_TEXT);
}

TEST_F(ToolkitTest, ButtonStylesAndHighlight) {
    show([] {
        draw_button(Button{1, 10, 10, 60, 16, "OFF"}, 0);
        // The third argument replaces the button's own label and is centred by its own length: 10
        // + (60 - 16) / 2 = 32.
        draw_button(Button{2, 10, 40, 60, 16, "OWN"}, 1, "ON");
        draw_menu_button(Button{3, 100, 10, 60, 20, "MENU"}, 1);
    });
    EXPECT_EQ(pixel(12, 12), UI_PANEL);
    EXPECT_EQ(read_text(28, 14, UI_TEXT), "OFF");
    EXPECT_EQ(pixel(12, 42), UI_HOVER);
    EXPECT_EQ(read_text(32, 44, UI_BRIGHT), "ON") << "the label the screen passes";
    EXPECT_EQ(pixel(100, 10), UI_GOLD);
    EXPECT_EQ(pixel(100, 28), UI_GOLD);
    EXPECT_EQ(pixel(100, 29), UI_SHADOW) << "the bottom row is drawn after the left column";
    EXPECT_EQ(pixel(110, 29), UI_SHADOW);
    EXPECT_EQ(pixel(159, 15), UI_SHADOW);
    EXPECT_EQ(pixel(101, 11), UI_TEXT);
    EXPECT_EQ(read_text(114, 16, UI_BRIGHT), "MENU");
}

TEST_F(ToolkitTest, WithoutTheFontPanelsAndButtonsStillDraw) {
    show([] {
        // With the flag at 0 no text appears, so message() finds an empty title although the box's
        // frame is there.
        font_loaded = 0;
        draw_button(Button{1, 10, 10, 60, 16, "OFF"}, 0);
        show_message(MSG_PORT, "TITLE", "LINE");
    });
    EXPECT_EQ(pixel(12, 12), UI_PANEL);
    EXPECT_EQ(pixel(10, 10), UI_GOLD);
    EXPECT_EQ(read_text(28, 14, UI_TEXT), "");
    EXPECT_EQ(pixel(42, 82), UI_GOLD);
    EXPECT_EQ(message(MSG_PORT).title, "");
}

TEST(HitButton, TakesTheFirstButtonInTableOrder) {
    // The first button covers x 10..29 and y 10..19, the second x 15..34 and y 15..24. Point 29,19
    // lies in both and goes to the earlier entry, while 20,20 is already below the first.
    const Button table[] = {{5, 10, 10, 20, 10, "A"}, {6, 15, 15, 20, 10, "B"}};
    EXPECT_EQ(hit_button(table, 2, 10, 10), 5);
    EXPECT_EQ(hit_button(table, 2, 29, 19), 5);
    EXPECT_EQ(hit_button(table, 2, 30, 19), 6) << "right edge is outside";
    EXPECT_EQ(hit_button(table, 2, 20, 20), 6);
    EXPECT_EQ(hit_button(table, 2, 9, 10), -1);
    EXPECT_EQ(hit_button(table, 2, 34, 24), 6);
    EXPECT_EQ(hit_button(table, 2, 35, 25), -1);
    EXPECT_EQ(hit_button(table, 0, 10, 10), -1);
}

// ---- Message box --------------------------------------------------------------------------

uint32_t box_ticks;
// Like box_ticks, set once the box has closed. A test has to see finished() before reading either,
// or it may get the values of an earlier run.
int16_t keys_after_box;

// Measures how long show_message() holds the program and whether it leaves a key behind. The
// subtraction is unsigned, so a counter that has gone back to 0 gives a huge number, not a
// negative one.
void timed_box(MessageStyle style, const char* title, const char* line) {
    const uint32_t start = pc::bios_ticks();
    show_message(style, title, line);
    box_ticks = pc::bios_ticks() - start;
    keys_after_box = key_waiting();
}

TEST_F(ToolkitTest, EveryStyleDrawsItsBoxAndLines) {
    // Relies on the styles being numbered without gaps from MSG_STANDARD to MSG_MENU; a style
    // added after MSG_MENU would not be visited.
    for (int s = MSG_STANDARD; s <= MSG_MENU; ++s) {
        SCOPED_TRACE(s);
        const auto style = static_cast<MessageStyle>(s);
        start_program([style] {
            ui_fill_rect(0, 0, 320, 200, BACKGROUND);
            show_message(style, "HELLO", "WORLD");
        });
        const MessageLayout& m = message_layout(style);
        EXPECT_EQ(pixel(m.box_x, m.box_y), m.frame);
        EXPECT_EQ(pixel(m.box_x + m.box_width - 1, m.box_y + m.box_height - 1), m.frame);
        // One pixel outside the box must still be background, which pins the box's size as well as
        // its place.
        EXPECT_EQ(pixel(m.box_x - 1, m.box_y), BACKGROUND);
        EXPECT_EQ(pixel(m.box_x + m.box_width, m.box_y + m.box_height), BACKGROUND);
        EXPECT_EQ(pixel(m.inner_x, m.inner_y), m.inner);
        EXPECT_EQ(pixel(m.inner_x + 1, m.inner_y + 1), m.fill);
        // 40 is five letters of 8 pixels. HELLO and WORLD are equally long, so one x serves both
        // lines.
        const int title_x = m.span_left + (m.span_right - m.span_left + 1 - 40) / 2;
        EXPECT_TRUE(text_at(title_x, m.title_y, "HELLO", m.title_colour));
        EXPECT_TRUE(text_at(title_x, m.line_y, "WORLD", m.line_colour));
        restart();
    }
}

TEST_F(ToolkitTest, BoxWithoutLineKeepsItsSizeAndTimesOutAfter36Ticks) {
    start_program([] { timed_box(MSG_CABIN, "ONLY TITLE", nullptr); });
    EXPECT_EQ(message(MSG_CABIN).title, "ONLY TITLE");
    EXPECT_EQ(message(MSG_CABIN).line, "");
    EXPECT_EQ(pixel(259, 85), UI_GOLD);
    // The BIOS counter runs at about 18.2 ticks a second, so 36 ticks take roughly two seconds and
    // three are ample.
    wait_ms(3000);
    ASSERT_TRUE(finished());
    EXPECT_GE(box_ticks, 36u);
    EXPECT_LE(box_ticks, 37u);
}

TEST_F(ToolkitTest, KeyClosesTheBoxAndIsConsumed) {
    start_program([] { timed_box(MSG_STANDARD, "A", "B"); });
    press('x');
    ASSERT_TRUE(finished());
    // Less than the full time shows that the key closed the box, not the time-out.
    EXPECT_LT(box_ticks, 36u);
    EXPECT_EQ(keys_after_box, 0);
}

TEST_F(ToolkitTest, KeysTypedBeforeTheBoxCloseItAtOnceAndAreAllThrownAway) {
    start_program([] {
        pc::current_machine()->press_key(pc::bios_key_for_char('x'));
        pc::current_machine()->press_key(pc::bios_key_for_char('y'));
        // An extended key behind two plain ones: the box has to empty the whole queue, since a key
        // left over would act on whatever screen follows.
        pc::current_machine()->press_key(pc::KEY_LEFT);
        timed_box(MSG_SEA, "A", "B");
    });
    ASSERT_TRUE(finished());
    EXPECT_LE(box_ticks, 1u);
    EXPECT_EQ(keys_after_box, 0);
}

TEST_F(ToolkitTest, CounterPassingMidnightClosesTheBox) {
    machine().time_of_day(23, 59, 59);
    start_program([] { timed_box(MSG_SEA, "A", "B"); });
    // One second is well short of the 36 ticks, so the box can have closed by then just because
    // the counter restarted.
    wait_ms(1000);
    ASSERT_TRUE(finished());
    EXPECT_GT(box_ticks, 1000000u) << "the counter went back to 0 at midnight";
}

TEST_F(ToolkitTest, SecondBoxDrawsOverTheFirst) {
    start_program([] {
        ui_fill_rect(0, 0, 320, 200, BACKGROUND);
        show_message(MSG_PORT, "FIRST BOX TITLE", "FIRST LINE");
        // Shorter than the first title and without a line, so letters of the first box would show
        // through if its inside were not filled again.
        show_message(MSG_PORT, "SECOND", nullptr);
    });
    EXPECT_EQ(message(MSG_PORT).title, "FIRST BOX TITLE");
    dismiss_message();
    EXPECT_EQ(message(MSG_PORT).title, "SECOND");
    EXPECT_EQ(message(MSG_PORT).line, "") << "the box is filled afresh";
}

// ---- The screen loop ----------------------------------------------------------------------

constexpr Button LOOP_BUTTONS[] = {{11, 20, 20, 60, 20, "ONE"}, {12, 20, 60, 60, 20, "TWO"}};

struct LoopLog {
    int draws = 0;
    // A value that loop_hit() cannot return, so a loop that has not drawn yet differs from one
    // drawn with no highlight, -1.
    int last_hot = -3;
    int actions = 0;
    int keys = 0;
    int16_t key_left_waiting = 0;
} loop_log;

void loop_draw(int16_t hot) {
    ++loop_log.draws;
    loop_log.last_hot = hot;
    cursor_hide();
    ui_fill_rect(0, 0, 320, 200, BACKGROUND);
    for (const Button& b : LOOP_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

// Gives 11, 12 or -1. The count has to match the entries of LOOP_BUTTONS.
int16_t loop_hit(int16_t x, int16_t y) {
    return hit_button(LOOP_BUTTONS, 2, x, y);
}

// ONE shows two boxes and stays; TWO leaves, with a key typed while it acted.
int16_t loop_action(int16_t id) {
    ++loop_log.actions;
    if (id == 11) {
        show_message(MSG_STANDARD, "ACTION", "ONE");
        show_message(MSG_STANDARD, "ACTION", "AGAIN");
        return 0;
    }
    // loop_key() would count this key, so a loop that read on after being told to leave would show
    // in loop_log.keys.
    pc::current_machine()->press_key(pc::bios_key_for_char('s'));
    return 1;
}

// Gives each of the three answers a key: 's' stays and redraws, Escape leaves, and the rest are
// ignored without a redraw.
ScreenKeyResult loop_key(ScreenKey key) {
    ++loop_log.keys;
    if (key.code == 's') {
        return SCREEN_KEY_STAY;
    }
    if (key.code == KEYCODE_ESC) {
        return SCREEN_KEY_LEAVE;
    }
    return SCREEN_KEY_IGNORED;
}

class ScreenLoopTest : public ToolkitTest {
  protected:
    void start_loop() {
        loop_log = LoopLog{};
        start_program([] {
            run_screen(
                Screen{.draw = loop_draw, .hit = loop_hit, .action = loop_action, .key = loop_key});
            // Runs once the loop has been left, so it sees what the loop did not read.
            loop_log.key_left_waiting = key_waiting();
        });
    }
};

TEST_F(ScreenLoopTest, HoverRedrawsOnlyWhenTheHighlightChanges) {
    start_loop();
    // The draws made on opening are taken as the base, so the test does not depend on their
    // number.
    const int first = loop_log.draws;
    hover(30, 30);
    EXPECT_EQ(loop_log.last_hot, 11);
    EXPECT_EQ(read_text(38, 26, UI_BRIGHT), "ONE");
    const int on_one = loop_log.draws;
    EXPECT_GT(on_one, first);
    hover(40, 35);
    EXPECT_EQ(loop_log.draws, on_one) << "moving within one button only moves the pointer";
    hover(200, 150);
    EXPECT_EQ(loop_log.last_hot, -1);
    EXPECT_EQ(loop_log.draws, on_one + 1);
}

TEST_F(ScreenLoopTest, HeldButtonActsOnceThroughTheMessageBoxes) {
    start_loop();
    click_held(30, 30);
    EXPECT_EQ(loop_log.actions, 1);
    EXPECT_EQ(message(MSG_STANDARD).line, "ONE");
    // Slightly longer than a box's 36 ticks, so each box times out by itself while the mouse
    // button stays down.
    wait_ms(2100);
    EXPECT_EQ(message(MSG_STANDARD).line, "AGAIN");
    wait_ms(2100);
    EXPECT_EQ(loop_log.actions, 1) << "still held: no second click";
    EXPECT_EQ(loop_log.last_hot, 11) << "the highlight came back after the action";
    release();
    click(30, 30);
    EXPECT_EQ(loop_log.actions, 2);
}

TEST_F(ScreenLoopTest, PressDraggedOntoAButtonDoesNotAct) {
    start_loop();
    click_held(200, 150);
    // Moves the pointer onto ONE with the button still down: the highlight follows, but the press
    // began on empty ground and must not count.
    machine().mouse(30, 30, 1);
    resume();
    EXPECT_EQ(loop_log.last_hot, 11);
    EXPECT_EQ(loop_log.actions, 0);
    release();
    click(30, 30);
    EXPECT_EQ(loop_log.actions, 1) << "a fresh press on the button acts";
}

TEST_F(ScreenLoopTest, AButtonStillHeldWhenTheNextScreenOpensIsNoPressThere) {
    loop_log = LoopLog{};
    start_program([] {
        // No key callback here, so the key that TWO's action types cannot drive the second screen;
        // the mouse has to leave it.
        const Screen screen{.draw = loop_draw, .hit = loop_hit, .action = loop_action};
        run_screen(screen);
        run_screen(screen);
    });
    click_held(30, 70);
    EXPECT_EQ(loop_log.actions, 1) << "the click left the first screen and acts on no other";
    EXPECT_FALSE(finished());
    release();
    click(30, 70);
    EXPECT_EQ(loop_log.actions, 2);
    EXPECT_TRUE(finished());
}

TEST_F(ScreenLoopTest, KeysStayIgnoreOrLeave) {
    start_loop();
    const int before = loop_log.draws;
    press(pc::KEY_UP);
    EXPECT_EQ(loop_log.keys, 1);
    EXPECT_EQ(loop_log.draws, before) << "an ignored key redraws nothing";
    press('s');
    EXPECT_GT(loop_log.draws, before);
    EXPECT_FALSE(finished());
    const int keys_before_leaving = loop_log.keys;
    click(30, 70);
    EXPECT_TRUE(finished());
    EXPECT_EQ(loop_log.actions, 1);
    EXPECT_EQ(loop_log.keys, keys_before_leaving) << "a screen that has been left reads no key";
    EXPECT_EQ(loop_log.key_left_waiting, 1) << "the key waits for the screen that comes next";
}

TEST_F(ScreenLoopTest, WithoutAMouseOnlyKeysAct) {
    pc::HardwareConfig config;
    config.mouse = false;
    // Has to come before start_loop(), so that the program starts on a machine without a mouse.
    hardware(config);
    start_loop();
    press('s');
    // One draw on opening and one after 's'. Escape leaves without a third.
    EXPECT_EQ(loop_log.draws, 2);
    press(pc::KEY_ESC);
    EXPECT_TRUE(finished());
    EXPECT_EQ(loop_log.draws, 2) << "no highlight without a mouse";
}

} // namespace
