#include "toolkit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "button_letters.h"
#include "cursor.h"
#include "display.h"
#include "focus.h"
#include "font.h"
#include "mouse_calls.h"
#include "music.h"
#include "options_panel.h"
#include "unsaved_voyage.h"

namespace {

// One clipped pixel; lines look the screen up once and plot each of their pixels through this.
void plot(uint8_t* screen, int16_t x, int16_t y, uint8_t colour) {
    if (screen != nullptr && x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT) {
        screen[y * SCREEN_WIDTH + x] = colour;
    }
}

LayoutHook layout_hook = nullptr;

void report(LayoutShape shape, int16_t x, int16_t y, int16_t width, int16_t height,
            const char* text = nullptr) {
    if (layout_hook != nullptr) {
        layout_hook(LayoutItem{shape, x, y, width, height, text});
    }
}

void draw_text(int16_t x, int16_t y, const char* text, uint8_t colour, LayoutShape shape) {
    if (!font_loaded || text == nullptr) {
        return;
    }
    report(shape, x, y, ui_text_width(text), game_font.glyph_height, text);
    font_draw_text(&game_font, x, y, text, colour, -1);
}

constexpr MessageLayout MESSAGE_LAYOUTS[] = {
    // MSG_STANDARD: load game, market, contract board, tavern
    {62, 78, 196, 42, 64, 80, 192, 38, UI_PANEL, UI_GOLD, UI_TEXT, 62, 258, 91, UI_BRIGHT, 106,
     UI_TEXT},
    // MSG_PORT: the port screen and what its actions show
    {42, 82, 180, 40, 44, 84, 176, 36, UI_PANEL, UI_GOLD, UI_TEXT, 42, 222, 92, UI_BRIGHT, 106,
     UI_TEXT},
    // MSG_CABIN: the cabin and its reports
    {60, 50, 200, 36, 62, 52, 196, 32, UI_PANEL, UI_GOLD, UI_TEXT, 60, 260, 59, UI_BRIGHT, 72,
     UI_TEXT},
    // MSG_SHIPYARD: the shipyard and its rules
    {72, 82, 176, 42, 74, 84, 172, 38, UI_PANEL, UI_GOLD, UI_TEXT, 72, 248, 94, UI_BRIGHT, 108,
     UI_TEXT},
    // MSG_SEA: sea map, voyages, storms, wrecks, arrival news, deliveries
    {70, 78, 180, 44, 72, 80, 176, 40, UI_PANEL, UI_GOLD, UI_TEXT, 70, 250, 91, UI_BRIGHT, 106,
     UI_TEXT},
    // MSG_MENU: the main menu's own news, left of its buttons and wide enough for 24 letters
    {12, 78, 204, 42, 14, 80, 200, 38, UI_PANEL, UI_GOLD, UI_TEXT, 12, 216, 91, UI_BRIGHT, 106,
     UI_TEXT},
};

} // namespace

// ---- Drawing primitives ---------------------------------------------------------------------

void ui_pixel(int16_t x, int16_t y, uint8_t colour) {
    plot(screen_pixels(), x, y, colour);
}

void ui_fill_rect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (x < 0) {
        width = static_cast<int16_t>(width + x);
        x = 0;
    }
    if (y < 0) {
        height = static_cast<int16_t>(height + y);
        y = 0;
    }
    if (x + width > SCREEN_WIDTH) {
        width = static_cast<int16_t>(SCREEN_WIDTH - x);
    }
    if (y + height > SCREEN_HEIGHT) {
        height = static_cast<int16_t>(SCREEN_HEIGHT - y);
    }
    uint8_t* screen = screen_pixels();
    if (width <= 0 || height <= 0 || screen == nullptr) {
        return;
    }
    for (int16_t row = y; row < y + height; ++row) {
        std::memset(screen + row * SCREEN_WIDTH + x, colour, static_cast<size_t>(width));
    }
}

void ui_hline(int16_t x, int16_t y, int16_t length, uint8_t colour) {
    if (length > 0) {
        report(LAYOUT_LINE, x, y, length, 1);
    }
    uint8_t* screen = screen_pixels();
    for (int16_t i = 0; i < length; ++i) {
        plot(screen, static_cast<int16_t>(x + i), y, colour);
    }
}

