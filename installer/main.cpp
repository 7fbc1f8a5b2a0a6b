/*
 * Starts the installer: the arguments are read first, and then quilmor_main runs in the terminal
 * on a machine with default hardware and DOS options.
 */
#include "installer/quilmor.h"
#include "platform/command_line.h"
#include "platform/machine.h"
#include "platform/run.h"

namespace {

constexpr const char* SUMMARY = "QUILMOR, the installer: copies a program from its installation "
                                "disks to the hard disk.";

constexpr const char* DRIVE =
    "The floppy drive is the current directory: start QUILMOR where disk 1 is, and put each\n"
    "next disk there when asked. The destination is a DOS path (C:\\VELMARO is\n"
    "~/dos/c/VELMARO; VELMARO_DRIVE_C=DIR moves drive C) or a Linux path.\n";

} // namespace

int main(int argc, char** argv) {
    const int code = pc::read_command_line(argc, argv, {"QUILMOR", SUMMARY, {}, DRIVE});
    // Any other value is already the exit code, so the machine is never started.
    if (code != pc::RUN_PROGRAM)
        return code;
    return pc::run_in_terminal(pc::HardwareConfig{}, pc::DosOptions{}, quilmor::quilmor_main);
}
