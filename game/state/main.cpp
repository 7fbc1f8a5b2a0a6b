// Entry point of the game program: the game runs on the PC stand-in shown in a window.
#include "game/state/startup.h"
#include "platform/run.h"

#include "velmaro_icon.h"

int main() {
    return pc::run_in_window("VELMARO", pc::HardwareConfig{}, velmaro_main,
                             {VELMARO_ICON_SIZE, VELMARO_ICON_SIZE, VELMARO_ICON});
}