void ui_vline(int16_t x, int16_t y, int16_t length, uint8_t colour) {
    if (length > 0) {
        report(LAYOUT_LINE, x, y, 1, length);
    }
    uint8_t* screen = screen_pixels();
    for (int16_t i = 0; i < length; ++i) {
        plot(screen, x, static_cast<int16_t>(y + i), colour);
    }
}

void ui_frame(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour) {
    ui_hline(x, y, width, colour);
    ui_hline(x, static_cast<int16_t>(y + height - 1), width, colour);
    ui_vline(x, y, height, colour);
    ui_vline(static_cast<int16_t>(x + width - 1), y, height, colour);
}

void ui_panel(int16_t x, int16_t y, int16_t width, int16_t height) {
    report(LAYOUT_COVER, x, y, width, height);
    ui_fill_rect(x, y, width, height, UI_PANEL);
    ui_frame(x, y, width, height, UI_GOLD);
    ui_frame(static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 2),
             static_cast<int16_t>(width - 4), static_cast<int16_t>(height - 4), UI_TEXT);
}

void ui_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
    const int16_t dx = static_cast<int16_t>(std::abs(x1 - x0));
    const int16_t dy = static_cast<int16_t>(-std::abs(y1 - y0));
    const int16_t sx = x0 < x1 ? 1 : -1;
    const int16_t sy = y0 < y1 ? 1 : -1;
    int16_t err = static_cast<int16_t>(dx + dy);
    int16_t x = x0;
    int16_t y = y0;
    uint8_t* screen = screen_pixels();
    for (;;) {
        plot(screen, x, y, colour);
        if (x == x1 && y == y1) {
            return;
        }
        const int16_t e2 = static_cast<int16_t>(2 * err);
        if (e2 >= dy) {
            err = static_cast<int16_t>(err + dy);
            x = static_cast<int16_t>(x + sx);
        }
        if (e2 <= dx) {
            err = static_cast<int16_t>(err + dx);
            y = static_cast<int16_t>(y + sy);
        }
    }
}

void ui_show_picture(const char* picture, const char* palette, void (*colours)()) {
    cursor_hide();
    mouse_hide();
    report(LAYOUT_COVER, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    show_picture(picture, palette);
    colours();
}

// ---- Text -----------------------------------------------------------------------------------

int16_t ui_text_width(const char* text) {
    return font_text_width(&game_font, text);
}

void ui_text(int16_t x, int16_t y, const char* text, uint8_t colour) {
    draw_text(x, y, text, colour, LAYOUT_TEXT);
}

void ui_text_shadow(int16_t x, int16_t y, const char* text, uint8_t colour, uint8_t shadow) {
    draw_text(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), text, shadow,
              LAYOUT_SHADOW);
    draw_text(x, y, text, colour, LAYOUT_TEXT);
}

void ui_panel_text(int16_t x, int16_t y, const char* text, uint8_t colour) {
    ui_text_shadow(x, y, text, colour, UI_SHADOW);
}

void ui_status_bar(const char* text) {
    ui_fill_rect(8, 178, 304, 16, UI_PANEL);
    ui_frame(8, 178, 304, 16, UI_GOLD);
    ui_panel_text(STATUS_TEXT_X, 183, text, UI_TEXT);
}

void ui_panel_textf(int16_t x, int16_t y, uint8_t colour, const char* format, ...) {
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ui_panel_text(x, y, text, colour);
}

const char* ui_fit_text(const char* text, int16_t max_chars, char (&out)[64]) {
    constexpr int16_t ELLIPSIS_CHARS = 3;
    const size_t length = std::strlen(text);
    if (max_chars >= static_cast<int16_t>(sizeof out) || length <= static_cast<size_t>(max_chars)) {
        return text;
    }
    const int16_t kept = max_chars > ELLIPSIS_CHARS ? max_chars - ELLIPSIS_CHARS : 0;
    std::snprintf(out, sizeof out, "%.*s...", kept, text);
    return out;
}

