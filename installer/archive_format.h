// The installation disks' two file formats, shared by the installer and the disk writer:
// DISK.ID identifies a disk of a set, and each disk's archive file carries its part of one
// stream of tagged records. Numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quilmor {

inline constexpr char DISK_ID_NAME[] = "DISK.ID";
inline constexpr char DISK_ID_MAGIC[4] = {'D', 'S', 'K', '1'};
inline constexpr char ARCHIVE_MAGIC[4] = {'D', 'I', 'P', '1'};
constexpr uint8_t FORMAT_VERSION = 1;

constexpr size_t DISK_ID_SIZE = 32;        // magic, version, disk, count, reserved, set_id
constexpr size_t ARCHIVE_HEADER_SIZE = 16; // magic, version, disk, count, reserved, set_id[0..7]
constexpr size_t SET_ID_SIZE = 24;
constexpr size_t ARCHIVE_SET_ID_SIZE = 8;
constexpr size_t SET_ID_OFFSET = 8;

enum Tag : uint8_t {
    TAG_PRODUCT = 0x10,
    TAG_DEFAULT_DIR = 0x11,
    TAG_PROGRAM_FILE = 0x12,
    TAG_FILE_BEGIN = 0x20,
    TAG_FILE_DATA = 0x21,
    TAG_FILE_END = 0x22,
    TAG_END = 0xFF,
};

constexpr size_t PRODUCT_SIZE = 40; // text fields, NUL-padded; the last byte is always NUL
constexpr size_t PATH_FIELD_SIZE = 64;
constexpr size_t FILE_SIZE_SIZE = 4;
constexpr size_t CHUNK_LENGTH_SIZE = 2;
constexpr uint16_t MAX_CHUNK = 4096;

constexpr size_t ARCHIVE_NAME_SIZE = 12;

inline uint32_t little_endian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

inline void put_little_endian(uint8_t* bytes, uint32_t value, size_t count) {
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Disk n's archive: DATA001.DIP .. DATA099.DIP; disks 100 to 255 continue as DATA100.DIP.
inline void archive_name(uint8_t disk, char (&name)[ARCHIVE_NAME_SIZE]) {
    std::snprintf(name, sizeof name, "DATA%03u.DIP", static_cast<unsigned>(disk));
}

} // namespace quilmor
