#include "name_grid.h"

#include <cstring>

#include "name_typing.h"
#include "toolkit.h"

namespace {

constexpr int16_t PANEL_X = 16;
constexpr int16_t PANEL_Y = 24;
constexpr int16_t PANEL_WIDTH = 288;
constexpr int16_t PANEL_HEIGHT = 152;
constexpr int16_t NAME_BOX_X = 88;
// Cells 20 x 14, 26 pixels apart across and 20 down: the focus ring round one keeps off the
// next.
constexpr int16_t CELL_WIDTH = 20;
constexpr int16_t CELL_HEIGHT = 14;
constexpr int16_t column_x(int16_t column) {
    return static_cast<int16_t>(33 + 26 * column);
}
constexpr int16_t row_y(int16_t row) {
    return static_cast<int16_t>(68 + 20 * row);
}
constexpr int16_t cells_wide(int16_t cells) {
    return static_cast<int16_t>(CELL_WIDTH + 26 * (cells - 1));
}

// Each cell answers the key it stands for: its character, Backspace for DEL, Enter for OK.
constexpr Button GRID_CELLS[] = {
    {'A', column_x(0), row_y(0), CELL_WIDTH, CELL_HEIGHT, "A"},
    {'B', column_x(1), row_y(0), CELL_WIDTH, CELL_HEIGHT, "B"},
    {'C', column_x(2), row_y(0), CELL_WIDTH, CELL_HEIGHT, "C"},
    {'D', column_x(3), row_y(0), CELL_WIDTH, CELL_HEIGHT, "D"},
    {'E', column_x(4), row_y(0), CELL_WIDTH, CELL_HEIGHT, "E"},
    {'F', column_x(5), row_y(0), CELL_WIDTH, CELL_HEIGHT, "F"},
    {'G', column_x(6), row_y(0), CELL_WIDTH, CELL_HEIGHT, "G"},
    {'H', column_x(7), row_y(0), CELL_WIDTH, CELL_HEIGHT, "H"},
    {'I', column_x(8), row_y(0), CELL_WIDTH, CELL_HEIGHT, "I"},
    {'J', column_x(9), row_y(0), CELL_WIDTH, CELL_HEIGHT, "J"},
    {'K', column_x(0), row_y(1), CELL_WIDTH, CELL_HEIGHT, "K"},
    {'L', column_x(1), row_y(1), CELL_WIDTH, CELL_HEIGHT, "L"},
    {'M', column_x(2), row_y(1), CELL_WIDTH, CELL_HEIGHT, "M"},
    {'N', column_x(3), row_y(1), CELL_WIDTH, CELL_HEIGHT, "N"},
    {'O', column_x(4), row_y(1), CELL_WIDTH, CELL_HEIGHT, "O"},
    {'P', column_x(5), row_y(1), CELL_WIDTH, CELL_HEIGHT, "P"},
    {'Q', column_x(6), row_y(1), CELL_WIDTH, CELL_HEIGHT, "Q"},
    {'R', column_x(7), row_y(1), CELL_WIDTH, CELL_HEIGHT, "R"},
    {'S', column_x(8), row_y(1), CELL_WIDTH, CELL_HEIGHT, "S"},
    {'T', column_x(9), row_y(1), CELL_WIDTH, CELL_HEIGHT, "T"},
    {'U', column_x(0), row_y(2), CELL_WIDTH, CELL_HEIGHT, "U"},
    {'V', column_x(1), row_y(2), CELL_WIDTH, CELL_HEIGHT, "V"},
    {'W', column_x(2), row_y(2), CELL_WIDTH, CELL_HEIGHT, "W"},
    {'X', column_x(3), row_y(2), CELL_WIDTH, CELL_HEIGHT, "X"},
    {'Y', column_x(4), row_y(2), CELL_WIDTH, CELL_HEIGHT, "Y"},
    {'Z', column_x(5), row_y(2), CELL_WIDTH, CELL_HEIGHT, "Z"},
    {'.', column_x(6), row_y(2), CELL_WIDTH, CELL_HEIGHT, "."},
    {'-', column_x(7), row_y(2), CELL_WIDTH, CELL_HEIGHT, "-"},
    {'0', column_x(0), row_y(3), CELL_WIDTH, CELL_HEIGHT, "0"},
    {'1', column_x(1), row_y(3), CELL_WIDTH, CELL_HEIGHT, "1"},
    {'2', column_x(2), row_y(3), CELL_WIDTH, CELL_HEIGHT, "2"},
    {'3', column_x(3), row_y(3), CELL_WIDTH, CELL_HEIGHT, "3"},
    {'4', column_x(4), row_y(3), CELL_WIDTH, CELL_HEIGHT, "4"},
    {'5', column_x(5), row_y(3), CELL_WIDTH, CELL_HEIGHT, "5"},
    {'6', column_x(6), row_y(3), CELL_WIDTH, CELL_HEIGHT, "6"},
    {'7', column_x(7), row_y(3), CELL_WIDTH, CELL_HEIGHT, "7"},
    {'8', column_x(8), row_y(3), CELL_WIDTH, CELL_HEIGHT, "8"},
    {'9', column_x(9), row_y(3), CELL_WIDTH, CELL_HEIGHT, "9"},
    {KEYCODE_SPACE, column_x(0), row_y(4), cells_wide(3), CELL_HEIGHT, "SPACE"},
    {KEYCODE_BACKSPACE, column_x(4), row_y(4), cells_wide(2), CELL_HEIGHT, "DEL"},
    {KEYCODE_ENTER, column_x(8), row_y(4), cells_wide(2), CELL_HEIGHT, "OK"},
};

char* edited = nullptr;
void (*draw_edited_under)() = nullptr;
char name_before[NAME_MAX_CHARS + 1];

void draw_name_grid(int16_t hot) {
    draw_edited_under();
    ui_panel(PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
    ui_text_centred_shadow(PANEL_X, PANEL_X + PANEL_WIDTH, 32, "CAPTAIN NAME", UI_BRIGHT,
                           UI_SHADOW);
    ui_fill_rect(NAME_BOX_X, 44, 144, 16, UI_SHADOW);
    ui_frame(NAME_BOX_X, 44, 144, 16, UI_GOLD);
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
        std::strcpy(edited, name_before);
        return 1;
    case KEYCODE_BACKSPACE:
        erase_name_char(edited);
        return 0;
    default:
        type_name_char(edited, static_cast<uint8_t>(code));
        return 0;
    }
}

// Esc leaves with the click a key that leaves plays; typed characters only redraw.
ScreenKeyResult name_grid_key(ScreenKey key) {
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
    std::strcpy(name_before, name);
    run_screen(Screen{.draw = draw_name_grid,
                      .buttons = GRID_CELLS,
                      .action = grid_key,
                      .key = name_grid_key,
                      .typing = always_typing,
                      .focus_first = true});
}