void ui_text_centred(int16_t left, int16_t right, int16_t y, const char* text, uint8_t colour) {
    const int16_t x = static_cast<int16_t>(left + (right - left + 1 - ui_text_width(text)) / 2);
    ui_text(x, y, text, colour);
}

void ui_text_centred_shadow(int16_t left, int16_t right, int16_t y, const char* text,
                            uint8_t colour, uint8_t shadow) {
    const int16_t x = static_cast<int16_t>(left + (right - left - ui_text_width(text)) / 2);
    ui_text_shadow(x, y, text, colour, shadow);
}

// ---- Buttons --------------------------------------------------------------------------------

int16_t button_label_x(const Button& b, const char* label) {
    return static_cast<int16_t>(b.x + (b.width - ui_text_width(label)) / 2);
}

int16_t button_label_y(const Button& b) {
    return static_cast<int16_t>(b.y + (b.height - UI_TEXT_HEIGHT) / 2);
}

namespace {

// The letters of the buttons of the screen running now.
const ScreenLetters* running_letters = nullptr;

// The button's letter underlined where it first stands in its label, just below the glyph's
// shadow: inside the shadow's box, so the layout sees it as part of the label.
void underline_letter(const Button& b, const char* text, uint8_t colour) {
    const char letter = running_letters != nullptr ? letter_of(*running_letters, b.id) : '\0';
    const char* at = letter != '\0' ? std::strchr(text, letter) : nullptr;
    if (at == nullptr || !font_loaded) {
        return;
    }
    const auto x =
        static_cast<int16_t>(button_label_x(b, text) + (at - text) * game_font.glyph_width);
    const auto y = static_cast<int16_t>(button_label_y(b) + game_font.glyph_height);
    uint8_t* screen = screen_pixels();
    for (int16_t i = 0; i < game_font.glyph_width - 1; ++i) {
        plot(screen, static_cast<int16_t>(x + i), y, colour);
    }
}

// The inner frame and the label, shared by both button styles.
void draw_button_face(const Button& b, int16_t highlighted, const char* label) {
    ui_frame(static_cast<int16_t>(b.x + 1), static_cast<int16_t>(b.y + 1),
             static_cast<int16_t>(b.width - 2), static_cast<int16_t>(b.height - 2), UI_TEXT);
    const char* text = label != nullptr ? label : b.label;
    if (text == nullptr) {
        return;
    }
    const uint8_t colour = highlighted ? UI_BRIGHT : UI_TEXT;
    ui_text_shadow(button_label_x(b, text), button_label_y(b), text, colour, UI_SHADOW);
    underline_letter(b, text, colour);
}

} // namespace

void draw_button(const Button& b, int16_t highlighted, const char* label) {
    ui_fill_rect(b.x, b.y, b.width, b.height, highlighted ? UI_HOVER : UI_PANEL);
    ui_frame(b.x, b.y, b.width, b.height, UI_GOLD);
    draw_button_face(b, highlighted, label);
}

void draw_menu_button(const Button& b, int16_t highlighted) {
    ui_fill_rect(b.x, b.y, b.width, b.height, highlighted ? UI_HOVER : UI_PANEL);
    ui_hline(b.x, b.y, b.width, UI_GOLD);
    ui_vline(b.x, b.y, b.height, UI_GOLD);
    ui_hline(b.x, static_cast<int16_t>(b.y + b.height - 1), b.width, UI_SHADOW);
    ui_vline(static_cast<int16_t>(b.x + b.width - 1), b.y, b.height, UI_SHADOW);
    draw_button_face(b, highlighted, nullptr);
}

void draw_focus_ring(const Button& place) {
    report(LAYOUT_RING, place.x, place.y, place.width, place.height);
    ui_frame(place.x, place.y, place.width, place.height, UI_SHADOW);
    ui_frame(static_cast<int16_t>(place.x + 1), static_cast<int16_t>(place.y + 1),
             static_cast<int16_t>(place.width - 2), static_cast<int16_t>(place.height - 2),
             UI_BRIGHT);
}

