// What every screen shares: clipped drawing on the 320 x 200 screen, text in the game font,
// the interface colours, buttons and their hit test, the message box and the screen loop.
//
// A screen is its drawing, its buttons, the keys that act as buttons and its action, handed to
// run_screen:
//
//     void draw_market(int16_t hot);              // everything, button `hot` highlighted (-1 none)
//     constexpr Button MARKET_BUTTONS[] = {...};  // tried in table order under the pointer
//     constexpr KeyButton MARKET_KEYS[] = {...};  // Esc for BACK, B for BUY, ...
//     constexpr HelpLine MARKET_HELP[] = {...};   // what F1 shows: the keys, the short labels
//     int16_t market_action(int16_t id);          // 1 leaves the screen, 0 stays
//
//     run_screen(Screen{.draw = draw_market, .buttons = MARKET_BUTTONS, .keys = MARKET_KEYS,
//                       .help = {"MARKET", MARKET_HELP}, .action = market_action});
//
// A screen whose keys do more than its buttons adds a key handler (SCREEN_KEY_IGNORED / _STAY
// / _LEAVE), one whose places are not all buttons a hit test and its places for the focus, and
// one whose buttons do more with Shift or Ctrl held a table of such clicks.
//
// Every screen has a keyboard focus over its places, kept by run_screen: Tab and Shift+Tab
// move it in reading order, the arrow keys (where the screen gives them no meaning) and the
// pad's D-pad to the nearest place in their direction; Enter and Space then act on the focused
// place as a click does (with Shift or Ctrl held, as such a click). The focused place is drawn as
// hovered, with a ring around it; moving the mouse hides the ring until the next focus key. Until
// the focus is shown every key keeps its meaning. A button that no key works gets a letter
// (button_letters.h), shown underlined.
//
// Draw operations take the pointer off the screen (cursor_hide, mouse_hide) before drawing.
//
// Everything the toolkit draws can be told to a layout hook as shapes (texts with their boxes,
// frame and rule lines, panels laid over what was drawn before); the game sets none, a tool
// that checks or describes the screens' layout does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "feedback.h"
#include "interface_colours.h"
#include "toolkit_keys.h"

// Height the button labels are centred for.
constexpr int16_t UI_TEXT_HEIGHT = 8;
// Ticks (about 18.2 a second) a message box waits for a key.
constexpr uint32_t MESSAGE_TIMEOUT_TICKS = 36;

// ---- Drawing primitives: all clip at the screen edge ----------------------------------------

void ui_pixel(int16_t x, int16_t y, uint8_t colour);
void ui_fill_rect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour);
void ui_hline(int16_t x, int16_t y, int16_t length, uint8_t colour);
void ui_vline(int16_t x, int16_t y, int16_t length, uint8_t colour);
void ui_frame(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour);
// Filled in the panel colour, framed in gold, with a second frame two pixels inside in the
// text colour: the box every screen puts its texts on.
void ui_panel(int16_t x, int16_t y, int16_t width, int16_t height);
// The bar along the foot of the cabin and the sea map, with its leftmost text at
// STATUS_TEXT_X.
constexpr int16_t STATUS_TEXT_X = 12;
void ui_status_bar(const char* text);
// Texts in the status bar end by this x, clear of its frame with their shadows.
constexpr int16_t STATUS_TEXT_END = 310;
// How many characters of a text from x fit inside the status bar's frame.
constexpr int16_t status_text_chars(int16_t x) {
    return static_cast<int16_t>((STATUS_TEXT_END - x) / 8);
}
// Both end points included.
void ui_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
// Takes the pointer off the screen, shows a full-screen picture and puts the interface colours
// of its family of screens into the palette (colours: apply_scene_colours or another preset).
void ui_show_picture(const char* picture, const char* palette, void (*colours)());

// ---- Text in the game font, transparent; nothing while the font is not loaded ---------------

