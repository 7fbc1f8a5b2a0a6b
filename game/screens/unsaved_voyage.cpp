/*
 * Combines a flag for a voyage in play with the record of unsaved changes, to decide what the host
 * is told and whether leaving needs a question.
 */
#include "unsaved_voyage.h"

#include "at_exit.h"
#include "save.h"
#include "services.h"
#include "toolkit.h"

namespace {

bool in_play = false;

} // namespace

void begin_voyage() {
    in_play = true;
    report_unsaved_changes();
}

void end_voyage() {
    in_play = false;
    report_unsaved_changes();
}

bool voyage_unsaved() {
    return in_play && has_unsaved_changes();
}

void report_unsaved_changes() {
    tell_unsaved_changes(voyage_unsaved());
}

bool may_leave_voyage() {
    return !voyage_unsaved() ||
           ask_yes_no(MSG_PORT, "LEAVE WITHOUT SAVING?", "UNSAVED CHANGES  Y/N");
}

bool answer_close_request() {
    if (!close_requested()) {
        return false;
    }
    // With nothing unsaved this is true without a question, and the program ends at once.
    if (may_leave_voyage()) {
        run_at_exit(false);
        exit_program(0);
    }
    decline_close();
    return true;
}
