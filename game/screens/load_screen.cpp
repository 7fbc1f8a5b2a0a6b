/*
 * Lists the saved captains, with a recovered voyage ahead of them, and loads or deletes the one
 * picked or loads the captain whose name is typed. run_load_screen resets the shared typed_name,
 * saves, top and chosen; run_screen then drives the hit, action, key and wheel functions, which
 * work on that state for draw_load_screen to show. Buttons stand for visible rows, so a save's
 * index is top plus the row, while chosen is an index into saves itself. A successful load runs
 * the port screen from inside this one, and the answer 1 then closes the list.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "files.h"
#include "front_end.h"
#include "name_typing.h"
#include "port.h"
#include "recovery.h"
#include "save.h"
#include "save_list.h"
#include "toolkit.h"
#include "world.h"

namespace {

// Every saved captain, newest first, five rows at a time under the name box: each row the
// captain, the purse, the port and the date, with a small button that deletes the save.
constexpr int16_t LIST_ROWS = 5;
// The five rows cover y 58 to 168 (58 + 5 * 22), which leaves the footer line at 176 free; more or
// higher rows would run into it.
constexpr int16_t LIST_X = 14;
constexpr int16_t LIST_TOP = 58;
constexpr int16_t LIST_WIDTH = 256;
constexpr int16_t LIST_ROW_HEIGHT = 22;
constexpr int16_t LIST_TEXT_X = 20;
constexpr int16_t LIST_TEXT_END = 266;
constexpr int16_t DELETE_X = 276;

// Row r has the ids FIRST_ROW_ID + r and FIRST_DELETE_ID + r, so rows use 1 to 5, DEL 11 to 15 and
// scrolling 21 and 22. The range tests below depend on these groups staying in rising order
// without overlap.
enum : int16_t { FIRST_ROW_ID = 1, FIRST_DELETE_ID = 11, LOAD_SCROLL_UP = 21, LOAD_SCROLL_DOWN };

constexpr int16_t row_top(int16_t row) {
    return static_cast<int16_t>(LIST_TOP + row * LIST_ROW_HEIGHT);
}

// The row entries have no label and serve as click areas; draw_saved_captain paints the rows.
constexpr Button LOAD_BUTTONS[] = {
    {FIRST_ROW_ID, LIST_X, row_top(0), LIST_WIDTH, LIST_ROW_HEIGHT, nullptr},
    {FIRST_ROW_ID + 1, LIST_X, row_top(1), LIST_WIDTH, LIST_ROW_HEIGHT, nullptr},
    {FIRST_ROW_ID + 2, LIST_X, row_top(2), LIST_WIDTH, LIST_ROW_HEIGHT, nullptr},
    {FIRST_ROW_ID + 3, LIST_X, row_top(3), LIST_WIDTH, LIST_ROW_HEIGHT, nullptr},
    {FIRST_ROW_ID + 4, LIST_X, row_top(4), LIST_WIDTH, LIST_ROW_HEIGHT, nullptr},
    {FIRST_DELETE_ID, DELETE_X, row_top(0) + 4, 30, 14, "DEL"},
    {FIRST_DELETE_ID + 1, DELETE_X, row_top(1) + 4, 30, 14, "DEL"},
    {FIRST_DELETE_ID + 2, DELETE_X, row_top(2) + 4, 30, 14, "DEL"},
    {FIRST_DELETE_ID + 3, DELETE_X, row_top(3) + 4, 30, 14, "DEL"},
    {FIRST_DELETE_ID + 4, DELETE_X, row_top(4) + 4, 30, 14, "DEL"},
    {LOAD_SCROLL_UP, 200, 39, 44, 14, "UP"},
    {LOAD_SCROLL_DOWN, 250, 39, 54, 14, "DOWN"},
};

constexpr HelpLine LOAD_HELP[] = {
    {"A-Z, 0-9", "TYPE THE CAPTAIN'S NAME"}, {"BACKSPACE", "RUB OUT A LETTER"},
    {"UP, DOWN", "CHOOSE A SAVED CAPTAIN"},  {"PGUP, PGDN", "A WHOLE PAGE OF SAVES"},
    {"ENTER", "LOAD THE CAPTAIN"},           {"CLICK", "LOAD THE CAPTAIN CLICKED"},
    {"DEL", "DELETE THE CHOSEN SAVE"},       {"WHEEL", "SCROLL THE SAVES"},
    {"ESC", "BACK TO THE MAIN MENU"},
};

// Empty each time the screen opens.
char typed_name[NAME_MAX_CHARS + 1];
// The recovered voyage first when there is one, then the saves.
std::vector<SavedCaptain> saves;
// The first save shown.
int16_t top = 0;
// The save chosen with the arrow keys; -1 while the name box has the keyboard.
int16_t chosen = -1;

int16_t save_count() {
    return static_cast<int16_t>(saves.size());
}

bool scrolls() {
    return save_count() > LIST_ROWS;
}

// The first row of the last page.
int16_t last_top() {
    // With 12 saves the last page starts at 7 and shows 7 to 11; with 3 the difference is -2 and
    // becomes 0.
    return std::max(int16_t{0}, static_cast<int16_t>(save_count() - LIST_ROWS));
}

// The list's first row moved so that the chosen save shows, and never past the last page.
void keep_in_view() {
    // Moves the list just far enough: with top 0, choosing save 7 gives top 3 and rows 3 to 7.
    // Without a choice the clamp alone applies, which matters after a delete has shortened the
    // list.
    if (chosen >= 0) {
        top = std::min(top, chosen);
        top = std::max(top, static_cast<int16_t>(chosen - LIST_ROWS + 1));
    }
    top = std::clamp(top, int16_t{0}, last_top());
}

// A readable save by its captain, a damaged one (or one without a name) by its file.
const char* save_title(const SavedCaptain& save) {
    return save.state == SaveFileState::READABLE && save.summary.captain_name[0] != '\0'
               ? save.summary.captain_name
               : save.file_name;
}

void draw_saved_captain(int16_t row, bool highlighted) {
    const SavedCaptain& save = saves[static_cast<size_t>(top + row)];
    const int16_t y = row_top(row);
    if (highlighted) {
        ui_fill_rect(LIST_X, y, LIST_WIDTH, LIST_ROW_HEIGHT, UI_HOVER);
    }
    const bool readable = save.state == SaveFileState::READABLE;
    ui_panel_text(LIST_TEXT_X, static_cast<int16_t>(y + 3), save_title(save),
                  highlighted ? UI_BRIGHT : UI_TEXT);
    char text[48];
    if (readable) {
        std::snprintf(text, sizeof text, "%d DUCATS", save.summary.ducats);
        ui_panel_text(static_cast<int16_t>(LIST_TEXT_END - ui_text_width(text)),
                      static_cast<int16_t>(y + 3), text, highlighted ? UI_BRIGHT : UI_TEXT);
    }
    // The recovered voyage is tested first, so it keeps its label even when its file isn't
    // readable.
    if (save.recovered) {
        ui_panel_text(LIST_TEXT_X, static_cast<int16_t>(y + 12), "RECOVERED VOYAGE", UI_BRIGHT);
    } else if (!readable) {
        ui_panel_text(LIST_TEXT_X, static_cast<int16_t>(y + 12), "DAMAGED", UI_BRIGHT);
    } else {
        const SaveSummary& s = save.summary;
        ui_panel_textf(LIST_TEXT_X, static_cast<int16_t>(y + 12), UI_GOLD, "%s  %02d.%02d.%d",
                       port_name(s.port), s.day, s.month, s.year);
    }
}

void draw_load_screen(int16_t hot) {
    draw_menu_backdrop();
    ui_panel(8, 6, 304, 188);
    ui_text_centred_shadow(8, 312, 14, "LOAD GAME", UI_BRIGHT, UI_SHADOW);
    ui_panel_text(18, 28, "ENTER CAPTAIN NAME:", UI_TEXT);
    ui_fill_rect(18, 38, 148, 16, UI_SHADOW);
    ui_frame(18, 38, 148, 16, UI_GOLD);
    // One place more than typed_name, for the cursor, which shows while the name box has the
    // keyboard.
    char shown[NAME_MAX_CHARS + 2];
    name_with_cursor(shown, typed_name, chosen < 0);
    ui_panel_text(24, 42, shown, UI_BRIGHT);
    const int16_t shown_rows = std::min(LIST_ROWS, static_cast<int16_t>(save_count() - top));
    if (scrolls()) {
        char place[24];
        std::snprintf(place, sizeof place, "%d-%d OF %d", top + 1, top + shown_rows, save_count());
        ui_panel_text(static_cast<int16_t>(304 - ui_text_width(place)), 28, place, UI_TEXT);
    }
    if (save_count() == 0) {
        ui_panel_text(LIST_TEXT_X, LIST_TOP + 3, "NO SAVED GAMES", UI_TEXT);
    }
    for (int16_t row = 0; row < shown_rows; ++row) {
        draw_saved_captain(row, top + row == chosen || FIRST_ROW_ID + row == hot);
    }
    for (const Button& b : LOAD_BUTTONS) {
        // Row buttons pass neither test, as their rows are already painted. DEL shows beside rows
        // that hold a save, and UP and DOWN when the list scrolls, matching what hit_load_screen
        // accepts.
        const bool delete_button = b.id >= FIRST_DELETE_ID && b.id < FIRST_DELETE_ID + LIST_ROWS;
        if ((delete_button && b.id - FIRST_DELETE_ID < shown_rows) ||
            (b.id >= LOAD_SCROLL_UP && scrolls())) {
            draw_button(b, b.id == hot);
        }
    }
    ui_panel_text(18, 176, "ENTER LOAD   DEL DELETE   ESC BACK", UI_TEXT);
}

int16_t hit_load_screen(int16_t x, int16_t y) {
    const int16_t id =
        hit_button(LOAD_BUTTONS, static_cast<int16_t>(std::size(LOAD_BUTTONS)), x, y);
    if (id >= LOAD_SCROLL_UP) {
        return scrolls() ? id : int16_t{-1};
    }
    const int16_t row =
        static_cast<int16_t>(id >= FIRST_DELETE_ID ? id - FIRST_DELETE_ID : id - FIRST_ROW_ID);
    // A negative id is turned away before its row is looked at, and a click on a row below the
    // last save becomes -1 too.
    return id >= 0 && top + row < save_count() ? id : int16_t{-1};
}

// Offered once: gone from the disk as soon as the screen is left or a game is played from it.
void drop_recovered_voyage() {
    if (!saves.empty() && saves.front().recovered) {
        drop_recovery();
        saves.erase(saves.begin());
    }
}

// Answers 1 when the game was loaded and played, which leaves the screen.
int16_t load_and_play(const char* shown_name, int16_t loaded) {
    if (!loaded) {
        show_message(MSG_STANDARD, "LOAD FAILED", shown_name);
        return 0;
    }
    show_message(MSG_STANDARD, "GAME LOADED", shown_name);
    // Any successful load drops the recovered voyage, not just loading that voyage. This comes
    // after the message, since shown_name can point into saves and the erase shifts the entries.
    drop_recovered_voyage();
    run_port_screen();
    return 1;
}

int16_t load_typed_captain() {
    if (typed_name[0] == '\0') {
        show_message(MSG_STANDARD, "LOAD GAME", "ENTER CAPTAIN NAME");
        return 0;
    }
    char file_name[SAVE_FILE_NAME_SIZE];
    const int16_t loaded = load_game(typed_name, file_name);
    return load_and_play(file_name, loaded);
}

int16_t load_saved_captain(int16_t index) {
    const SavedCaptain& save = saves[static_cast<size_t>(index)];
    if (save.recovered) {
        return load_and_play("RECOVERED VOYAGE", load_recovery());
    }
    return load_and_play(save.file_name, load_game_file(save.file_name));
}

// Asks first; the list then closes up over the deleted save.
void delete_saved_captain(int16_t index) {
    const SavedCaptain& save = saves[static_cast<size_t>(index)];
    char question[32];
    std::snprintf(question, sizeof question, "%s  Y/N",
                  save.recovered ? "RECOVERED VOYAGE" : save.file_name);
    if (!ask_yes_no(MSG_STANDARD, "DELETE SAVE?", question)) {
        return;
    }
    if (!file_delete(save.file_name)) {
        show_message(MSG_STANDARD, "DELETE FAILED", save.file_name);
        return;
    }
    saves.erase(saves.begin() + index);
    // Deleting the last save moves the choice to the new last one; with the list empty it becomes
    // -1 and the name box takes the keyboard. A choice of -1 stays -1.
    chosen = std::min(chosen, static_cast<int16_t>(save_count() - 1));
    keep_in_view();
}

void scroll_by(int16_t rows) {
    top = std::clamp(static_cast<int16_t>(top + rows), int16_t{0}, last_top());
    // The choice stays on a row that shows.
    if (chosen >= 0) {
        chosen = std::clamp(chosen, top, static_cast<int16_t>(top + LIST_ROWS - 1));
    }
}

int16_t load_screen_action(int16_t id) {
    switch (id) {
    case LOAD_SCROLL_UP:
    case LOAD_SCROLL_DOWN:
        scroll_by(id == LOAD_SCROLL_UP ? -LIST_ROWS : LIST_ROWS);
        return 0;
    default:
        break;
    }
    // The scroll ids have returned by now, which this test needs, since 21 and 22 would pass it.
    // Both calls index saves directly, so the id must belong to a row with a save, as
    // hit_load_screen ensures for clicks.
    if (id >= FIRST_DELETE_ID) {
        delete_saved_captain(static_cast<int16_t>(top + id - FIRST_DELETE_ID));
        return 0;
    }
    return load_saved_captain(static_cast<int16_t>(top + id - FIRST_ROW_ID));
}

bool load_screen_wheel(int16_t steps) {
    const int16_t was = top;
    scroll_by(steps);
    return top != was;
}

// The arrows choose a save (Up from the first goes back to the name box), the page keys move
// the choice a page.
ScreenKeyResult choose_with(uint8_t scan) {
    const int16_t last = static_cast<int16_t>(save_count() - 1);
    switch (scan) {
    case SCAN_UP:
        if (chosen < 0) {
            return SCREEN_KEY_IGNORED;
        }
        --chosen;
        break;
    case SCAN_DOWN:
        // From the name box, -1 + 1 chooses save 0; with no saves last is -1 and the name box
        // keeps the keyboard.
        chosen = std::min(static_cast<int16_t>(chosen + 1), last);
        break;
    case SCAN_PAGE_UP:
    case SCAN_PAGE_DOWN: {
        // std::clamp needs its lower bound no higher than the upper one, and an empty list has
        // last at -1.
        if (last < 0) {
            return SCREEN_KEY_IGNORED;
        }
        // Counts from save 0 when the name box has the keyboard, so among 12 saves PgDn chooses
        // save 5 and PgUp save 0.
        const int16_t from = std::max(chosen, int16_t{0});
        const int16_t page = scan == SCAN_PAGE_UP ? -LIST_ROWS : LIST_ROWS;
        chosen = std::clamp(static_cast<int16_t>(from + page), int16_t{0}, last);
        break;
    }
    case SCAN_DELETE:
        if (chosen < 0) {
            return SCREEN_KEY_IGNORED;
        }
        play_effect(CLICK);
        delete_saved_captain(chosen);
        break;
    default:
        return SCREEN_KEY_IGNORED;
    }
    keep_in_view();
    return SCREEN_KEY_STAY;
}

ScreenKeyResult load_screen_key(ScreenKey key) {
    switch (key.code) {
    // Keys without a character code, such as the arrows, work on the list; typed characters go to
    // the name, which takes the keyboard back.
    case 0:
        return choose_with(key.scan);
    case KEYCODE_ESC:
        play_effect(CLICK);
        return SCREEN_KEY_LEAVE;
    case KEYCODE_BACKSPACE:
        chosen = -1;
        erase_name_char(typed_name);
        return SCREEN_KEY_STAY;
    case KEYCODE_ENTER:
        play_effect(CLICK);
        // With a chosen save, Enter ignores typed_name. A failed load answers 0 and leaves the
        // list open.
        return (chosen >= 0 ? load_saved_captain(chosen) : load_typed_captain()) ? SCREEN_KEY_LEAVE
                                                                                 : SCREEN_KEY_STAY;
    default:
        chosen = -1;
        type_name_char(typed_name, key.code);
        return SCREEN_KEY_STAY;
    }
}

} // namespace

void run_load_screen() {
    typed_name[0] = '\0';
    chosen = -1;
    top = 0;
    saves = list_saved_captains();
    // Put at the front, where drop_recovered_voyage looks for it.
    if (SavedCaptain recovered; find_recovery(recovered)) {
        saves.insert(saves.begin(), recovered);
    }
    run_screen(Screen{.draw = draw_load_screen,
                      .buttons = LOAD_BUTTONS,
                      .help = {"LOAD GAME", LOAD_HELP},
                      .hit = hit_load_screen,
                      .action = load_screen_action,
                      .key = load_screen_key,
                      .wheel = load_screen_wheel});
    // Covers leaving without a load; after a load the entry is already out of saves and there is
    // nothing left to drop.
    drop_recovered_voyage();
    saves.clear();
}
