// Where the programs' files live on the host: the game's read-only data, and the user's own
// files (saved games, VELMARO.CFG), which together are a program's current directory.
#pragma once

#include "command_line.h"
#include "run.h"

#include <string>

namespace pc {

// Sets dos.data_dir and dos.user_dir. `data_file` is a file every copy of the data holds.
//   data: --data (or VELMARO_DATA_DIR), else the first of these that holds `data_file`: the
//         program's own directory (a copy installed from the installation disks, with the data
//         beside the programs), <program>/../data (the build tree), <program>/../share/velmaro
//         (an installed copy); else the current directory.
//   user: --user-dir (or VELMARO_USER_DIR), else the program's own directory when the data is
//         there (saves stay beside the game, as on DOS), else $XDG_DATA_HOME/velmaro, else
//         ~/.local/share/velmaro; with no home directory at all (no HOME, no password-file
//         entry) .local/share/velmaro in the current directory, named in a line on standard
//         error.
void place_files(const FilePlaces& asked, const std::string& program_dir, const char* data_file,
                 DosOptions& dos);

// The directory of the running program's executable.
std::string program_directory();

} // namespace pc
