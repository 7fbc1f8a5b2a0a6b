/*
 * Turns fuzz bytes into one to four disks and packs seeds in the same layout. take_block moves a
 * shared offset through the input, so the order of its calls is the order of the blocks.
 */
#include "disk_set_input.h"

namespace quilmor::testing {
namespace {

Bytes take_block(const uint8_t* data, size_t size, size_t& at) {
    // A single leftover byte is no length; it is skipped and later blocks come out empty.
    if (at + 2 > size) {
        at = size;
        return {};
    }
    const size_t length = data[at] | (data[at + 1] << 8);
    at += 2;
    const size_t end = at + length < size ? at + length : size;
    Bytes block(data + at, data + end);
    at = end;
    return block;
}

} // namespace

DiskSetInput parse_disk_set(const uint8_t* data, size_t size) {
    DiskSetInput input;
    if (size == 0)
        return input;
    const uint8_t mode = data[0];
    // Mode 9 gives two generated disks and an empty destination.
    const auto count = static_cast<uint8_t>((mode & 3) + 1);
    const bool raw = mode & 4;
    input.empty_destination = mode & 8;
    size_t at = 1;
    for (uint8_t n = 1; n <= count; ++n) {
        Disk disk;
        disk.number = n;
        if (raw) {
            disk.disk_id = take_block(data, size, at);
            disk.archive = take_block(data, size, at);
        } else {
            disk.disk_id = disk_id(n, count);
            disk.archive = archive_header(n, count);
            const Bytes part = take_block(data, size, at);
            disk.archive.insert(disk.archive.end(), part.begin(), part.end());
        }
        input.disks.push_back(std::move(disk));
    }
    return input;
}

Bytes disk_set_seed(const std::vector<Bytes>& parts, bool empty_destination) {
    // Needs one to four parts of at most 65535 bytes each; a fifth would turn the count bits into
    // 4, the raw flag.
    Bytes out = {static_cast<uint8_t>((parts.size() - 1) | (empty_destination ? 8 : 0))};
    for (const Bytes& part : parts) {
        out.push_back(static_cast<uint8_t>(part.size()));
        out.push_back(static_cast<uint8_t>(part.size() >> 8));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

} // namespace quilmor::testing
