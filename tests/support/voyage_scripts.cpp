/*
 * Plays a whole game from lists of input steps, one list for keys and one for a pad. For a step,
 * play_script runs before, sends the inputs one at a time, closes message boxes after each, then
 * asks reached whether the game has got there. The steps build on each other: the ship, cargo and
 * focus one leaves are what the next starts from, so a changed input can upset the steps after it.
 */
#include "voyage_scripts.h"

#include <cstring>
#include <map>

#include "clock.h"
#include "game_state.h"
#include "keys.h"
#include "new_voyage.h"
#include "save.h"
#include "toolkit.h"
#include "world.h"

namespace {

// Neither a storm nor a port event on the first rolls.
constexpr uint16_t SEED_NO_STORM = 1;

std::vector<std::string> repeated(const std::string& input, int times) {
    return std::vector<std::string>(static_cast<size_t>(times), input);
}

// Flattens the parts in order, so a step can mix literal inputs with repeated ones: {"Up"},
// repeated("Return", 3) and {"Escape"} give five inputs.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

bool captain_is(const char* name) {
    return std::strcmp(game_state.captain_name, name) == 0;
}

// The checks both scripts make, step by step.
bool voyage_begun(const char* name) {
    return captain_is(name) && game_state.port == PORT_RAGUSA && !game_state.has_ship;
}
bool boat_bought() {
    return game_state.has_ship && game_state.ship_type == 0;
}
// Exactly three, so a lost or doubled hiring press fails the step.
bool crew_hired() {
    return game_state.crew == 3;
}
bool provisions_bought() {
    return game_state.hold[GOOD_FOOD] == 3 && game_state.hold[GOOD_WATER] == 3;
}
bool contract_taken() {
    return game_state.contract_active && game_state.contract_to == PORT_SPLIT;
}
bool wine_bought() {
    return game_state.hold[GOOD_WINE] == 2;
}
bool delivered_in_split() {
    return game_state.port == PORT_SPLIT && !game_state.contract_active;
}
// Shows a sale only because wine_bought has already seen two units in the hold.
bool wine_sold() {
    return game_state.hold[GOOD_WINE] == 0;
}
bool saved() {
    return !has_unsaved_changes();
}

uint32_t loads_before = 0;

// Has to run before the load step's inputs, as loaded compares with the count taken here.
void count_loads() {
    loads_before = games_loaded();
}

// The captain and the port are already the same before the load, since the voyage was just saved
// in SPLIT; only a count above loads_before shows that a game was loaded.
bool loaded(const char* name) {
    return games_loaded() > loads_before && captain_is(name) && game_state.port == PORT_SPLIT;
}

// Runs as before of the sea map step, so the draws made in earlier steps cannot change the rolls
// that follow.
void seed_for_calm_sea() {
    seed_random(SEED_NO_STORM);
}

} // namespace

// The presses match the amounts the checks want: three Return, Right to the next good and three
// more Return make the 3 and 3 of provisions_bought, and b twice makes the two units of wine. The
// name is typed in small letters but compared with NINA, so the step relies on the form giving
// capitals.
std::vector<ScriptStep> keyboard_voyage() {
    return {
        {"a new voyage for NINA",
         joined({{"Tab", "Return", "Tab", "Return"},
                 repeated("BackSpace", 7),
                 {"n", "i", "n", "a", "Return", "shift+Tab", "shift+Tab", "Return"}}),
         [] { return voyage_begun(KEYBOARD_CAPTAIN); }},
        {"a SMALL BOAT",
         {"Tab", "Tab", "Tab", "Return", "Tab", "Tab", "Tab", "Return"},
         boat_bought},
        {"three sailors",
         {"Down", "Return", "Tab", "Return", "Return", "Return", "Escape"},
         crew_hired},
        {"food and water",
         joined({{"Up", "Up", "Up", "Return", "Tab", "Tab", "Tab"},
                 repeated("Return", 3),
                 {"Right"},
                 repeated("Return", 3),
                 {"Escape"}}),
         provisions_bought},
        {"the contract to SPLIT", {"Down", "Return", "a"}, contract_taken},
        {"wine", {"Up", "Return", "Right", "Right", "b", "b", "Escape"}, wine_bought},
        {"the voyage to SPLIT chosen on the sea map",
         {"Down", "Down", "Down", "Down", "Return", "m", "Tab", "Tab", "Tab", "Tab", "Return"},
         delivered_in_split,
         seed_for_calm_sea},
        {"the wine sold", {"Escape", "a", "s", "s", "Escape"}, wine_sold},
        {"saved in the cabin", {"b", "s", "Escape"}, saved},
        {"the captain loaded from the list",
         {"m", "l", "Tab", "Return"},
         [] { return loaded(KEYBOARD_CAPTAIN); },
         count_loads},
        {"the end", {"Escape", "q"}, [] { return true; }},
    };
}