int16_t ui_text_width(const char* text);
void ui_text(int16_t x, int16_t y, const char* text, uint8_t colour);
void ui_text_shadow(int16_t x, int16_t y, const char* text, uint8_t colour, uint8_t shadow);
// With the black shadow the texts on panels and screens carry.
void ui_panel_text(int16_t x, int16_t y, const char* text, uint8_t colour);
// ui_panel_text of a printf-style text (up to 63 characters).
void ui_panel_textf(int16_t x, int16_t y, uint8_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The text cut to fit max_chars characters, ending in "..." where it was cut; text itself when
// it fits. For values that have no room for their longest form; out holds the cut copy.
const char* ui_fit_text(const char* text, int16_t max_chars, char (&out)[64]);
// Centred in left..right counting both ends.
void ui_text_centred(int16_t left, int16_t right, int16_t y, const char* text, uint8_t colour);
// Centred in the distance right - left (one pixel further left than ui_text_centred on odd
// spans).
void ui_text_centred_shadow(int16_t left, int16_t right, int16_t y, const char* text,
                            uint8_t colour, uint8_t shadow);

// ---- Buttons --------------------------------------------------------------------------------

struct Button {
    int16_t id;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    const char* label;
};

// x of a label centred in the button; left of the button when the label is wider.
int16_t button_label_x(const Button& b, const char* label);
int16_t button_label_y(const Button& b);

// The flat style of the game screens; a null label draws the button's own.
void draw_button(const Button& b, int16_t highlighted, const char* label = nullptr);
// The bevelled style of the main menu.
void draw_menu_button(const Button& b, int16_t highlighted);
// The focus ring on a place's edge, where a button has its frames: a black line outside and a
// cream one inside it, so that one of the two stands out from whatever lies around, and the
// ring keeps off every text beside the place.
void draw_focus_ring(const Button& place);
// Id of the first button in table order containing (x, y), or -1.
int16_t hit_button(const Button* table, int16_t count, int16_t x, int16_t y);

// ---- Message box ----------------------------------------------------------------------------

struct MessageLayout {
    int16_t box_x, box_y, box_width, box_height;
    int16_t inner_x, inner_y, inner_width, inner_height;
    uint8_t fill, frame, inner;
    int16_t span_left, span_right;
    int16_t title_y;
    uint8_t title_colour;
    int16_t line_y;
    uint8_t line_colour;
};

const MessageLayout& message_layout(MessageStyle style);

// show_message (declared in game/rules/feedback.h) draws the style's box, then waits for a key
// or a click (consumed) or MESSAGE_TIMEOUT_TICKS, then flushes the keyboard; clicks made
// meanwhile are dropped.

// The same box as a question, a row taller for its YES and NO buttons, without a time-out: a
// click on YES, Y or Enter answers yes, NO, N or Esc no (the pad's X and Y as Y and N); other
// keys, keys typed before the box appeared and a button held since then do nothing.
bool ask_yes_no(MessageStyle style, const char* title, const char* line);

// ---- The screen loop ------------------------------------------------------------------------

// What a screen's key handler made of a keystroke.
enum ScreenKeyResult : int16_t {
    SCREEN_KEY_IGNORED = 0, // not one of the screen's keys: nothing is redrawn
    SCREEN_KEY_STAY = 1,    // acted and stays: redrawn with nothing highlighted
    SCREEN_KEY_LEAVE = 2,   // leaves the screen (the handler has played the click)
};

// A fixed table of a screen's (buttons, keys, help lines), handed over whole.
template <typename T> struct Table {
    const T* items = nullptr;
    int16_t count = 0;

    constexpr Table() = default;
    template <size_t N>
    constexpr Table(const T (&table)[N]) : items(table), count(static_cast<int16_t>(N)) {}
    constexpr Table(const T* table, int16_t n) : items(table), count(n) {}
    constexpr const T* begin() const { return items; }
    constexpr const T* end() const { return items + count; }
};

// A screen's buttons in table order, the order the pointer tries them in.
using ButtonTable = Table<Button>;

// A key that does what one of the screen's buttons does: a capital letter stands for the letter
// in either case, another code for that character, and code 0 for the extended key whose scan
// code is given. With `held` a letter counts only when typed with Shift (a capital, or a small
// letter under Caps Lock) or with Ctrl; keys are tried in table order, so these come before the
// letter's own entry.
struct KeyButton {
    uint8_t code;
    uint8_t scan;
    int16_t id;
    Held held = HELD_NOTHING;
};

using KeyTable = Table<KeyButton>;

// A click on a button with Shift or Ctrl held that runs another action than the plain click.
struct HeldClick {
    int16_t button;
    Held held;
    int16_t id;
};

// One line of a screen's help: a key (or keys, or a click), or a short label the screen shows,
// and what it means.
struct HelpLine {
    const char* keys;
    const char* meaning;
};

// What F1 shows over a screen: its name and its lines, kept beside its buttons and keys.
struct ScreenHelp {
    const char* title = nullptr;
    Table<HelpLine> lines{};
};

struct Screen {
    void (*draw)(int16_t hot) = nullptr;
    // What is under the pointer: the id of the first of the buttons there, or, where the places
    // are not only buttons (the sea map's ports, the load screen's list), what hit answers.
    ButtonTable buttons{};
    // Keys that act as buttons: the click sound, then the action, as for a click.
    KeyTable keys{};
    // Clicks with Shift or Ctrl held that act otherwise.
    Table<HeldClick> held_clicks{};
    // What F1 shows.
    ScreenHelp help{};
    int16_t (*hit)(int16_t x, int16_t y) = nullptr;
    int16_t (*action)(int16_t id) = nullptr;
    // Optional: the keys that do more than a button does; asked before the key table.
    ScreenKeyResult (*key)(ScreenKey key) = nullptr;
    // Optional: redraws for a new highlight in place of draw (the main menu redraws only its
    // buttons); it takes the pointer off the screen itself.
    void (*draw_highlight)(int16_t hot) = nullptr;
    // Optional: a press of the left button over no button (the new-voyage form turns name
    // entry off); the screen is then redrawn with nothing highlighted, without a sound.
    void (*press_outside)() = nullptr;
    // Optional, with hit: the places the focus goes through, each with the id hit answers for
    // it and the rectangle its ring goes round (the sea map's port markers).
    ButtonTable (*focus_places)() = nullptr;
    // Optional: true while typed characters go into a name. Space then types, and a keystroke
    // the screen takes hides the focus. A screen that takes names gives its buttons no letters.
    bool (*typing)() = nullptr;
    // Optional: what the pad's A on the focused place does where it is not what a click does
    // (on the form's name field it opens the letter grid, for a player without a keyboard).
    int16_t (*pad_action)(int16_t id) = nullptr;
    // Opens with the focus shown on its first place: a panel that only the focus opens.
    bool focus_first = false;
    // Optional: notches of the mouse wheel, towards the player positive (the load screen's list
    // scrolls); answers true when the screen changed, to be redrawn with nothing highlighted.
    bool (*wheel)(int16_t steps) = nullptr;
};

// Screen::typing for a screen where every character typed goes into a name.
bool always_typing();

// Polls music, mouse and keyboard until the action or the key handler leaves; a button acts on
// the press edge of the left button, with the click sound, and never repeats while held.
// On every screen F1 shows the screen's help, F2 opens the options (run_options_panel) and a
// close of the window waiting for its answer is asked about (answer_close_request).
void run_screen(const Screen& screen);

// ---- Screens that close on any click --------------------------------------------------------

// A press of the left button on a screen that any click closes (the title, the credits, the
// help): it counts only once the button has been seen up there, so a button still held from
// what opened the screen does not close it.
struct FreshPress {
    bool seen_up = false;
    // Reads the mouse; true on such a press (never without a mouse).
    bool pressed();
};

// Waits with the music going until the left button is up: the click that closed a screen is
// then used up and does not also act on the screen that comes next.
void wait_for_button_up();

// ---- Help -----------------------------------------------------------------------------------

// The help panel over whatever is on the screen: the title, the lines (keys in gold, what they
// do beside them), then the lines `also` shared with other screens, and how to close it. It
// stays until F1, Esc or a click (which it uses up, and so returns only once the button is up),
// then puts back what it covered.
void show_help(const ScreenHelp& help, Table<HelpLine> also = {});
// Shows the help when the key is F1 and there is one; answers whether it did.
bool help_key(ScreenKey key, const ScreenHelp& help, Table<HelpLine> also = {});

// ---- Layout hook ----------------------------------------------------------------------------

enum LayoutShape : uint8_t {
    LAYOUT_TEXT,   // a text as drawn: x, y, width and height of its glyph cells
    LAYOUT_SHADOW, // the shadow drawn just before its text, one pixel down and right
    LAYOUT_LINE,   // a one-pixel row or column: frames, bevels, rules
    LAYOUT_COVER,  // a panel, message box or picture laid over what was drawn before
    LAYOUT_RING,   // the focus ring: the place it goes round (its lines come as LAYOUT_LINE)
};

struct LayoutItem {
    LayoutShape shape;
    int16_t x, y, width, height;
    const char* text; // texts and shadows only; valid during the call
};

// Called for every shape drawn while set; null (the game's setting) for none.
using LayoutHook = void (*)(const LayoutItem& item);
void set_layout_hook(LayoutHook hook);
