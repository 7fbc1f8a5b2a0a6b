/*
 * Turns a directory tree into a numbered set of disks by passing one stream of records through a
 * placement rule that decides, item by item, which disk each lands on. write_set collects the
 * files, runs SetWriter once to learn the disk count, clears the old disks and runs it again over
 * the same entries to write, because each disk's headers carry the total. lay_out_set stops after
 * the counting run and returns the placements. Within a run, lay_out produces the items, item
 * places them, and start_disk and finish_disk change archives when the disk number moves on.
 */
#include "disk_writer.h"

#include "archive_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace quilmor;

namespace disk_writer {
namespace {

constexpr uint64_t CLUSTER_BYTES = 512;
constexpr unsigned MAX_DISKS = 255;
// Indexed by the numeric value of ItemKind, so the order here must match the enum's.
constexpr const char* KIND_NAMES[] = {"tag",    "text", "name",     "size", "data-tag",
                                      "length", "data", "file-end", "end"};

struct Entry {
    fs::path path;
    std::string name; // relative, "\" between directories
    // Taken once when the tree is collected; both passes split the file by this number, so they
    // agree even if the file changes in between.
    uint32_t size = 0;
};

// Rounds up to whole clusters: 0 stays 0, 1 and 512 give 512, 513 gives 1024.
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
        // The field keeps one byte for the terminating zero, so a name may have at most
        // PATH_FIELD_SIZE - 1 characters and field never has to shorten it.
        if (name.size() >= PATH_FIELD_SIZE)
            fail("name longer than " + std::to_string(PATH_FIELD_SIZE - 1) +
                 " characters: " + name);
        if (name.find(':') != std::string::npos)
            fail("name with a ':' cannot be installed: " + name);
        if (item.file_size() > UINT32_MAX)
            fail("file larger than 4 GB: " + name);
        entries.push_back({item.path(), name, static_cast<uint32_t>(item.file_size())});
    }
    // Directory iteration has no specified order. Sorting keeps item numbers the same from run to
    // run for an unchanged tree, so numbers from a listing can be used as cuts.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Lays the record stream out on disks. The first pass only counts the disks and items (and
// lists them when asked); the second, given the disk count, writes them. Both make the same
// choices, so the count holds.
class SetWriter {
  public:
    SetWriter(const SetOptions& options, const std::array<uint8_t, SET_ID_SIZE>& set_id,
              unsigned disk_count, std::vector<SetItem>* items = nullptr)
        : options_(options), set_id_(set_id), disk_count_(disk_count), listing_(items) {}

    unsigned disks() const { return place_.disk; }
    uint64_t items() const { return items_; }

    void lay_out(const std::vector<Entry>& entries) {
        text(TAG_PRODUCT, options_.product, PRODUCT_SIZE);
        text(TAG_DEFAULT_DIR, options_.directory, PATH_FIELD_SIZE);
        text(TAG_PROGRAM_FILE, options_.program, PATH_FIELD_SIZE);
        std::vector<uint8_t> chunk(MAX_CHUNK);
        for (const Entry& entry : entries) {
            tag(TAG_FILE_BEGIN, ItemKind::TAG);
            field(entry.name, PATH_FIELD_SIZE, ItemKind::NAME);
            uint8_t size[FILE_SIZE_SIZE];
            put_little_endian(size, entry.size, sizeof size);
            item(ItemKind::SIZE, size, sizeof size);
            std::ifstream in;
            // The counting pass works from the recorded sizes alone and never opens the source
            // files.
            if (writing())
                in.open(entry.path, std::ios::binary);
            // An empty file skips this loop and is stored as its begin tag, name, size and end tag
            // only.
            for (uint32_t left = entry.size; left > 0;) {
                tag(TAG_FILE_DATA, ItemKind::DATA_TAG);
                const uint16_t length = chunk_length(left);
                uint8_t bytes[CHUNK_LENGTH_SIZE];
                put_little_endian(bytes, length, sizeof bytes);
                item(ItemKind::LENGTH, bytes, sizeof bytes);
                // A file that has become shorter since it was collected fails here, as its
                // recorded size can no longer be met.
                if (writing() && !in.read(reinterpret_cast<char*>(chunk.data()), length))
                    fail("cannot read " + entry.path.string());
                item(ItemKind::DATA, chunk.data(), length);
                left -= length;
            }
            tag(TAG_FILE_END, ItemKind::FILE_END);
        }
        tag(TAG_END, ItemKind::END);
        if (place_.cut) { // the last item ends its disk: an empty one follows
            place_ = {place_.disk + 1, 0, false};
            start_disk();
        }
        finish_disk();
    }

  private:
    // Where the stream stands after an item: its disk (0 before the first item), the bytes on
    // that disk, and whether the disk ends there.
    struct Place {
        unsigned disk = 0;
        uint64_t used = 0;
        bool cut = false;
    };

    // A disk count of 0 marks the counting pass. A real set has at least one disk, so the two
    // cannot be confused.
    bool writing() const { return disk_count_ != 0; }

