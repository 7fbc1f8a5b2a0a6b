// Entry point of the game program: the game runs on the PC stand-in shown in a window.
#include "game_command_line.h"
#include "game_files.h"
#include "run.h"
#include "startup.h"

#include "velmaro_icon.h"

int main(int argc, char** argv) {
    GameStart start;
    if (const int code = read_game_command_line(argc, argv, start); code != pc::RUN_PROGRAM)
        return code;
    sound_off_this_run = start.no_sound;
    start.window.icon = {VELMARO_ICON_SIZE, VELMARO_ICON_SIZE, VELMARO_ICON};
    const pc::DosOptions dos = game_file_places(start.files);
    start.window.settings_file = dos.user_dir + "/" + pc::HOST_SETTINGS_FILE;
    return pc::run_in_window("VELMARO", pc::HardwareConfig{}, dos, start.window, velmaro_main);
}
