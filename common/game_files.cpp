#include "common/game_files.h"

#include "platform/file_places.h"

namespace {

// Every copy of the game's data holds its font.
constexpr const char* DATA_FILE = "MORVELIN.DFT";

} // namespace

pc::DosOptions game_file_places(const pc::FilePlaces& asked) {
    pc::DosOptions dos;
    pc::place_files(asked, pc::program_directory(), DATA_FILE, dos);
    return dos;
}
