/*
 * Shows two record lists, the logbook and the ledger, as pages over the cabin screen with one
 * shared set of drawing, paging and button code. Each list is described by a constant table of
 * texts, a pointer to its count, an entry function and its page value. The run functions point
 * shown at one table and hand run_screen the plain functions, which work on whatever shown points
 * at. Counts are read through the pointers at each draw or page turn, so the page total follows
 * the records.
 */
#include "log_screens.h"

#include <cstdio>

#include "cabin.h"
#include "cursor.h"
#include "game_state.h"
#include "list_cursor.h"
#include "logbook.h"
#include "mouse_calls.h"
#include "save.h"
#include "toolkit.h"

namespace {

// The sum changes when either counter moves, so a cleared logbook and a loaded game both send the
// page back to the first.
uint32_t logbook_moves() {
    return logbook_clears() + games_loaded();
}

uint32_t ledger_moves() {
    return ledger_clears() + games_loaded();
}

} // namespace

ViewValue logbook_page{logbook_moves};
ViewValue ledger_page{ledger_moves};

namespace {

constexpr int16_t ENTRIES_PER_PAGE = 8;
// What fits between the entries' x and the panel's frame; longer entries end in "...".
constexpr int16_t ENTRY_CHARS = 33;

// The two lists differ only in their texts, entries and page number; they share the buttons.
struct RecordList {
    // Heads the help panel; title heads the list itself.
    const char* name;
    const char* title;
    const char* empty_text;
    // A pointer, not a copy: the tables are constant, while the count behind it changes during
    // play.
    const int16_t* count;
    // Takes a 0-based index, which draw_list keeps below the count.
    const char* (*entry)(int16_t n);
    ViewValue* page;
};

enum : int16_t {
    PAGE_PREV = 801,
    PAGE_NEXT = 802,
    PAGE_BACK = 803,
};

constexpr Button PAGE_BUTTONS[] = {
    {PAGE_PREV, 62, 164, 58, 16, "PREV"},
    {PAGE_NEXT, 132, 164, 58, 16, "NEXT"},
    {PAGE_BACK, 202, 164, 58, 16, "BACK"},
};

const RecordList LOGBOOK = {
    "LOGBOOK",     "SHIP'S LOGBOOK", "NO LOGBOOK ENTRIES YET", &game_state.log_count,
    logbook_entry, &logbook_page,
};

const RecordList LEDGER = {
    "LEDGER",     "FINANCIAL LEDGER", "NO FINANCE ENTRIES YET", &game_state.ledger_count,
    ledger_entry, &ledger_page,
};

// The list run_screen is showing; its operations are plain functions.
const RecordList* shown = &LOGBOOK;

// Rounds up, so a part-filled page counts: 16 entries give 23 / 8 = 2 pages and 17 give 24 / 8 =
// 3. An empty list still has one page, which keeps the display at PAGE 1/1.
int16_t page_count(const RecordList& list) {
    const int16_t count = *list.count;
    return count <= 0 ? 1 : static_cast<int16_t>((count + ENTRIES_PER_PAGE - 1) / ENTRIES_PER_PAGE);
}

void previous_page(const RecordList& list) {
    *list.page = cursor_back(*list.page, page_count(list));
}

void next_page(const RecordList& list) {
    *list.page = cursor_on(*list.page, page_count(list));
}

void draw_list(const RecordList& list, int16_t hot) {
    cursor_hide();
    mouse_hide();
    draw_cabin_screen(-1);
    ui_panel(18, 18, 284, 166);
    ui_text_centred_shadow(18, 302, 28, list.title, UI_BRIGHT, UI_SHADOW);

    // The page is brought into range and written back before anything uses it, so that the entries
    // drawn, the page number shown and the next PREV or NEXT all start from the same page.
    const int16_t pages = page_count(list);
    *list.page = clamp_cursor(*list.page, pages);
    const int16_t page = *list.page;
    const int16_t count = *list.count;
    char text[48];
    std::snprintf(text, sizeof text, "PAGE %d/%d  ENTRIES %d/%d", page + 1, pages, count,
                  RECORD_RING_SIZE);
    ui_text_centred_shadow(18, 302, 42, text, UI_TEXT, UI_SHADOW);

    if (count <= 0) {
        ui_panel_text(42, 78, list.empty_text, UI_TEXT);
    } else {
        char cut[64];
        // Stops at the page's end or the list's end, whichever comes first. With 17 entries, page
        // 2 draws index 16 at i = 0 and stops at i = 1, since 17 is not below the count. The last
        // row, i = 7, stands at y 144, above the buttons at 164.
        for (int16_t i = 0; i < ENTRIES_PER_PAGE && page * ENTRIES_PER_PAGE + i < count; ++i) {
            const char* entry = list.entry(static_cast<int16_t>(page * ENTRIES_PER_PAGE + i));
            ui_panel_text(30, static_cast<int16_t>(60 + 12 * i),
                          ui_fit_text(entry, ENTRY_CHARS, cut), UI_TEXT);
        }
    }

    for (const Button& b : PAGE_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

void draw_shown(int16_t hot) {
    draw_list(*shown, hot);
}

// Answers 1 to leave the list and 0 to stay.
int16_t shown_action(int16_t id) {
    switch (id) {
    case PAGE_PREV:
        previous_page(*shown);
        return 0;
    case PAGE_NEXT:
        next_page(*shown);
        return 0;
    case PAGE_BACK:
        return 1;
    default:
        return 0;
    }
}

constexpr KeyButton PAGE_KEYS[] = {
    {0, SCAN_LEFT, PAGE_PREV}, {'P', 0, PAGE_PREV},         {0, SCAN_RIGHT, PAGE_NEXT},
    {'N', 0, PAGE_NEXT},       {KEYCODE_ESC, 0, PAGE_BACK}, {'B', 0, PAGE_BACK},
};

constexpr HelpLine PAGE_HELP[] = {
    {"LEFT, P", "PREVIOUS PAGE"},      {"RIGHT, N", "NEXT PAGE"},
    {"ESC, B", "BACK TO THE CABIN"},   {"ENTRIES", "NOW / AT MOST; OLDEST GO"},
    {"+, -", "DUCATS IN, DUCATS OUT"},
};

void run_list(const RecordList& list) {
    // Must be set before run_screen starts, since draw_shown and shown_action take no list of
    // their own.
    shown = &list;
    run_screen(Screen{.draw = draw_shown,
                      .buttons = PAGE_BUTTONS,
                      .keys = PAGE_KEYS,
                      .help = {list.name, PAGE_HELP},
                      .action = shown_action});
}

} // namespace

void run_logbook_screen() {
    run_list(LOGBOOK);
}

void run_ledger_screen() {
    run_list(LEDGER);
}