int16_t hit_button(const Button* table, int16_t count, int16_t x, int16_t y) {
    for (int16_t i = 0; i < count; ++i) {
        const Button& b = table[i];
        if (b.x <= x && x < b.x + b.width && b.y <= y && y < b.y + b.height) {
            return b.id;
        }
    }
    return -1;
}

// ---- Message box ----------------------------------------------------------------------------

const MessageLayout& message_layout(MessageStyle style) {
    const auto index = static_cast<size_t>(style);
    return index < std::size(MESSAGE_LAYOUTS) ? MESSAGE_LAYOUTS[index] : MESSAGE_LAYOUTS[0];
}

namespace {

// A question's box is this much taller than the style's, for its YES and NO buttons.
constexpr int16_t QUESTION_EXTRA_HEIGHT = 18;
constexpr int16_t ANSWER_WIDTH = 44;
constexpr int16_t ANSWER_HEIGHT = 14;

void draw_message_box(MessageStyle style, const char* title, const char* line,
                      int16_t extra_height = 0) {
    const MessageLayout& m = message_layout(style);
    const auto box_height = static_cast<int16_t>(m.box_height + extra_height);
    cursor_hide();
    mouse_hide();
    report(LAYOUT_COVER, m.box_x, m.box_y, m.box_width, box_height);
    ui_fill_rect(m.box_x, m.box_y, m.box_width, box_height, m.fill);
    ui_frame(m.box_x, m.box_y, m.box_width, box_height, m.frame);
    ui_frame(m.inner_x, m.inner_y, m.inner_width,
             static_cast<int16_t>(m.inner_height + extra_height), m.inner);
    ui_text_centred(m.span_left, m.span_right, m.title_y, title, m.title_colour);
    if (line != nullptr) {
        ui_text_centred(m.span_left, m.span_right, m.line_y, line, m.line_colour);
    }
}

// What the keyboard had waiting is gone when a box closes, and so are the clicks made while
// it was up: a tap kept by the driver must not act on the screen once the box has gone.
void end_message_box() {
    flush_keys();
    if (mouse_present) {
        int16_t x = 0;
        int16_t y = 0;
        int16_t buttons = 0;
        mouse_read(x, y, buttons);
    }
}

// The question on screen, for its screen loop.
struct Question {
    MessageStyle style;
    const char* title;
    const char* line;
    Button answers[2];
    bool yes;
};
Question question{};

enum : int16_t { ANSWER_YES = 1, ANSWER_NO = 2 };

void draw_question(int16_t hot) {
    draw_message_box(question.style, question.title, question.line, QUESTION_EXTRA_HEIGHT);
    for (const Button& b : question.answers) {
        draw_button(b, b.id == hot);
    }
}

int16_t answer_question(int16_t id) {
    question.yes = id == ANSWER_YES;
    return 1;
}

// The pad's X and Y answer as Y and N do.
constexpr KeyButton QUESTION_KEYS[] = {
    {'Y', 0, ANSWER_YES}, {KEYCODE_ENTER, 0, ANSWER_YES}, {0, SCAN_PAD_X, ANSWER_YES},
    {'N', 0, ANSWER_NO},  {KEYCODE_ESC, 0, ANSWER_NO},    {0, SCAN_PAD_Y, ANSWER_NO},
};

} // namespace

void show_message(MessageStyle style, const char* title, const char* line) {
    draw_message_box(style, title, line);
    // A counter that passed midnight gives a huge unsigned difference and ends the wait.
    const uint32_t start = bios_ticks();
    // The button still down from the click that brought the box must be let go first.
    FreshPress press;
    for (;;) {
        music_pump();
        if (bios_ticks() - start >= MESSAGE_TIMEOUT_TICKS) {
            break;
        }
        if (key_waiting()) {
            read_screen_key();
            break;
        }
        if (press.pressed()) {
            break;
        }
    }
    end_message_box();
}

namespace {

constexpr HelpLine QUESTION_HELP[] = {
    {"Y, ENTER", "YES"},
    {"N, ESC", "NO"},
    {"PAD X, PAD Y", "YES, NO"},
};

} // namespace

