// Entry point of the sound set-up program.
#include "platform/run.h"
#include "setup/setup_program.h"

int main() {
    return pc::run_in_terminal(pc::HardwareConfig{}, setup_main);
}
