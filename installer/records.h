// The record stream: the three header records, then the files, each made below the
// destination directory, until the end record.
#pragma once

#include "media.h"

namespace quilmor {

constexpr uint8_t BAR_CELLS = 40;

// Reads the product, default directory and program file records that open the stream.
Step read_header(Installation& state, FileServices& files, InstallView& view);

// A stored file name made relative: a drive and leading slashes dropped, "/" turned into "\".
// False (damage) when a component is ".." or a drive is left, either of which would reach
// outside the destination. `out` holds at least PATH_FIELD_SIZE bytes.
bool make_relative(const char* name, char* out);

// Makes the directory named by the text before every "\" or "/" of `path` (not the first
// character, not right after a ":"), and `path` itself when `whole` is set unless it is a drive
// root. A directory that exists is fine; other errors stop with DosError.
Step make_directories(Installation& state, FileServices& files, const char* path, bool whole);

// Trailing "\" and "/" removed, keeping the one of a drive root such as C:\.
void trim_destination(char* destination);

// Reads and applies records until the end record (Complete) or a stop.
Step run_record_loop(Installation& state, FileServices& files, InstallView& view);

// Filled cells of the two progress bars, 0..40.
uint8_t file_progress(uint32_t size, uint32_t written);
uint8_t total_progress(const Installation& state);

} // namespace quilmor
