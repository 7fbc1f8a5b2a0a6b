// Entry point of the sound set-up program.
#include "common/game_files.h"
#include "platform/run.h"
#include "setup/setup_program.h"

namespace {

constexpr const char* SUMMARY = "Velmaro's sound set-up: switches the game's sound on or off in "
                                "VELMARO.CFG.";

constexpr const char* FILES =
    "Files: VELMARO.CFG is the game's: kept in --user-dir, else beside a copy installed with\n"
    "QUILMOR, else in $XDG_DATA_HOME/velmaro (~/.local/share/velmaro). Without one there,\n"
    "the one among the game's data (--data) is read.\n";

} // namespace

int main(int argc, char** argv) {
    pc::FilePlaces places;
    // The options are built around places, so it must be read only after this call has parsed
    // them.
    const int code = pc::read_command_line(
        argc, argv, {"setup", SUMMARY, pc::file_place_options(places), FILES});
    // Anything but RUN_PROGRAM ends here with that code as the exit status, before the terminal
    // run starts.
    if (code != pc::RUN_PROGRAM)
        return code;
    return pc::run_in_terminal(pc::HardwareConfig{}, game_file_places(places), setup_main);
}
