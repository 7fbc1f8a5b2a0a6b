// Where the programs keep what the player makes (saves, settings, screenshots).
#pragma once

#include <filesystem>

namespace pc {

// $VELMARO_USER_DIR when set, else $XDG_DATA_HOME/velmaro, else ~/.local/share/velmaro. Not
// created here: whoever first writes there makes it.
std::filesystem::path user_dir();

} // namespace pc
