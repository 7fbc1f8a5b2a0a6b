// The installation-disk writer: a directory tree as a set of disks in the installer's format,
// DISK1, DISK2, ... each holding DISK.ID and its DATA0nn.DIP. The record stream is split between
// disks only where an item ends: so that no disk holds more than the given size (files rounded
// up to 512-byte clusters, as on a floppy), or, to try the installer on every way a set may be
// cut, at chosen payload sizes or after chosen items. Failures throw std::runtime_error with
// the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace disk_writer {

constexpr uint64_t FLOPPY_BYTES = 1457664; // a 1.44 MB floppy's data area

struct SetOptions {
    std::filesystem::path source, output;
    uint64_t disk_size = FLOPPY_BYTES;
    // The most bytes of the stream on disk 1, 2, ..., the last size for the disks after it;
    // empty: what a disk of disk_size holds.
    std::vector<uint64_t> payload_sizes;
    std::set<uint64_t> cuts; // items (numbered from 0) after which a disk ends as well
    std::string product = "VELMARO";
    std::string directory = "C:\\VELMARO";
    std::string program = "velmaro";
};

enum class ItemKind : uint8_t { TAG, TEXT, NAME, SIZE, DATA_TAG, LENGTH, DATA, FILE_END, END };

// "tag", "text", "name", "size", "data-tag", "length", "data", "file-end" or "end".
const char* item_kind_name(ItemKind kind);

// An item of the record stream where it lies: its disk (from 1) and offset in that disk's
// part of the stream.
struct SetItem {
    unsigned disk = 0;
    uint64_t offset = 0, length = 0;
    ItemKind kind = ItemKind::TAG;
};

// The set's items in stream order as write_set lays them out; writes nothing.
std::vector<SetItem> lay_out_set(const SetOptions& options);

struct WrittenSet {
    size_t files = 0;
    unsigned disks = 0;
};

// Writes the set into options.output, replacing the DISKn directories there.
WrittenSet write_set(const SetOptions& options);

} // namespace disk_writer
