/*
 * Runs the new-voyage form on the open-book picture: a typed captain's name and three rows of
 * choices for port, purse and difficulty. The choices live in new_voyage_form, while view values
 * hold what the form itself needs: the focused row, whether typing is on and whether the name was
 * touched. Keys are handled in new_voyage_form_key, which passes changes of a row and the start on
 * to new_voyage_form_action, the function the buttons use. Starting a voyage runs the port screen
 * from inside that action, so the form closes only after the port screen has returned.
 */
#include <cctype>
#include <cstring>
#include <iterator>

#include "display.h"

#include "front_end.h"
#include "name_typing.h"
#include "new_voyage.h"
#include "port.h"
#include "save.h"
#include "toolkit.h"
#include "world.h"

// 1 while typing goes into the name, which also turns the name gold and shows its cursor.
ViewValue form_name_entry{form_resets};
// Index into FORM_ROWS of the row that Left and Right change.
ViewValue form_focused_row{form_resets};

namespace {

// 1 once the name has been typed into or rubbed out since the form was reset.
ViewValue form_name_edited{form_resets};

// The ids run without gaps in the order of FORM_BUTTONS, because form_button uses them as an
// index. The arrows must also stay together, since draw_form_button knows them by their range.
enum : int16_t {
    FORM_NAME = 101,
    FORM_PORT_PREV = 102,
    FORM_PORT_NEXT = 103,
    FORM_PURSE_PREV = 104,
    FORM_PURSE_NEXT = 105,
    FORM_DIFFICULTY_PREV = 106,
    FORM_DIFFICULTY_NEXT = 107,
    FORM_START = 108,
    FORM_BACK = 109,
};

// Each row's label stands above its arrows, which reach under it: the rows are 27 pixels apart
// so that a label fits between one row's arrows and the next.
constexpr Button FORM_BUTTONS[] = {
    {FORM_NAME, 66, 66, 150, 14, ""},
    {FORM_PORT_PREV, 60, 89, 26, 18, "<"},
    {FORM_PORT_NEXT, 194, 89, 26, 18, ">"},
    {FORM_PURSE_PREV, 60, 116, 26, 18, "<"},
    {FORM_PURSE_NEXT, 194, 116, 26, 18, ">"},
    {FORM_DIFFICULTY_PREV, 60, 143, 26, 18, "<"},
    {FORM_DIFFICULTY_NEXT, 194, 143, 26, 18, ">"},
    {FORM_START, 64, 164, 104, 12, "START VOYAGE"},
    {FORM_BACK, 178, 164, 48, 12, "BACK"},
};

constexpr HelpLine FORM_HELP[] = {
    {"A-Z, 0-9", "TYPE THE CAPTAIN'S NAME"}, {"BACKSPACE", "RUB OUT A LETTER"},
    {"TAB", "NAME TYPING ON / OFF"},         {"UP, DOWN", "CHOOSE A ROW (THE ARROW)"},
    {"LEFT, RIGHT", "CHANGE THAT ROW"},      {"< >", "PREVIOUS / NEXT CHOICE"},
    {"ENTER", "NAME DONE / START VOYAGE"},   {"ESC", "BACK TO THE MAIN MENU"},
    {"PURSE", "DUCATS YOU START WITH"},      {"DIFFICULTY", "PRICES, WAGES AND STORMS"},
};

// Ties a row's label and field to the ids of its two arrows, so that drawing and the Left and
// Right keys work from the same table.
struct FormRow {
    const char* label;
    int16_t label_y;
    int16_t field_y;
    int16_t prev_id;
    int16_t next_id;
};

constexpr FormRow FORM_ROWS[] = {
    {"STARTING PORT", 81, 91, FORM_PORT_PREV, FORM_PORT_NEXT},
    {"STARTING PURSE", 108, 118, FORM_PURSE_PREV, FORM_PURSE_NEXT},
    {"DIFFICULTY", 135, 145, FORM_DIFFICULTY_PREV, FORM_DIFFICULTY_NEXT},
};
constexpr int16_t FORM_ROW_COUNT = static_cast<int16_t>(std::size(FORM_ROWS));
constexpr int16_t FIELD_X = 90;
constexpr int16_t FIELD_WIDTH = 92;

// Direct lookup by id: FORM_START, 108, gives index 108 - 101 = 7. The id must be one of the
// form's own.
const Button& form_button(int16_t id) {
    return FORM_BUTTONS[id - FORM_NAME];
}

// The row numbers follow the order of FORM_ROWS, so a change of order there needs the same change
// here.
const char* row_value(int16_t row) {
    const NewVoyageForm& f = new_voyage_form;
    switch (row) {
    case 0:
        return port_name(f.port);
    case 1:
        return purse_info(f.purse).label;
    default:
        return difficulty_name(f.difficulty);
    }
}

// The form's own button style: ink, turning gold when highlighted. A highlighted arrow is
// filled with ink, on which its gold reads (gold on the tan of the other buttons would not).
void draw_form_button(const Button& b, bool highlighted) {
    const uint8_t k = highlighted ? UI_GOLD : UI_INK;
    // Arrows get a frame; the other buttons are a label with a line under it.
    const bool arrow = b.id >= FORM_PORT_PREV && b.id <= FORM_DIFFICULTY_NEXT;
    if (arrow) {
        if (highlighted) {
            // The fill has to come before the frame and the label, which it would otherwise cover.
            ui_fill_rect(b.x, b.y, b.width, b.height, UI_INK);
        }
        ui_frame(b.x, b.y, b.width, b.height, k);
    }
    ui_text(button_label_x(b, b.label), button_label_y(b), b.label, k);
    if (!arrow) {
        ui_hline(static_cast<int16_t>(b.x + 4), static_cast<int16_t>(b.y + b.height - 1),
                 static_cast<int16_t>(b.width - 8), k);
    }
}

// A small ink triangle pointing at the label of the row the Left and Right keys change.
void draw_focus_marker(int16_t label_y) {
    constexpr int16_t MARKER_X = 56;
    for (int16_t column = 0; column < 4; ++column) {
        ui_vline(static_cast<int16_t>(MARKER_X + column), static_cast<int16_t>(label_y + column),
                 static_cast<int16_t>(7 - 2 * column), UI_INK);
    }
}

void draw_new_voyage_form(int16_t hot) {
    const NewVoyageForm& f = new_voyage_form;
    ui_show_picture("BOOK.RAW", "BOOK.PAL", apply_book_colours);
    ui_text_centred(48, 218, 42, "NEW VOYAGE", UI_INK);

    // Gold both when the name is highlighted and while it is being typed.
    const uint8_t name_colour = hot == FORM_NAME || form_name_entry ? UI_GOLD : UI_INK;
    ui_text(66, 56, "CAPTAIN NAME", UI_INK);
    char shown[NAME_MAX_CHARS + 2];
    name_with_cursor(shown, f.name, form_name_entry != 0);
    ui_text(72, 68, shown, name_colour);
    ui_hline(72, 78, 128, name_colour);

    for (int16_t row = 0; row < FORM_ROW_COUNT; ++row) {
        const FormRow& r = FORM_ROWS[row];
        ui_text(66, r.label_y, r.label, UI_INK);
        if (row == form_focused_row) {
            draw_focus_marker(r.label_y);
        }
        draw_form_button(form_button(r.prev_id), hot == r.prev_id);
        draw_form_button(form_button(r.next_id), hot == r.next_id);
        const char* value = row_value(row);
        // Centres the value in its field: a text 40 pixels wide starts at 90 + (92 - 40) / 2 =
        // 116.
        ui_text(static_cast<int16_t>(FIELD_X + (FIELD_WIDTH - ui_text_width(value)) / 2),
                static_cast<int16_t>(r.field_y + 3), value, UI_INK);
        ui_hline(FIELD_X, static_cast<int16_t>(r.field_y + 13), FIELD_WIDTH, UI_INK);
    }

    draw_form_button(form_button(FORM_START), hot == FORM_START);
    draw_form_button(form_button(FORM_BACK), hot == FORM_BACK);
}

// Steps a choice through 0..last, wrapping at both ends.
int16_t step(int16_t value, int16_t delta, int16_t last) {
    value = static_cast<int16_t>(value + delta);
    if (value < 0) {
        return last;
    }
    return value > last ? 0 : value;
}

// Answers 1 when the form closes. Choosing the name turns typing on; any other id turns it off
// first, so a click on an arrow or START also ends the typing.
int16_t new_voyage_form_action(int16_t id) {
    NewVoyageForm& f = new_voyage_form;
    if (id == FORM_NAME) {
        form_name_entry = 1;
        return 0;
    }
    form_name_entry = 0;
    switch (id) {
    case FORM_PORT_PREV:
    case FORM_PORT_NEXT:
        // The last index is one less than the count, so the port stays a valid index.
        f.port = step(f.port, id == FORM_PORT_PREV ? -1 : 1, PORT_COUNT - 1);
        return 0;
    case FORM_PURSE_PREV:
    case FORM_PURSE_NEXT:
        f.purse = step(f.purse, id == FORM_PURSE_PREV ? -1 : 1, PURSE_COUNT - 1);
        return 0;
    case FORM_DIFFICULTY_PREV:
    case FORM_DIFFICULTY_NEXT:
        f.difficulty =
            step(f.difficulty, id == FORM_DIFFICULTY_PREV ? -1 : 1, DIFFICULTY_COUNT - 1);
        return 0;
    case FORM_START:
        // The order matters: the voyage is set up from the form, then the mark of unsaved changes
        // is dropped, and only then does play begin in the port screen.
        new_voyage();
        forget_unsaved_changes(); // a voyage only just begun has nothing to lose
        run_port_screen();
        return 1;
    case FORM_BACK:
        return 1;
    default:
        return 0;
    }
}

// Runs on a press outside the buttons, so that clicking elsewhere ends the typing and keeps the
// name.
void name_entry_off() {
    form_name_entry = 0;
}

// Letters, digits and spaces go to the name even when name entry is off, and turn it on.
bool starts_name(uint8_t code) {
    return std::isalnum(code) || code == ' ';
}

// The first character taken into the untouched default name replaces it.
void type_form_name(uint8_t code) {
    char* name = new_voyage_form.name;
    if (!form_name_edited) {
        // The character is tried on an empty buffer first. If it is refused, as "!" is, the
        // default name stays and still counts as untouched; if "m" is typed, the whole default
        // gives way to "M".
        char typed[NAME_MAX_CHARS + 1] = "";
        type_name_char(typed, code);
        if (typed[0] == '\0') {
            return;
        }
        std::strcpy(name, typed);
        form_name_edited = 1;
        return;
    }
    type_name_char(name, code);
}

ScreenKeyResult new_voyage_form_key(ScreenKey key) {
    NewVoyageForm& f = new_voyage_form;
    const FormRow& focused = FORM_ROWS[form_focused_row];
    // Character 0 marks a key known by its scan code, such as an arrow.
    if (key.code == 0) {
        switch (key.scan) {
        case SCAN_LEFT:
        case SCAN_RIGHT:
            play_effect(CLICK);
            // Goes through the same action as a click on the row's arrow, so it also ends the
            // typing of the name.
            new_voyage_form_action(key.scan == SCAN_LEFT ? focused.prev_id : focused.next_id);
            return SCREEN_KEY_STAY;
        case SCAN_UP:
        case SCAN_DOWN:
            // Moves the marker only: no sound is played, and typing stays on if it was.
            form_focused_row =
                step(form_focused_row, key.scan == SCAN_UP ? -1 : 1, FORM_ROW_COUNT - 1);
            return SCREEN_KEY_STAY;
        default:
            return SCREEN_KEY_IGNORED;
        }
    }
    switch (key.code) {
    case KEYCODE_BACKSPACE:
        // Rubbing out counts as an edit, so the next character is added to what remains of the
        // default name instead of replacing it. With typing off, the key changes nothing.
        if (form_name_entry) {
            erase_name_char(f.name);
            form_name_edited = 1;
        }
        return SCREEN_KEY_STAY;
    case KEYCODE_TAB:
        form_name_entry = form_name_entry ? 0 : 1;
        return SCREEN_KEY_STAY;
    case KEYCODE_ENTER:
        play_effect(CLICK);
        // The first Enter only ends the typing; a second one starts the voyage. This keeps a
        // player who confirms the name from setting sail before choosing the rest.
        if (form_name_entry) {
            form_name_entry = 0;
            return SCREEN_KEY_STAY;
        }
        // Returns after the port screen has ended, so the form is left as well.
        new_voyage_form_action(FORM_START);
        return SCREEN_KEY_LEAVE;
    case KEYCODE_ESC:
        play_effect(CLICK);
        return SCREEN_KEY_LEAVE;
    default:
        // Turning typing on comes before the test below, so the character that turns it on is also
        // the first one taken into the name.
        if (starts_name(key.code)) {
            form_name_entry = 1;
        }
        if (form_name_entry) {
            type_form_name(key.code);
        }
        return SCREEN_KEY_STAY;
    }
}

} // namespace

void run_new_voyage_form() {
    run_screen(Screen{.draw = draw_new_voyage_form,
                      .buttons = FORM_BUTTONS,
                      .help = {"NEW VOYAGE", FORM_HELP},
                      .action = new_voyage_form_action,
                      .key = new_voyage_form_key,
                      .press_outside = name_entry_off});
}
