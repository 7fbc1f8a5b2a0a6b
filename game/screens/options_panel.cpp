/*
 * Draws a panel of five settings rows, each with a left and a right arrow, and changes the
 * settings from mouse or keyboard. Clicks come in through options_action and keys through
 * options_key, and both end in change_row, which passes the new value on to the sound switch or
 * the host settings. The values themselves are not kept here: drawing reads each one back from
 * where it lives, so the panel shows what was really accepted. The state this code does keep is
 * the chosen row, which clicks and keys both move and the drawing highlights.
 */
#include "options_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "config.h"
#include "cursor.h"
#include "mouse_calls.h"
#include "services.h"
#include "sound_switch.h"
#include "toolkit.h"

namespace {

// These values index the labels, the row positions and the button ids, so their order matters and
// ROW_COUNT must stay last. A new row also needs its own pair in OPTIONS_BUTTONS and its own case
// in row_value and change_row, where ROW_FM is what falls to the default.
enum OptionRow : int16_t { ROW_SOUND, ROW_MUSIC, ROW_EFFECTS, ROW_FULL_SCREEN, ROW_FM, ROW_COUNT };

constexpr int16_t OPTIONS_X = 36, OPTIONS_Y = 18, OPTIONS_WIDTH = 248, OPTIONS_HEIGHT = 166;
constexpr int16_t OPTIONS_TEXT_X = 46;
constexpr int16_t OPTIONS_FIRST_ROW_Y = 42, ROW_STEP = 18, ROW_HEIGHT = 14;
// The value is centred in the gap between the arrows: the left arrow ends at 172 + 18 = 190 and
// the right one starts at 258.
constexpr int16_t VALUE_LEFT = 192, VALUE_RIGHT = 254;
constexpr int16_t VOLUME_STEP = 10;
constexpr int16_t PATH_CHARS = 28;

// Each row's arrows: the previous value at 1 + 2 x row, the next one after it.
constexpr int16_t prev_id(int16_t row) {
    return static_cast<int16_t>(1 + 2 * row);
}
// The first id after the arrow pairs: five rows use 1 to 10, so this is 11.
constexpr int16_t OPTIONS_BACK = prev_id(ROW_COUNT);

constexpr int16_t row_y(int16_t row) {
    // The five rows start at 42, 60, 78, 96 and 114; the last one ends at 128, just above the text
    // at 134.
    return static_cast<int16_t>(OPTIONS_FIRST_ROW_Y + row * ROW_STEP);
}

constexpr int16_t PREV_X = 172, NEXT_X = 258, ARROW_WIDTH = 18;

// The arrow ids are written out by hand and must agree with prev_id, because options_action works
// out the row and the direction from the id alone.
constexpr Button OPTIONS_BUTTONS[] = {
    {1, PREV_X, row_y(ROW_SOUND), ARROW_WIDTH, ROW_HEIGHT, "<"},
    {2, NEXT_X, row_y(ROW_SOUND), ARROW_WIDTH, ROW_HEIGHT, ">"},
    {3, PREV_X, row_y(ROW_MUSIC), ARROW_WIDTH, ROW_HEIGHT, "<"},
    {4, NEXT_X, row_y(ROW_MUSIC), ARROW_WIDTH, ROW_HEIGHT, ">"},
    {5, PREV_X, row_y(ROW_EFFECTS), ARROW_WIDTH, ROW_HEIGHT, "<"},
    {6, NEXT_X, row_y(ROW_EFFECTS), ARROW_WIDTH, ROW_HEIGHT, ">"},
    {7, PREV_X, row_y(ROW_FULL_SCREEN), ARROW_WIDTH, ROW_HEIGHT, "<"},
    {8, NEXT_X, row_y(ROW_FULL_SCREEN), ARROW_WIDTH, ROW_HEIGHT, ">"},
    {9, PREV_X, row_y(ROW_FM), ARROW_WIDTH, ROW_HEIGHT, "<"},
    {10, NEXT_X, row_y(ROW_FM), ARROW_WIDTH, ROW_HEIGHT, ">"},
    {OPTIONS_BACK, 230, 164, 44, 14, "BACK"},
};

constexpr const char* ROW_LABELS[ROW_COUNT] = {"SOUND", "MUSIC VOLUME", "EFFECTS VOLUME",
                                               "FULL SCREEN", "FM SYNTHESIS"};

constexpr HelpLine OPTIONS_HELP[] = {
    {"UP, DOWN", "CHOOSE A ROW"},
    {"LEFT, RIGHT", "CHANGE ITS VALUE"},
    {"ENTER", "ITS NEXT VALUE"},
    {"ESC", "CLOSE THE OPTIONS"},
    {"SOUND", "ANY MUSIC AND EFFECTS"},
    {"FM SYNTHESIS", "HOW THE MUSIC IS MADE"},
    {"KEPT IN", "WHERE THE SETTINGS LIVE"},
};

// The row Left, Right and Enter change; Up and Down choose it. The first each time it opens.
int16_t options_row = ROW_SOUND;

const char* on_off(bool on) {
    return on ? "ON" : "OFF";
}

// Only the two volumes write into text; the other rows return literals. The result may therefore
// point into the caller's buffer and must not outlive it. Eight characters hold "100%" with its
// terminator and some room over.
const char* row_value(int16_t row, char (&text)[8]) {
    switch (row) {
    case ROW_SOUND:
        return on_off(sound_enabled != 0);
    case ROW_MUSIC:
    case ROW_EFFECTS:
        std::snprintf(
            text, sizeof text, "%d%%",
            read_host_setting(row == ROW_MUSIC ? pc::HOST_MUSIC_VOLUME : pc::HOST_EFFECTS_VOLUME));
        return text;
    case ROW_FULL_SCREEN:
        return on_off(read_host_setting(pc::HOST_FULL_SCREEN) != 0);
    default:
        return read_host_setting(pc::HOST_OPL_CORE) == static_cast<int>(pc::OplCore::NUKED)
                   ? "NUKED"
                   : "CLASSIC";
    }
}

// The end of a long path, where its own name is: "..." and the last characters that fit.
const char* path_tail(const char* path, char (&out)[64]) {
    // A path of up to 28 characters is returned itself and out stays unwritten. A longer one keeps
    // its last 25 characters: one of 40 is copied from offset 15 and comes out as 3 + 25 = 28.
    const size_t length = std::strlen(path);
    if (length <= static_cast<size_t>(PATH_CHARS)) {
        return path;
    }
    std::snprintf(out, sizeof out, "...%s", path + length - (PATH_CHARS - 3));
    return out;
}

void draw_options_panel(int16_t hot) {
    cursor_hide();
    mouse_hide();
    ui_panel(OPTIONS_X, OPTIONS_Y, OPTIONS_WIDTH, OPTIONS_HEIGHT);
    ui_text_centred_shadow(OPTIONS_X, OPTIONS_X + OPTIONS_WIDTH, 26, "OPTIONS", UI_BRIGHT,
                           UI_SHADOW);
    for (int16_t row = 0; row < ROW_COUNT; ++row) {
        const int16_t y = row_y(row);
        const bool chosen = row == options_row;
        if (chosen) {
            // Filled before the label so that the text lands on top. It ends at 42 + 126 = 168,
            // short of the left arrow at 172.
            ui_fill_rect(42, y, 126, ROW_HEIGHT, UI_HOVER);
        }
        ui_panel_text(OPTIONS_TEXT_X, static_cast<int16_t>(y + 3), ROW_LABELS[row],
                      chosen ? UI_BRIGHT : UI_TEXT);
        char text[8];
        ui_text_centred_shadow(VALUE_LEFT, VALUE_RIGHT, static_cast<int16_t>(y + 3),
                               row_value(row, text), UI_GOLD, UI_SHADOW);
    }
    for (const Button& b : OPTIONS_BUTTONS) {
        draw_button(b, b.id == hot);
    }
    ui_panel_text(OPTIONS_TEXT_X, 134, "SETTINGS ARE KEPT IN:", UI_TEXT);
    char tail[64];
    ui_panel_text(OPTIONS_TEXT_X, 146, path_tail(user_directory_shown(), tail), UI_GOLD);
    ui_panel_text(OPTIONS_TEXT_X, 167, "ESC CLOSE", UI_TEXT);
}

void switch_sound_setting() {
    // The file is written only after the switch itself has worked, so a failed switch leaves the
    // stored setting alone. If the write fails, the player is told but the switch is not undone
    // here.
    const int16_t on = sound_enabled ? 0 : 1;
    if (!switch_sound(on)) {
        show_message(MSG_STANDARD, "NO FM CHIP FOUND", "SOUND STAYS OFF");
    } else if (!write_sound_config(on)) {
        show_message(MSG_STANDARD, "CANNOT WRITE", "VELMARO.CFG");
    }
}

void change_volume(pc::HostSetting which, int16_t direction) {
    // A volume of 95 stepped up gives 105 and is stored as 100; a step down from 0 stores 0 again.
    const int volume = read_host_setting(which) + direction * VOLUME_STEP;
    change_host_setting(which, std::clamp(volume, 0, 100));
}

// One step of a row's value: the volumes by a tenth, the others over to their other value.
void change_row(int16_t row, int16_t direction) {
    // The direction matters to the volumes alone. The other rows have two values, so either arrow
    // has the same effect there.
    switch (row) {
    case ROW_SOUND:
        switch_sound_setting();
        break;
    case ROW_MUSIC:
        change_volume(pc::HOST_MUSIC_VOLUME, direction);
        break;
    case ROW_EFFECTS:
        change_volume(pc::HOST_EFFECTS_VOLUME, direction);
        break;
    case ROW_FULL_SCREEN:
        change_host_setting(pc::HOST_FULL_SCREEN, read_host_setting(pc::HOST_FULL_SCREEN) ? 0 : 1);
        break;
    default:
        // Any value other than NUKED counts as CLASSIC here, just as row_value shows it, so a step
        // from it selects NUKED.
        change_host_setting(pc::HOST_OPL_CORE,
                            static_cast<int>(read_host_setting(pc::HOST_OPL_CORE) ==
                                                     static_cast<int>(pc::OplCore::NUKED)
                                                 ? pc::OplCore::CLASSIC
                                                 : pc::OplCore::NUKED));
        break;
    }
}

int16_t options_action(int16_t id) {
    // Must be tested before the arithmetic below, which would turn id 11 into row 5, one past the
    // last.
    if (id == OPTIONS_BACK) {
        return 1;
    }
    // Undoes prev_id: ids 5 and 6 both give row 2, and the remainder tells them apart, 0 for the
    // left arrow and 1 for the right.
    const auto row = static_cast<int16_t>((id - 1) / 2);
    // A click also chooses its row, so the highlight follows the mouse and the keys carry on from
    // there.
    options_row = row;
    change_row(row, (id - 1) % 2 == 0 ? -1 : 1);
    return 0;
}

ScreenKeyResult options_key(ScreenKey key) {
    if (key.code == KEYCODE_ESC || is_extended_key(key, SCAN_F2)) {
        play_effect(CLICK);
        return SCREEN_KEY_LEAVE;
    }
    if (is_extended_key(key, SCAN_UP) || is_extended_key(key, SCAN_DOWN)) {
        // Up adds ROW_COUNT - 1 instead of subtracting 1, which keeps the remainder from going
        // negative: from row 0 it gives 4, and Down from row 4 gives 0.
        options_row = static_cast<int16_t>(
            (options_row + (key.scan == SCAN_UP ? ROW_COUNT - 1 : 1)) % ROW_COUNT);
        return SCREEN_KEY_STAY;
    }
    if (is_extended_key(key, SCAN_LEFT) || is_extended_key(key, SCAN_RIGHT) ||
        key.code == KEYCODE_ENTER) {
        play_effect(CLICK);
        // Enter counts as a step to the right, so on a volume already at 100 it changes nothing.
        change_row(options_row, is_extended_key(key, SCAN_LEFT) ? -1 : 1);
        return SCREEN_KEY_STAY;
    }
    return SCREEN_KEY_IGNORED;
}

// Esc reaches the key handler first, which closes on F2 as well.
constexpr KeyButton OPTIONS_KEYS[] = {{KEYCODE_ESC, 0, OPTIONS_BACK}};

} // namespace

void run_options_panel() {
    options_row = ROW_SOUND;
    run_screen(Screen{.draw = draw_options_panel,
                      .buttons = OPTIONS_BUTTONS,
                      .keys = OPTIONS_KEYS,
                      .help = {"OPTIONS", OPTIONS_HELP},
                      .action = options_action,
                      .key = options_key});
}
