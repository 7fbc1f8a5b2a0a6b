#include "installer/quilmor.h"
#include "platform/run.h"

int main() {
    return pc::run_in_terminal(pc::HardwareConfig{}, quilmor::quilmor_main);
}
