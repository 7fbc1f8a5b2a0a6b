// A whole game worked by the keyboard alone, and one worked by a game pad alone, without a
// pointer: from the title through a new voyage with a typed name, a ship, a crew, goods, a
// contract, a voyage chosen on the sea map, a sale, a save in the cabin and the menu, to the
// captain loaded from the list. The headless machine and the real window play the same
// scripts; each step's inputs go one at a time, every message box that follows closed before
// the next (by any key, or the pad's A), and the step ends when the game is where it says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game_pad.h"

struct ScriptStep {
    std::string what;
    // Keys as xdotool names them ("Tab", "shift+Tab", "Return", "Escape", "BackSpace", "Down",
    // "a"), or pad buttons ("A", "B", "up", "down", "left", "right").
    std::vector<std::string> inputs;
    // Where the game is once the step is done.
    std::function<bool()> reached;
    // Run before the inputs, while the game waits for them (the random draws seeded).
    std::function<void()> before = [] {};
};

// The captains the scripts name and the game ends with.
constexpr const char* KEYBOARD_CAPTAIN = "NINA";
constexpr const char* PAD_CAPTAIN = "ZOE";

std::vector<ScriptStep> keyboard_voyage();
std::vector<ScriptStep> pad_voyage();

// The BIOS code of a key named as in keyboard_voyage.
uint16_t bios_key_named(const std::string& name);
// The button named as in pad_voyage.
pc::PadButton pad_button_named(const std::string& name);

// Plays the script: each input through input, after each one close_box as long as box_shown
// answers true; answers the first step whose end was not reached, or "" when all were.
std::string play_script(const std::vector<ScriptStep>& script,
                        const std::function<void(const std::string&)>& input,
                        const std::function<bool()>& box_shown,
                        const std::function<void()>& close_box);

// A message box of any style is on the screen that pixel reads.
bool message_box_shown(const std::function<uint8_t(int x, int y)>& pixel);
