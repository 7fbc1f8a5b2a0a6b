// Writes a set of installation disks from a directory tree: OUTPUT/DISK1, OUTPUT/DISK2, ...
// each holding DISK.ID and its DATA0nn.DIP, the stream split between disks only where an item
// ends, so that no disk holds more than the given size (files rounded up to 512-byte clusters,
// as on a floppy).
//
//   make_disks SOURCE OUTPUT [--disk-size BYTES] [--product NAME] [--directory DIR]
//              [--program FILE]
#include "archive_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quilmor;

namespace {

constexpr uint64_t CLUSTER_BYTES = 512;
constexpr uint64_t FLOPPY_BYTES = 1457664; // a 1.44 MB floppy's data area
constexpr unsigned MAX_DISKS = 255;

struct Options {
    fs::path source, output;
    uint64_t disk_size = FLOPPY_BYTES;
    std::string product = "VELMARO";
    std::string directory = "C:\\VELMARO";
    std::string program = "velmaro";
};

struct Entry {
    fs::path path;
    std::string name; // relative, "\" between directories
    uint32_t size = 0;
};

uint64_t clusters(uint64_t bytes) {
    return (bytes + CLUSTER_BYTES - 1) / CLUSTER_BYTES * CLUSTER_BYTES;
}

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

std::vector<Entry> collect(const fs::path& source) {
    std::vector<Entry> entries;
    for (const auto& item : fs::recursive_directory_iterator(source)) {
        if (item.is_directory()) {
            if (fs::is_empty(item.path()))
                std::cerr << "note: empty directory " << item.path() << " is not stored\n";
            continue;
        }
        if (!item.is_regular_file())
            continue;
        std::string name = fs::relative(item.path(), source).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        if (name.size() >= PATH_FIELD_SIZE)
            fail("name longer than " + std::to_string(PATH_FIELD_SIZE - 1) +
                 " characters: " + name);
        if (name.find(':') != std::string::npos)
            fail("name with a ':' cannot be installed: " + name);
        if (item.file_size() > UINT32_MAX)
            fail("file larger than 4 GB: " + name);
        entries.push_back({item.path(), name, static_cast<uint32_t>(item.file_size())});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Lays the record stream out on disks. The first pass only counts the disks; the second, given
// that count, writes them. Both make the same choices, so the count holds.
class SetWriter {
  public:
    SetWriter(const Options& options, const std::array<uint8_t, SET_ID_SIZE>& set_id,
              unsigned disk_count)
        : options_(options), set_id_(set_id), disk_count_(disk_count),
          payload_capacity_((options.disk_size - clusters(DISK_ID_SIZE)) / CLUSTER_BYTES *
                                CLUSTER_BYTES -
                            ARCHIVE_HEADER_SIZE) {}

    unsigned disks() const { return disk_; }

    void write_set(const std::vector<Entry>& entries) {
        text(TAG_PRODUCT, options_.product, PRODUCT_SIZE);
        text(TAG_DEFAULT_DIR, options_.directory, PATH_FIELD_SIZE);
        text(TAG_PROGRAM_FILE, options_.program, PATH_FIELD_SIZE);
        std::vector<uint8_t> chunk(MAX_CHUNK);
        for (const Entry& entry : entries) {
            tag(TAG_FILE_BEGIN);
            field(entry.name, PATH_FIELD_SIZE);
            uint8_t size[FILE_SIZE_SIZE];
            put_little_endian(size, entry.size, sizeof size);
            item(size, sizeof size);
            std::ifstream in;
            if (writing())
                in.open(entry.path, std::ios::binary);
            for (uint32_t left = entry.size; left > 0;) {
                tag(TAG_FILE_DATA);
                const uint16_t length = chunk_length(left);
                uint8_t bytes[CHUNK_LENGTH_SIZE];
                put_little_endian(bytes, length, sizeof bytes);
                item(bytes, sizeof bytes);
                if (writing() && !in.read(reinterpret_cast<char*>(chunk.data()), length))
                    fail("cannot read " + entry.path.string());
                item(chunk.data(), length);
                left -= length;
            }
            tag(TAG_FILE_END);
        }
        tag(TAG_END);
        finish_disk();
    }

  private:
    bool writing() const { return disk_count_ != 0; }

    void tag(uint8_t value) { item(&value, 1); }

    void field(const std::string& value, size_t size) {
        std::vector<uint8_t> bytes(size, 0);
        std::memcpy(bytes.data(), value.data(), std::min(value.size(), size - 1));
        item(bytes.data(), bytes.size());
    }

    void text(uint8_t value, const std::string& content, size_t size) {
        tag(value);
        field(content, size);
    }

    // The longest chunk that fits where its data will land, so that disks are filled to the
    // brim and a file may continue on the next one. Called with the data tag placed.
    uint16_t chunk_length(uint32_t left) const {
        uint64_t data_room = payload_capacity_ - CHUNK_LENGTH_SIZE; // length on a new disk
        if (room() > CHUNK_LENGTH_SIZE)
            data_room = room() - CHUNK_LENGTH_SIZE;
        else if (room() == CHUNK_LENGTH_SIZE)
            data_room = payload_capacity_; // the length ends this disk, the data opens the next
        return static_cast<uint16_t>(std::min<uint64_t>({left, MAX_CHUNK, data_room}));
    }

    uint64_t room() const { return disk_ == 0 ? 0 : payload_capacity_ - used_; }

    void item(const uint8_t* bytes, size_t length) {
        if (disk_ == 0 || length > room())
            start_disk();
        if (length > room())
            fail("an item does not fit on an empty disk");
        if (writing())
            archive_.write(reinterpret_cast<const char*>(bytes), static_cast<long>(length));
        used_ += length;
    }

    void start_disk() {
        finish_disk();
        if (++disk_ > MAX_DISKS)
            fail("the set needs more than " + std::to_string(MAX_DISKS) + " disks");
        used_ = 0;
        if (!writing())
            return;
        const fs::path dir = options_.output / ("DISK" + std::to_string(disk_));
        fs::create_directories(dir);
        std::array<uint8_t, DISK_ID_SIZE> id{};
        header(id.data(), DISK_ID_MAGIC, SET_ID_SIZE);
        std::ofstream(dir / DISK_ID_NAME, std::ios::binary)
            .write(reinterpret_cast<const char*>(id.data()), id.size());
        char name[ARCHIVE_NAME_SIZE];
        archive_name(static_cast<uint8_t>(disk_), name);
        archive_.open(dir / name, std::ios::binary | std::ios::trunc);
        std::array<uint8_t, ARCHIVE_HEADER_SIZE> top{};
        header(top.data(), ARCHIVE_MAGIC, ARCHIVE_SET_ID_SIZE);
        archive_.write(reinterpret_cast<const char*>(top.data()), top.size());
    }

    void header(uint8_t* out, const char (&magic)[4], size_t set_id_bytes) const {
        std::memcpy(out, magic, 4);
        out[4] = FORMAT_VERSION;
        out[5] = static_cast<uint8_t>(disk_);
        out[6] = static_cast<uint8_t>(disk_count_);
        std::memcpy(out + SET_ID_OFFSET, set_id_.data(), set_id_bytes);
    }

    void finish_disk() {
        if (archive_.is_open()) {
            archive_.close();
            if (!archive_)
                fail("cannot write disk " + std::to_string(disk_));
        }
    }

    const Options& options_;
    const std::array<uint8_t, SET_ID_SIZE>& set_id_;
    unsigned disk_count_;
    uint64_t payload_capacity_;
    unsigned disk_ = 0;
    uint64_t used_ = 0;
    std::ofstream archive_;
};

// Printable, so a set is easy to tell apart in a hex dump.
std::array<uint8_t, SET_ID_SIZE> fresh_set_id() {
    std::random_device random;
    std::array<uint8_t, SET_ID_SIZE> id{};
    for (uint8_t& c : id)
        c = static_cast<uint8_t>("0123456789ABCDEF"[random() % 16]);
    return id;
}

Options parse(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                fail("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--disk-size")
            options.disk_size = std::strtoull(value().c_str(), nullptr, 10);
        else if (arg == "--product")
            options.product = value();
        else if (arg == "--directory")
            options.directory = value();
        else if (arg == "--program")
            options.program = value();
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        fail("usage: make_disks SOURCE OUTPUT [--disk-size BYTES] [--product NAME] "
             "[--directory DIR] [--program FILE]");
    options.source = positional[0];
    options.output = positional[1];
    // Every item must fit on an empty disk: the largest is a 64-byte text field.
    if (options.disk_size < clusters(DISK_ID_SIZE) + 2 * CLUSTER_BYTES)
        fail("disk size too small: at least " +
             std::to_string(clusters(DISK_ID_SIZE) + 2 * CLUSTER_BYTES) + " bytes");
    if (!fs::is_directory(options.source))
        fail("not a directory: " + options.source.string());
    return options;
}

void remove_old_disks(const fs::path& output) {
    if (!fs::is_directory(output))
        return;
    for (const auto& item : fs::directory_iterator(output)) {
        const std::string name = item.path().filename().string();
        if (item.is_directory() && name.size() > 4 && name.compare(0, 4, "DISK") == 0 &&
            name.find_first_not_of("0123456789", 4) == std::string::npos)
            fs::remove_all(item.path());
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parse(argc, argv);
        const std::vector<Entry> entries = collect(options.source);
        const auto set_id = fresh_set_id();
        SetWriter count(options, set_id, 0);
        count.write_set(entries);
        remove_old_disks(options.output);
        SetWriter writer(options, set_id, count.disks());
        writer.write_set(entries);
        std::cout << entries.size() << " files on " << writer.disks() << " disk"
                  << (writer.disks() == 1 ? "" : "s") << " in " << options.output.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_disks: " << e.what() << "\n";
        return 1;
    }
}
