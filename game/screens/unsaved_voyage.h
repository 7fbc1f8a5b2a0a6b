// The voyage in play, from the port screen's start until it returns to the menu, and what the
// host is told of its unsaved changes: closing the window then asks what leaving the port asks,
// and a host that goes away finds the voyage kept for recovery.
#pragma once

// The port screen runs the voyage.
void begin_voyage();
void end_voyage();

// The voyage in play has changed since it was last saved or loaded.
bool voyage_unsaved();
// Tells the host whether it has; the screen loop does after every action and key.
void report_unsaved_changes();

// True when nothing would be lost, or the player answers "LEAVE WITHOUT SAVING?" with yes.
bool may_leave_voyage();

// A close of the window waiting for its answer, asked as leaving the port asks: yes ends the game
// (exit code 0), no goes on. Answers true when the question was shown, so the screen is drawn
// again.
bool answer_close_request();
