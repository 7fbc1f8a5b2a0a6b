#include "fatal_error.h"

#include "at_exit.h"
#include "services.h"

namespace {

// The error has been reported: however the wait for a key ends, it ends as a failure.
void end_as_failure() {
    exit_program(1);
}

} // namespace

void fatal_error(const char* title, const char* detail) {
    set_break_handler(end_as_failure);
    // Only what has started is registered: this may run at any point of start-up.
    run_at_exit(true);
    write_stdout("\nVELMARO - ERROR\n");
    write_stdout("-----------------------------\n");
    write_stdout(title);
    write_stdout(":\n");
    write_stdout(detail);
    write_stdout("\n\n");
    write_stdout("Press any key...\n");
    read_key();
    exit_program(1);
}