    uint64_t capacity(unsigned disk) const {
        // DISK.ID takes whole clusters and the archive gets the whole clusters that remain, less
        // its own header. If DISK.ID takes one cluster, a disk size of 2000 leaves 1488, rounded
        // down to 1024 before the header is taken off.
        if (options_.payload_sizes.empty())
            return (options_.disk_size - clusters(DISK_ID_SIZE)) / CLUSTER_BYTES * CLUSTER_BYTES -
                   ARCHIVE_HEADER_SIZE;
        // Disks count from 1. With sizes 100 and 200, disk 1 holds 100 and disks 2, 3 and later
        // hold 200 each.
        return options_.payload_sizes[std::min<size_t>(disk, options_.payload_sizes.size()) - 1];
    }

    uint64_t room(const Place& at) const {
        // Disk 0 and a cut disk have no room, which forces the next item onto a new disk. The test
        // for disk 0 also keeps capacity from being asked about a disk that does not exist.
        return at.disk == 0 || at.cut ? 0 : capacity(at.disk) - at.used;
    }

    // Where item number `index`, of `length` bytes, leaves the stream when placed after `at`.
    Place after(const Place& at, uint64_t index, uint64_t length) const {
        Place next = at;
        if (length > room(at))
            next = {at.disk + 1, 0, false};
        next.used += length;
        // The cut belongs to the item just placed and takes effect on the following one. With a
        // cut after item 0, the first tag is alone on disk 1 and the product text opens disk 2.
        next.cut = options_.cuts.count(index) > 0;
        return next;
    }

    void tag(uint8_t value, ItemKind kind) { item(kind, &value, 1); }

    void field(const std::string& value, size_t size, ItemKind kind) {
        std::vector<uint8_t> bytes(size, 0);
        // At most size - 1 bytes are copied into a zeroed buffer, so the field always ends in a
        // zero; a longer product, directory or program text is shortened.
        std::memcpy(bytes.data(), value.data(), std::min(value.size(), size - 1));
        item(kind, bytes.data(), bytes.size());
    }

    void text(uint8_t value, const std::string& content, size_t size) {
        tag(value, ItemKind::TAG);
        field(content, size, ItemKind::TEXT);
    }

    // The longest chunk that fits where its data will land, so that disks are filled to the
    // brim and a file may continue on the next one. Called with the data tag placed.
    uint16_t chunk_length(uint32_t left) const {
        // The length item is not placed yet, so its landing place is worked out first; it may
        // itself move to a new disk. If it leaves 8 bytes there, a file with 500 bytes left gets a
        // chunk of at most 8, and the rest follows under new tags and lengths.
        const Place length_at = after(place_, items_, CHUNK_LENGTH_SIZE);
        uint64_t data_room = room(length_at);
        if (data_room == 0) // the length ends its disk, the data opens the next
            data_room = capacity(length_at.disk + 1);
        return static_cast<uint16_t>(std::min<uint64_t>({left, MAX_CHUNK, data_room}));
    }

    void item(ItemKind kind, const uint8_t* bytes, size_t length) {
        const Place next = after(place_, items_, length);
        const bool new_disk = next.disk != place_.disk;
        // The place must move before start_disk runs, which takes the new disk's number from it.
        place_ = next;
        if (new_disk)
            start_disk();
        // The used count already includes this item, so subtracting its length gives its start.
        // Offsets leave out the archive header.
        if (listing_)
            listing_->push_back({place_.disk, place_.used - length, length, kind});
        if (writing())
            archive_.write(reinterpret_cast<const char*>(bytes), static_cast<long>(length));
        ++items_;
    }

    void start_disk() {
        // The previous archive has to be closed first, since opening a stream that is already open
        // fails.
        finish_disk();
        // The disk number and the count are stored in one byte each. The counting pass makes this
        // check too, so a set that is too large is refused before old disks are removed.
        if (place_.disk > MAX_DISKS)
            fail("the set needs more than " + std::to_string(MAX_DISKS) + " disks");
        if (!writing())
            return;
        const fs::path dir = options_.output / ("DISK" + std::to_string(place_.disk));
        fs::create_directories(dir);
        std::array<uint8_t, DISK_ID_SIZE> id{};
        header(id.data(), DISK_ID_MAGIC, SET_ID_SIZE);
        std::ofstream(dir / DISK_ID_NAME, std::ios::binary)
            .write(reinterpret_cast<const char*>(id.data()), id.size());
        char name[ARCHIVE_NAME_SIZE];
        archive_name(static_cast<uint8_t>(place_.disk), name);
        archive_.open(dir / name, std::ios::binary | std::ios::trunc);
        archive_disk_ = place_.disk;
        std::array<uint8_t, ARCHIVE_HEADER_SIZE> top{};
        header(top.data(), ARCHIVE_MAGIC, ARCHIVE_SET_ID_SIZE);
        archive_.write(reinterpret_cast<const char*>(top.data()), top.size());
    }