bool ask_yes_no(MessageStyle style, const char* title, const char* line) {
    // A question asked while another waits (closing the window) gives the other back after.
    const Question outer = question;
    const MessageLayout& m = message_layout(style);
    const auto centre = static_cast<int16_t>((m.span_left + m.span_right) / 2);
    const auto answers_y = static_cast<int16_t>(m.line_y + 12);
    question = Question{style,
                        title,
                        line,
                        {{ANSWER_YES, static_cast<int16_t>(centre - 4 - ANSWER_WIDTH), answers_y,
                          ANSWER_WIDTH, ANSWER_HEIGHT, "YES"},
                         {ANSWER_NO, static_cast<int16_t>(centre + 4), answers_y, ANSWER_WIDTH,
                          ANSWER_HEIGHT, "NO"}},
                        false};
    // Keys typed before the question cannot answer it.
    flush_keys();
    run_screen(Screen{.draw = draw_question,
                      .buttons = question.answers,
                      .keys = QUESTION_KEYS,
                      .help = {"QUESTION", QUESTION_HELP},
                      .action = answer_question});
    end_message_box();
    const bool yes = question.yes;
    question = outer;
    return yes;
}

// ---- Presses on screens that close on any click ---------------------------------------------

bool FreshPress::pressed() {
    if (!mouse_present) {
        return false;
    }
    int16_t x = 0;
    int16_t y = 0;
    int16_t buttons = 0;
    mouse_read(x, y, buttons);
    if (!(buttons & 1)) {
        seen_up = true;
        return false;
    }
    return seen_up;
}

void wait_for_button_up() {
    while (mouse_present) {
        music_pump();
        int16_t x = 0;
        int16_t y = 0;
        int16_t buttons = 0;
        mouse_read(x, y, buttons);
        if (!(buttons & 1)) {
            return;
        }
    }
}

// ---- Help -----------------------------------------------------------------------------------

namespace {

constexpr int16_t HELP_X = 4;
constexpr int16_t HELP_Y = 4;
constexpr int16_t HELP_WIDTH = 312;
constexpr int16_t HELP_HEIGHT = 192;
constexpr int16_t HELP_TEXT_X = 14;
constexpr int16_t HELP_TEXT_RIGHT = 306;
constexpr int16_t HELP_FIRST_LINE_Y = 28;
constexpr int16_t HELP_LINE_HEIGHT = 10;
// Between the longest key and the meanings beside it.
constexpr int16_t HELP_COLUMN_GAP = 12;

void draw_help(const ScreenHelp& help, Table<HelpLine> also) {
    ui_panel(HELP_X, HELP_Y, HELP_WIDTH, HELP_HEIGHT);
    char title[64];
    std::snprintf(title, sizeof title, "HELP - %s", help.title);
    ui_text_centred_shadow(HELP_X, HELP_X + HELP_WIDTH, 12, title, UI_BRIGHT, UI_SHADOW);
    ui_hline(HELP_TEXT_X, 23, HELP_TEXT_RIGHT - HELP_TEXT_X, UI_GOLD);
    int16_t keys_width = 0;
    for (const Table<HelpLine>& table : {help.lines, also}) {
        for (const HelpLine& line : table) {
            keys_width = std::max(keys_width, ui_text_width(line.keys));
        }
    }
    const auto meaning_x = static_cast<int16_t>(HELP_TEXT_X + keys_width + HELP_COLUMN_GAP);
    int16_t y = HELP_FIRST_LINE_Y;
    for (const Table<HelpLine>& table : {help.lines, also}) {
        for (const HelpLine& line : table) {
            ui_panel_text(HELP_TEXT_X, y, line.keys, UI_GOLD);
            ui_panel_text(meaning_x, y, line.meaning, UI_TEXT);
            y = static_cast<int16_t>(y + HELP_LINE_HEIGHT);
        }
    }
    ui_text_centred_shadow(HELP_X, HELP_X + HELP_WIDTH, 180, "F1, ESC OR A CLICK CLOSES THE HELP",
                           UI_BRIGHT, UI_SHADOW);
}

void wait_to_close_help() {
    FreshPress press;
    for (;;) {
        music_pump();
        if (key_waiting()) {
            const ScreenKey key = read_screen_key();
            if (is_extended_key(key, SCAN_F1) || key.code == KEYCODE_ESC) {
                return;
            }
        }
        if (press.pressed()) {
            wait_for_button_up();
            return;
        }
    }
}

} // namespace

