// Entry point of the game program: the game runs on the PC stand-in shown in a window.
#include "game/state/startup.h"
#include "platform/run.h"

int main() {
    return pc::run_in_window("VELMARO", pc::HardwareConfig{}, velmaro_main);
}