// The pad moves the focus by direction only: the first press shows it on the first place, and
// a screen left open under another (the menu under the whole game) keeps its focus.
std::vector<ScriptStep> pad_voyage() {
    // In the market the first right only shows the focus, so three of them reach the third button,
    // the buying one. Between food and water the pad has to walk: left and A change the good,
    // right comes back to buy. For wine it stops at the second button, presses A twice to go two
    // goods on, then moves right and buys two.
    return {
        {"a new voyage for ZOE, named on the letter grid",
         joined({{"down", "A", "down", "A"},
                 // The grid opens on A: down to SPACE, right to DEL, the default name deleted.
                 {"down", "down", "down", "down", "right"},
                 repeated("A", 7),
                 // Up from DEL to 4 and Y, right to Z; up to P, left to O; up to E.
                 {"up", "up", "right", "A", "up", "left", "A", "up", "A"},
                 // Down to DEL, right to OK; on the form down to BACK's row, left to START.
                 {"down", "down", "down", "down", "right", "A"},
                 {"down", "down", "down", "down", "left", "A"}}),
         [] { return voyage_begun(PAD_CAPTAIN); }},
        {"a SMALL BOAT",
         {"down", "down", "down", "A", "right", "right", "right", "A"},
         boat_bought},
        {"three sailors", {"down", "A", "right", "A", "A", "A", "B"}, crew_hired},
        {"food and water",
         joined({{"up", "up", "up", "A", "right", "right", "right"},
                 repeated("A", 3),
                 {"left", "A", "right"},
                 repeated("A", 3),
                 {"B"}}),
         provisions_bought},
        {"the contract to SPLIT", {"down", "A", "right", "right", "right", "A"}, contract_taken},
        {"wine", {"up", "A", "right", "right", "A", "A", "right", "A", "A", "B"}, wine_bought},
        {"the voyage to SPLIT chosen on the sea map",
         {"down", "down", "down", "down", "A", "right", "right", "right", "A", "right", "right",
          "right", "down", "A"},
         delivered_in_split,
         seed_for_calm_sea},
        {"the wine sold",
         {"B", "up", "up", "up", "up", "A", "right", "right", "right", "right", "A", "A", "B"},
         wine_sold},
        {"saved in the cabin",
         {"down", "down", "down", "down", "A", "right", "down", "right", "right", "A", "B"},
         saved},
        {"the captain loaded from the list",
         {"down", "down", "A", "down", "A", "down", "A"},
         [] { return loaded(PAD_CAPTAIN); },
         count_loads},
        {"the end", {"B", "down", "down", "A"}, [] { return true; }},
    };
}

// The table comes first; any other single character, such as "a", is looked up as a character. An
// empty or an unknown longer name gives 0.
uint16_t bios_key_named(const std::string& name) {
    static const std::map<std::string, uint16_t> named = {
        {"Tab", pc::KEY_TAB},     {"shift+Tab", pc::KEY_SHIFT_TAB}, {"Return", pc::KEY_ENTER},
        {"Escape", pc::KEY_ESC},  {"BackSpace", pc::KEY_BACKSPACE}, {"Up", pc::KEY_UP},
        {"Down", pc::KEY_DOWN},   {"Left", pc::KEY_LEFT},           {"Right", pc::KEY_RIGHT},
        {"space", pc::KEY_SPACE},
    };
    const auto found = named.find(name);
    if (found != named.end()) {
        return found->second;
    }
    return name.size() == 1 ? pc::bios_key_for_char(name[0]) : 0;
}

// Names are case-sensitive, and an unknown one gives COUNT, which no name in the table maps to.
pc::PadButton pad_button_named(const std::string& name) {
    static const std::map<std::string, pc::PadButton> named = {
        {"A", pc::PadButton::A},       {"B", pc::PadButton::B},
        {"X", pc::PadButton::X},       {"Y", pc::PadButton::Y},
        {"up", pc::PadButton::UP},     {"down", pc::PadButton::DOWN},
        {"left", pc::PadButton::LEFT}, {"right", pc::PadButton::RIGHT},
    };
    const auto found = named.find(name);
    return found != named.end() ? found->second : pc::PadButton::COUNT;
}

std::string play_script(const std::vector<ScriptStep>& script,
                        const std::function<void(const std::string&)>& input,
                        const std::function<bool()>& box_shown,
                        const std::function<void()>& close_box) {
    for (const ScriptStep& step : script) {
        step.before();
        for (const std::string& name : step.inputs) {
            input(name);
            // One input can bring up several boxes in a row. The limit of 40 keeps a box that will
            // not close from holding the test for ever. Nothing waits here, so input and close_box
            // should return only once the screen is up to date.
            for (int i = 0; i < 40 && box_shown(); ++i) {
                close_box();
            }
        }
        if (!step.reached()) {
            return step.what;
        }
    }
    return "";
}

// Tries the styles in turn, as the caller need not know which one is up. Six pixels must have the
// style's colours: the four corners of the frame and two opposite corners of the inner area. The
// last pixel is start + width - 1: a box at 40, 100 wide, ends at 139.
bool message_box_shown(const std::function<uint8_t(int x, int y)>& pixel) {
    for (const MessageStyle style : {MSG_STANDARD, MSG_PORT, MSG_CABIN, MSG_SHIPYARD, MSG_SEA}) {
        const MessageLayout& m = message_layout(style);
        const int right = m.box_x + m.box_width - 1, bottom = m.box_y + m.box_height - 1;
        const int inner_right = m.inner_x + m.inner_width - 1;
        const int inner_bottom = m.inner_y + m.inner_height - 1;
        if (pixel(m.box_x, m.box_y) == m.frame && pixel(right, bottom) == m.frame &&
            pixel(m.box_x, bottom) == m.frame && pixel(right, m.box_y) == m.frame &&
            pixel(m.inner_x, m.inner_y) == m.inner && pixel(inner_right, inner_bottom) == m.inner) {
            return true;
        }
    }
    return false;
}