void show_help(const ScreenHelp& help, Table<HelpLine> also) {
    cursor_hide();
    mouse_hide();
    // What the panel covers comes back when it closes, whatever screen it was drawn over.
    std::vector<uint8_t> covered(static_cast<size_t>(HELP_WIDTH) * HELP_HEIGHT);
    const uint8_t* screen = screen_pixels();
    for (int16_t row = 0; screen != nullptr && row < HELP_HEIGHT; ++row) {
        std::memcpy(&covered[static_cast<size_t>(row) * HELP_WIDTH],
                    screen + (HELP_Y + row) * SCREEN_WIDTH + HELP_X, HELP_WIDTH);
    }
    draw_help(help, also);
    wait_to_close_help();
    uint8_t* restored = screen_pixels();
    for (int16_t row = 0; restored != nullptr && row < HELP_HEIGHT; ++row) {
        std::memcpy(restored + (HELP_Y + row) * SCREEN_WIDTH + HELP_X,
                    &covered[static_cast<size_t>(row) * HELP_WIDTH], HELP_WIDTH);
    }
}

bool help_key(ScreenKey key, const ScreenHelp& help, Table<HelpLine> also) {
    if (!is_extended_key(key, SCAN_F1) || help.lines.count == 0) {
        return false;
    }
    show_help(help, also);
    return true;
}

// ---- Layout hook ----------------------------------------------------------------------------

void set_layout_hook(LayoutHook hook) {
    layout_hook = hook;
}

// ---- The screen loop ------------------------------------------------------------------------

namespace {

// The keys run_screen itself answers on every screen, listed under each screen's own.
constexpr HelpLine EVERY_SCREEN_HELP[] = {
    {"F2", "OPTIONS, OPEN OR CLOSE"},
    {"TAB, ENTER", "RING A BUTTON, PRESS IT"},
    {"PAD", "D-PAD, A ENTER, B ESC"},
};

bool key_is(const KeyButton& button, ScreenKey key) {
    if (button.code == 0) {
        return is_extended_key(key, button.scan);
    }
    const auto letter = static_cast<char>(button.code);
    if (letter < 'A' || letter > 'Z') {
        return key.code == button.code;
    }
    switch (button.held) {
    case HELD_SHIFT:
        return typed_with_shift(key, letter);
    case HELD_CTRL:
        return typed_with_ctrl(key, letter);
    default:
        return is_letter_key(key, letter);
    }
}

// The focus of a running screen: the place it is on (kept while hidden, for the next focus key)
// and whether its ring shows.
struct ScreenFocus {
    const Screen& screen;
    FocusPlaces places{};
    int16_t id = -1;
    bool shown = false;
    // Where the pointer was when the ring was shown (-1 before the mouse is first read): the
    // ring hides once it moves from there.
    int16_t anchor_x = -1;
    int16_t anchor_y = -1;
    int16_t pointer_x = -1;
    int16_t pointer_y = -1;

