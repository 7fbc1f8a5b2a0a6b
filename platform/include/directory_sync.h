// Making a host directory's entries last. A file written to a temporary name, synced and renamed
// over the old one is whole on the disk, but the rename itself lives in the directory: until the
// directory is synced too, a power cut can still bring back the old name or none.
#pragma once

#include <functional>
#include <string>

namespace pc {

// fsync on the directory's descriptor ("" is the current directory). True once its entries are
// on the disk, or when there is nothing the process can sync (a file system without directories
// to sync, a directory it may not read); false with errno set when the disk reports an error.
bool sync_directory(const std::string& directory);

// For tests: the watcher sees every directory sync_directory was asked for, after the sync. Set
// it while no program runs; null stops watching.
void watch_directory_syncs(std::function<void(const std::string& directory)> watcher);

} // namespace pc
