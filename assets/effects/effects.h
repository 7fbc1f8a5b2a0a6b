#pragma once
// The game's eleven sound effects, synthesised.

#include "synth.h"

#include <string>
#include <vector>

namespace effects {

struct Effect {
    std::string name; // file name without ".RAW"
    Buffer samples;   // -1..1, faded in and out and levelled
};

std::vector<Effect> make_all_effects();

} // namespace effects