    // The places again, for screens whose places change (a list); a place gone takes the
    // focus with it.
    void refresh() {
        places = places_in_reading_order(screen.focus_places != nullptr ? screen.focus_places()
                                                                        : screen.buttons);
        if (place_index(places, id) < 0) {
            id = -1;
            shown = false;
        }
    }
    void show(int16_t index) {
        id = places.places[index].id;
        shown = true;
        anchor_x = pointer_x;
        anchor_y = pointer_y;
    }
    int16_t index() const { return place_index(places, id); }
    int16_t hot() const { return shown ? id : int16_t{-1}; }
    void draw_ring() const {
        if (shown) {
            draw_focus_ring(places.places[index()]);
        }
    }
    // The mouse at (x, y): a pointer moved hides the ring.
    void pointer_at(int16_t x, int16_t y) {
        pointer_x = x;
        pointer_y = y;
        if (shown && anchor_x < 0) {
            anchor_x = x;
            anchor_y = y;
        } else if (shown && (x != anchor_x || y != anchor_y)) {
            shown = false;
        }
    }
};

ScreenKeyResult act_on_screen_key(const Screen& screen, const ScreenLetters& letters,
                                  ScreenKey key) {
    if (help_key(key, screen.help, EVERY_SCREEN_HELP)) {
        return SCREEN_KEY_STAY;
    }
    if (screen.key != nullptr) {
        if (const ScreenKeyResult result = screen.key(key); result != SCREEN_KEY_IGNORED) {
            return result;
        }
    }
    if (is_extended_key(key, SCAN_F2)) {
        play_effect(CLICK);
        run_options_panel();
        return SCREEN_KEY_STAY;
    }
    int16_t id = -1;
    for (const KeyButton& button : screen.keys) {
        if (key_is(button, key)) {
            id = button.id;
            break;
        }
    }
    if (id < 0) {
        id = button_of_added_letter(letters, key);
    }
    if (id < 0) {
        return SCREEN_KEY_IGNORED;
    }
    play_effect(CLICK);
    return screen.action(id) ? SCREEN_KEY_LEAVE : SCREEN_KEY_STAY;
}

// What a click on the button does with what the keyboard holds now.
int16_t clicked_action(const Screen& screen, int16_t button) {
    const Held held = held_now();
    for (const HeldClick& click : screen.held_clicks) {
        if (click.button == button && click.held == held) {
            return click.id;
        }
    }
    return button;
}

// The focus keys first (Tab, Shift+Tab, the pad's D-pad; Enter, and Space unless it types, on
// a shown focus), then the screen's own keys, then the arrows the screen leaves free.
ScreenKeyResult act_on_key(const Screen& screen, const ScreenLetters& letters, ScreenFocus& focus,
                           ScreenKey key) {
    focus.refresh();
    const bool has_places = focus.places.count > 0;
    const bool typing = screen.typing != nullptr && screen.typing();
    FocusDirection direction{};
    const bool arrow = focus_direction_of(key, direction);
    if (has_places && is_tab_key(key)) {
        focus.show(step_focus(focus.places, focus.index(), key.code == KEYCODE_TAB ? 1 : -1));
        return SCREEN_KEY_STAY;
    }
    if (has_places && arrow && key.scan >= SCAN_PAD_UP && key.scan <= SCAN_PAD_RIGHT) {
        focus.show(focus_toward(focus.places, focus.index(), direction));
        return SCREEN_KEY_STAY;
    }
    if (focus.shown && (key.code == KEYCODE_ENTER || (key.code == KEYCODE_SPACE && !typing))) {
        play_effect(CLICK);
        const bool pad = key.code == KEYCODE_ENTER && key.scan == SCAN_PAD_A;
        const auto act = pad && screen.pad_action != nullptr ? screen.pad_action : screen.action;
        return act(clicked_action(screen, focus.id)) ? SCREEN_KEY_LEAVE : SCREEN_KEY_STAY;
    }
    const ScreenKeyResult result = act_on_screen_key(screen, letters, key);
    if (result == SCREEN_KEY_IGNORED && has_places && arrow) {
        focus.show(focus_toward(focus.places, focus.index(), direction));
        return SCREEN_KEY_STAY;
    }
    if (result == SCREEN_KEY_STAY && screen.typing != nullptr && screen.typing()) {
        focus.shown = false;
    }
    return result;
}

// Counts the screens run, so that a screen knows when one ran inside it.
uint32_t screens_run = 0;

} // namespace

bool always_typing() {
    return true;
}

