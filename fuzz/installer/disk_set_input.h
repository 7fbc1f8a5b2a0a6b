// The fuzz input as a set of disks. Byte 0: bits 0-1 the disk count minus one, bit 2 raw
// disks, bit 3 an empty destination (the current directory) instead of C:\DEST. Then per
// disk, blocks of a 16-bit little-endian length and that many bytes: the disk's part of the
// record stream (DISK.ID and archive header made valid), or in raw mode two blocks, DISK.ID
// and the whole archive file as they are. Missing bytes make empty blocks.
#pragma once

#include "memory_disks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quilmor::testing {

struct DiskSetInput {
    std::vector<Disk> disks;
    bool empty_destination = false;
};

DiskSetInput parse_disk_set(const uint8_t* data, size_t size);

// The inverse for seeds: a stream cut into disks as generated-mode input.
Bytes disk_set_seed(const std::vector<Bytes>& parts, bool empty_destination = false);

} // namespace quilmor::testing
