/*
 * Lets the player pick a captain's name from a grid of cells or type it, changing the caller's
 * buffer in place. Each cell's button id is the key code it stands for, so chosen cells and typed
 * keys meet in grid_key, which edits the name or closes the grid. run_name_grid first stores the
 * buffer, the background function and a copy of the name in file-level variables, because the
 * functions run_screen calls have no parameters for them. The copy is what Esc puts back.
 */
#include "name_grid.h"

#include <cstring>

#include "name_typing.h"
#include "toolkit.h"

namespace {

constexpr int16_t GRID_X = 16;
constexpr int16_t GRID_Y = 24;
constexpr int16_t GRID_WIDTH = 288;
constexpr int16_t GRID_HEIGHT = 152;
// Centres the box, 144 wide, in the panel: 88 + 72 = 160, and 16 + 288 / 2 = 160.
constexpr int16_t NAME_BOX_X = 88;
// Cells 20 x 14, 26 pixels apart across and 20 down: the focus ring round one keeps off the
// next.
constexpr int16_t CELL_WIDTH = 20;
constexpr int16_t CELL_HEIGHT = 14;
// Left edge of a column, 0..9. Column 9 starts at 33 + 234 = 267 and ends at 287, inside the
// panel's right edge at 304.
constexpr int16_t cell_x(int16_t column) {
    return static_cast<int16_t>(33 + 26 * column);
}
// Top edge of a row, 0..4. Row 4 starts at 68 + 80 = 148 and ends at 162, above the panel's foot
// at 176.
constexpr int16_t cell_y(int16_t row) {
    return static_cast<int16_t>(68 + 20 * row);
}
// Width of a cell that spans several columns, gaps included but not the one after it: three cells
// make 20 + 52 = 72, so SPACE runs from 33 to 105 and ends where column 2 does.
constexpr int16_t cells_wide(int16_t cells) {
    return static_cast<int16_t>(CELL_WIDTH + 26 * (cells - 1));
}

// Each cell answers the key it stands for: its character, Backspace for DEL, Enter for OK.
constexpr Button GRID_CELLS[] = {
    {'A', cell_x(0), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "A"},
    {'B', cell_x(1), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "B"},
    {'C', cell_x(2), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "C"},
    {'D', cell_x(3), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "D"},
    {'E', cell_x(4), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "E"},
    {'F', cell_x(5), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "F"},
    {'G', cell_x(6), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "G"},
    {'H', cell_x(7), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "H"},
    {'I', cell_x(8), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "I"},
    {'J', cell_x(9), cell_y(0), CELL_WIDTH, CELL_HEIGHT, "J"},
    {'K', cell_x(0), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "K"},
    {'L', cell_x(1), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "L"},
    {'M', cell_x(2), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "M"},
    {'N', cell_x(3), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "N"},
    {'O', cell_x(4), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "O"},
    {'P', cell_x(5), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "P"},
    {'Q', cell_x(6), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "Q"},
    {'R', cell_x(7), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "R"},
    {'S', cell_x(8), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "S"},
    {'T', cell_x(9), cell_y(1), CELL_WIDTH, CELL_HEIGHT, "T"},
    {'U', cell_x(0), cell_y(2), CELL_WIDTH, CELL_HEIGHT, "U"},
    {'V', cell_x(1), cell_y(2), CELL_WIDTH, CELL_HEIGHT, "V"},
    {'W', cell_x(2), cell_y(2), CELL_WIDTH, CELL_HEIGHT, "W"},
    {'X', cell_x(3), cell_y(2), CELL_WIDTH, CELL_HEIGHT, "X"},
    {'Y', cell_x(4), cell_y(2), CELL_WIDTH, CELL_HEIGHT, "Y"},
    {'Z', cell_x(5), cell_y(2), CELL_WIDTH, CELL_HEIGHT, "Z"},
    {'.', cell_x(6), cell_y(2), CELL_WIDTH, CELL_HEIGHT, "."},
    {'-', cell_x(7), cell_y(2), CELL_WIDTH, CELL_HEIGHT, "-"},
    {'0', cell_x(0), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "0"},
    {'1', cell_x(1), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "1"},
    {'2', cell_x(2), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "2"},
    {'3', cell_x(3), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "3"},
    {'4', cell_x(4), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "4"},
    {'5', cell_x(5), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "5"},
    {'6', cell_x(6), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "6"},
    {'7', cell_x(7), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "7"},
    {'8', cell_x(8), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "8"},
    {'9', cell_x(9), cell_y(3), CELL_WIDTH, CELL_HEIGHT, "9"},
    {KEYCODE_SPACE, cell_x(0), cell_y(4), cells_wide(3), CELL_HEIGHT, "SPACE"},
    {KEYCODE_BACKSPACE, cell_x(4), cell_y(4), cells_wide(2), CELL_HEIGHT, "DEL"},
    {KEYCODE_ENTER, cell_x(8), cell_y(4), cells_wide(2), CELL_HEIGHT, "OK"},
};

constexpr HelpLine GRID_HELP[] = {
    {"A-Z, 0-9", "TYPE THE NAME"}, {"BACKSPACE", "RUB OUT A LETTER"},
    {"DEL", "RUB OUT A LETTER"},   {"ENTER, OK", "KEEP THE NAME"},
    {"ESC", "GIVE THE NAME BACK"}, {"PAD A", "THE RINGED LETTER"},
};

// The caller's buffer, not a copy, so each change is in the caller's name at once. It must stay
// valid until run_name_grid returns.
char* edited = nullptr;
void (*draw_edited_under)() = nullptr;
// The name as it was when the grid opened, with room for NAME_MAX_CHARS characters and the
// terminator.
char name_before[NAME_MAX_CHARS + 1];

void draw_name_grid(int16_t hot) {
    // The caller's screen is painted first on each draw, and the panel then goes over it.
    draw_edited_under();
    ui_panel(GRID_X, GRID_Y, GRID_WIDTH, GRID_HEIGHT);
    ui_text_centred_shadow(GRID_X, GRID_X + GRID_WIDTH, 32, "CAPTAIN NAME", UI_BRIGHT, UI_SHADOW);
    ui_fill_rect(NAME_BOX_X, 44, 144, 16, UI_SHADOW);
    ui_frame(NAME_BOX_X, 44, 144, 16, UI_GOLD);
    // One byte more than a full name needs with its terminator, as name_with_cursor asks.
    char shown[NAME_MAX_CHARS + 2];
    name_with_cursor(shown, edited, true);
    ui_panel_text(NAME_BOX_X + 4, 48, shown, UI_BRIGHT);
    for (const Button& b : GRID_CELLS) {
        draw_button(b, b.id == hot);
    }
}

// A cell chosen or a key typed: answers 1 when the grid closes.
int16_t grid_key(int16_t code) {
    switch (code) {
    case KEYCODE_ENTER:
        return 1;
    case KEYCODE_ESC:
        // Undoes all edits since the grid opened. No cell carries Esc, so this is reached from the
        // keyboard.
        std::strcpy(edited, name_before);
        return 1;
    case KEYCODE_BACKSPACE:
        erase_name_char(edited);
        return 0;
    default:
        // Codes that a name may not hold are dropped by type_name_char, so other control keys do
        // no harm to the name and leave the grid open.
        type_name_char(edited, static_cast<uint8_t>(code));
        return 0;
    }
}

// Esc leaves with the click a key that leaves plays; typed characters only redraw.
ScreenKeyResult name_grid_key(ScreenKey key) {
    // Keys without a character, such as the arrows, are not for the name and are answered as
    // ignored.
    if (key.code == 0) {
        return SCREEN_KEY_IGNORED;
    }
    if (key.code == KEYCODE_ESC || key.code == KEYCODE_ENTER) {
        play_effect(CLICK);
    }
    return grid_key(key.code) ? SCREEN_KEY_LEAVE : SCREEN_KEY_STAY;
}

} // namespace

void run_name_grid(char* name, void (*draw_under)()) {
    edited = name;
    draw_edited_under = draw_under;
    // Has to be copied before run_screen starts, as the first key may already change the name. The
    // name must fit in NAME_MAX_CHARS characters, since strcpy does not check the length.
    std::strcpy(name_before, name);
    run_screen(Screen{.draw = draw_name_grid,
                      .buttons = GRID_CELLS,
                      .help = {"LETTER GRID", GRID_HELP},
                      .action = grid_key,
                      .key = name_grid_key,
                      .typing = always_typing,
                      .focus_first = true});
}