void run_screen(const Screen& screen) {
    ++screens_run;
    // Where letters type a name they work no buttons.
    const ScreenLetters letters =
        screen.typing != nullptr
            ? ScreenLetters{}
            : button_letters(places_in_reading_order(screen.buttons), screen.keys);
    // The letters of the screen underneath come back however this one ends (a program ended
    // from inside it unwinds through here).
    struct LettersInForce {
        const ScreenLetters* outer = running_letters;
        explicit LettersInForce(const ScreenLetters& letters) { running_letters = &letters; }
        ~LettersInForce() { running_letters = outer; }
        LettersInForce(const LettersInForce&) = delete;
        LettersInForce& operator=(const LettersInForce&) = delete;
    } letters_in_force(letters);

    ScreenFocus focus{screen};
    focus.refresh();
    if (screen.focus_first && focus.places.count > 0) {
        focus.show(0);
    }

    constexpr int16_t NONE_YET = -2;
    int16_t last_hot = NONE_YET;
    bool ring_drawn = false;
    int16_t last_x = -1;
    int16_t last_y = -1;
    int16_t previous_left = 0;
    // The whole screen, or only what a new highlight changes where the screen can (and no ring
    // comes or goes), then the ring.
    const auto draw = [&](int16_t hot, bool whole) {
        const bool ring_changes = ring_drawn || focus.shown;
        (whole || ring_changes || screen.draw_highlight == nullptr ? screen.draw
                                                                   : screen.draw_highlight)(hot);
        focus.draw_ring();
        ring_drawn = focus.shown;
    };
    // After an action that stays, the screen comes back without the pointer's highlight and the
    // next pass brings the highlight and the pointer back.
    const auto redraw_plain = [&] {
        focus.refresh();
        draw(focus.hot(), true);
        last_hot = NONE_YET;
        last_x = -1;
        last_y = -1;
    };

    draw(focus.hot(), true);
    // A button still held from the click that opened the screen is no press here: one click
    // acts once, however quickly the next screen comes up under the pointer.
    if (mouse_present) {
        int16_t x = 0;
        int16_t y = 0;
        mouse_read(x, y, previous_left);
        previous_left = static_cast<int16_t>(previous_left & 1);
    }
    bool running = true;
    while (running) {
        music_pump();
        if (answer_close_request()) {
            redraw_plain();
        }
        if (mouse_present) {
            int16_t x = 0;
            int16_t y = 0;
            int16_t buttons = 0;
            mouse_read(x, y, buttons);
            focus.pointer_at(x, y);
            const int16_t pointed = screen.hit != nullptr ? screen.hit(x, y)
                                                          : hit_button(screen.buttons.items,
                                                                       screen.buttons.count, x, y);
            const int16_t hot = focus.shown ? focus.id : pointed;
            if (hot != last_hot || ring_drawn != focus.shown) {
                draw(hot, false);
                cursor_show(x, y);
                last_hot = hot;
                last_x = x;
                last_y = y;
            } else if (x != last_x || y != last_y) {
                cursor_move(x, y);
                last_x = x;
                last_y = y;
            }
            const int16_t left = static_cast<int16_t>(buttons & 1);
            if (left && !previous_left) {
                // A click is the pointer's: it acts where the pointer is, and the ring goes.
                focus.shown = false;
                if (pointed >= 0) {
                    play_effect(CLICK);
                    if (screen.action(clicked_action(screen, pointed))) {
                        running = false;
                    } else {
                        redraw_plain();
                    }
                } else if (screen.press_outside != nullptr) {
                    screen.press_outside();
                    redraw_plain();
                }
                report_unsaved_changes();
            }
            previous_left = left;
            const int16_t steps = mouse_wheel_turned();
            if (running && steps != 0 && screen.wheel != nullptr && screen.wheel(steps)) {
                redraw_plain();
            }
        }
        // A click that left the screen leaves a waiting key to the screen that comes next:
        // the form must not start a second voyage on an Enter typed as the game ended.
        if (running && key_waiting()) {
            const uint32_t screens_before = screens_run;
            const ScreenKeyResult result = act_on_key(screen, letters, focus, read_screen_key());
            // A screen the key opened may have been left by a click: the button still held is
            // no press here.
            if (screens_run != screens_before) {
                previous_left = 1;
            }
            if (result == SCREEN_KEY_LEAVE) {
                running = false;
            } else if (result == SCREEN_KEY_STAY) {
                redraw_plain();
            }
            report_unsaved_changes();
        }
    }
    cursor_hide();
}
