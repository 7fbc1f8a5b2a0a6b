// What a program releases on its way out, whether it ends normally or through a fatal error.
// Each facility registers its own release when it starts, so the way out needs no list of who
// started what and cannot release something that never started.
#pragma once

using Release = void (*)();

// Adds a release with its place in the teardown (lower ranks run first); `on_error` when a
// fatal error runs it too. Registering the same release again changes nothing.
void at_exit(Release release, int rank, bool on_error);

// Runs the registered releases in rank order (after an error only those marked for it) and
// forgets all of them.
void run_at_exit(bool after_error);
