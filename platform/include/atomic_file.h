// Host files written whole or not at all: what the host keeps for the user (its settings) must
// survive a full disk or a crash in the middle of writing.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// Writes contents to a temporary file beside path, flushes it to the disk and renames it over
// path, then syncs the directory (sync_directory) so the rename itself lasts; the directory is
// made first when missing. False, with a sentence in `error`, when any step fails: path is then
// as it was (unless only the directory's sync failed, after the rename) and no temporary file is
// left behind.
bool write_file_atomically(const std::string& path, std::string_view contents, std::string& error);

} // namespace pc