    // Shared by DISK.ID and the archive, which differ in magic and in how many bytes of the set's
    // identifier they carry. The caller's buffer must be zeroed and hold SET_ID_OFFSET +
    // set_id_bytes bytes.
    void header(uint8_t* out, const char (&magic)[4], size_t set_id_bytes) const {
        std::memcpy(out, magic, 4);
        out[4] = FORMAT_VERSION;
        out[5] = static_cast<uint8_t>(place_.disk);
        out[6] = static_cast<uint8_t>(disk_count_);
        std::memcpy(out + SET_ID_OFFSET, set_id_.data(), set_id_bytes);
    }

    void finish_disk() {
        if (archive_.is_open()) {
            archive_.close();
            if (!archive_)
                fail("cannot write disk " + std::to_string(archive_disk_));
        }
    }

    // Both references are kept, not copied, so the options and the identifier must outlive the
    // writer.
    const SetOptions& options_;
    const std::array<uint8_t, SET_ID_SIZE>& set_id_;
    unsigned disk_count_;
    std::vector<SetItem>* listing_;
    Place place_;
    uint64_t items_ = 0;
    std::ofstream archive_;
    // Needed for the error message: when start_disk closes the old archive, place_ already names
    // the next disk.
    unsigned archive_disk_ = 0;
};

// Printable, so a set is easy to tell apart in a hex dump.
std::array<uint8_t, SET_ID_SIZE> fresh_set_id() {
    std::random_device random;
    std::array<uint8_t, SET_ID_SIZE> id{};
    for (uint8_t& c : id)
        c = static_cast<uint8_t>("0123456789ABCDEF"[random() % 16]);
    return id;
}

void remove_old_disks(const fs::path& output) {
    if (!fs::is_directory(output))
        return;
    for (const auto& item : fs::directory_iterator(output)) {
        const std::string name = item.path().filename().string();
        // Only directories named DISK followed by nothing but digits go: DISK12 is removed, while
        // DISK, DISK1A and a plain file DISK1 stay. Without this, a smaller set would leave the
        // last disks of a larger one behind.
        if (item.is_directory() && name.size() > 4 && name.compare(0, 4, "DISK") == 0 &&
            name.find_first_not_of("0123456789", 4) == std::string::npos)
            fs::remove_all(item.path());
    }
}

// Every item that cannot be split must fit on an empty disk: the largest is a 64-byte text
// field.
void check_sizes(const SetOptions& options) {
    // This also keeps the unsigned subtraction in capacity from wrapping around.
    if (options.disk_size < clusters(DISK_ID_SIZE) + 2 * CLUSTER_BYTES)
        fail("disk size too small: at least " +
             std::to_string(clusters(DISK_ID_SIZE) + 2 * CLUSTER_BYTES) + " bytes");
    for (uint64_t size : options.payload_sizes) {
        if (size < PATH_FIELD_SIZE)
            fail("payload size too small: at least " + std::to_string(PATH_FIELD_SIZE) + " bytes");
    }
    if (!fs::is_directory(options.source))
        fail("not a directory: " + options.source.string());
}

// The first pass over the set, which the cuts must lie within: its items when asked, and its
// disk count.
unsigned count_set(const SetOptions& options, const std::vector<Entry>& entries,
                   const std::array<uint8_t, SET_ID_SIZE>& set_id, std::vector<SetItem>* items) {
    SetWriter count(options, set_id, 0, items);
    count.lay_out(entries);
    // The set is ordered, so checking the largest cut covers them all. With 10 items, a cut after
    // 9 is accepted and leaves an empty last disk; 10 is refused.
    if (!options.cuts.empty() && *options.cuts.rbegin() >= count.items())
        fail("no item " + std::to_string(*options.cuts.rbegin()) + " to cut after: the set has " +
             std::to_string(count.items()) + " items");
    return count.disks();
}

} // namespace

const char* item_kind_name(ItemKind kind) {
    return KIND_NAMES[static_cast<int>(kind)];
}

std::vector<SetItem> lay_out_set(const SetOptions& options) {
    check_sizes(options);
    // Only header reads the identifier, and a counting pass never gets that far.
    const std::array<uint8_t, SET_ID_SIZE> no_set_id{};
    std::vector<SetItem> items;
    count_set(options, collect(options.source), no_set_id, &items);
    return items;
}

WrittenSet write_set(const SetOptions& options) {
    check_sizes(options);
    const std::vector<Entry> entries = collect(options.source);
    const auto set_id = fresh_set_id();
    const unsigned disks = count_set(options, entries, set_id, nullptr);
    // Removal waits until the sizes, names, cuts and disk count have been accepted, so a refusal
    // on those grounds leaves the earlier set in place.
    remove_old_disks(options.output);
    SetWriter writer(options, set_id, disks);
    writer.lay_out(entries);
    return {entries.size(), writer.disks()};
}

} // namespace disk_writer
