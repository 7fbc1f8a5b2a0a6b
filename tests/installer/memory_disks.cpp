/*
 * Builds installation sets byte by byte and serves them through file calls that touch only memory.
 * SetBuilder appends records to one continuous stream, and disks() cuts that stream at byte
 * offsets, so a record may begin on one disk and end on the next. MemoryFiles hands out handles
 * that point straight into the byte vectors of its drive and installed maps. ScriptedView changes
 * the drive when a prompt is shown, before enter_or_esc supplies the key.
 */
#include "memory_disks.h"

#include "records.h"

#include <algorithm>
#include <cstring>

namespace quilmor::testing {
namespace {

// Low byte first: 0x1234 with two bytes is stored as 0x34, 0x12.
void put_le(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::string archive_file(uint8_t disk) {
    char name[ARCHIVE_NAME_SIZE];
    archive_name(disk, name);
    return name;
}

} // namespace

Bytes disk_id(uint8_t disk, uint8_t count, const std::string& set_id) {
    Bytes id = {'D', 'S', 'K', '1', FORMAT_VERSION, disk, count, 0};
    id.insert(id.end(), set_id.begin(), set_id.end());
    // Zero-pads a short set_id and cuts a long one, so the block has its fixed size whatever the
    // caller passes.
    id.resize(DISK_ID_SIZE);
    return id;
}

Bytes archive_header(uint8_t disk, uint8_t count, const std::string& set_id) {
    Bytes header = {'D', 'I', 'P', '1', FORMAT_VERSION, disk, count, 0};
    header.insert(header.end(), set_id.begin(), set_id.end());
    header.resize(ARCHIVE_HEADER_SIZE);
    return header;
}

// Repeatable bytes: the same seed gives the same sequence, and a shorter pattern is a prefix of a
// longer one.
Bytes pattern(size_t size, uint8_t seed) {
    Bytes out(size);
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t& b : out) {
        x = x * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after very few steps, so the byte comes
        // from bits 16 to 23.
        b = static_cast<uint8_t>(x >> 16);
    }
    return out;
}

SetBuilder& SetBuilder::header(const std::string& product, const std::string& directory,
                               const std::string& program) {
    return tag(TAG_PRODUCT)
        .text(product, PRODUCT_SIZE)
        .tag(TAG_DEFAULT_DIR)
        .text(directory, PATH_FIELD_SIZE)
        .tag(TAG_PROGRAM_FILE)
        .text(program, PATH_FIELD_SIZE);
}

SetBuilder& SetBuilder::tag(uint8_t tag) {
    stream_.push_back(tag);
    return *this;
}

// The field is always exactly size bytes. A value that fills it or exceeds it leaves no
// terminating zero.
SetBuilder& SetBuilder::text(const std::string& value, size_t size) {
    Bytes field(size, 0);
    std::memcpy(field.data(), value.data(), std::min(value.size(), size));
    return raw(field);
}

SetBuilder& SetBuilder::begin(const std::string& name, uint32_t size) {
    tag(TAG_FILE_BEGIN).text(name, PATH_FIELD_SIZE);
    put_le(stream_, size, 4);
    return *this;
}

// Writes the tag and length without data, so a test can announce more or fewer bytes than follow.
SetBuilder& SetBuilder::chunk_length(uint16_t length) {
    tag(TAG_FILE_DATA);
    put_le(stream_, length, 2);
    return *this;
}

SetBuilder& SetBuilder::chunk(const Bytes& data) {
    return chunk_length(static_cast<uint16_t>(data.size())).raw(data);
}

SetBuilder& SetBuilder::raw(const Bytes& bytes) {
    stream_.insert(stream_.end(), bytes.begin(), bytes.end());
    return *this;
}

// 5000 bytes become chunks of 4096 and 904; empty content gets only its begin and end records.
SetBuilder& SetBuilder::file(const std::string& name, const Bytes& content) {
    begin(name, static_cast<uint32_t>(content.size()));
    for (size_t at = 0; at < content.size(); at += MAX_CHUNK) {
        const size_t length = std::min<size_t>(MAX_CHUNK, content.size() - at);
        chunk(Bytes(content.begin() + static_cast<long>(at),
                    content.begin() + static_cast<long>(at + length)));
    }
    return tag(TAG_FILE_END);
}

SetBuilder& SetBuilder::end() {
    return tag(TAG_END);
}

// Cuts must ascend and stay within the stream. With 250 bytes and a cut at 100, disk 1 of 2
// carries bytes 0 to 99 and disk 2 the rest; without cuts there is one disk.
std::vector<Disk> SetBuilder::disks(const std::vector<size_t>& cuts) const {
    std::vector<size_t> bounds = cuts;
    bounds.push_back(stream_.size());
    const auto count = static_cast<uint8_t>(bounds.size());
    std::vector<Disk> out;
    size_t from = 0;
    for (uint8_t n = 1; n <= count; ++n) {
        Disk disk{disk_id(n, count), archive_header(n, count), n};
        disk.archive.insert(disk.archive.end(), stream_.begin() + static_cast<long>(from),
                            stream_.begin() + static_cast<long>(bounds[n - 1]));
        from = bounds[n - 1];
        out.push_back(std::move(disk));
    }
    return out;
}

void MemoryFiles::insert(const Disk& disk) {
    drive.clear();
    drive[DISK_ID_NAME] = disk.disk_id;
    drive[archive_file(disk.number)] = disk.archive;
}

int MemoryFiles::open_count() const {
    return static_cast<int>(
        std::count_if(handles_.begin(), handles_.end(), [](const Open& o) { return o.in_use; }));
}

uint16_t MemoryFiles::open_read(const char* name, uint16_t& handle) {
    auto it = drive.find(name);
    if (it == drive.end())
        return 2;
    // The handle is the index of this slot. close() only marks slots, so numbers are not reused
    // and a closed handle keeps being refused. The slot borrows the map's vector, which must stay
    // in its map while the handle is in use.
    handles_.push_back({&it->second, 0, true});
    handle = static_cast<uint16_t>(handles_.size() - 1);
    return 0;
}

bool MemoryFiles::parent_exists(const std::string& path) const {
    const size_t cut = path.find_last_of("\\/");
    // A bare name, a leading slash and a drive root need no parent entry: "C:\\A" passes at once,
    // while "C:\\A\\B" needs "C:\\A" in directories.
    if (cut == std::string::npos || cut == 0 || (cut == 2 && path[1] == ':'))
        return true;
    return directories.count(path.substr(0, cut)) > 0;
}

uint16_t MemoryFiles::create(const char* name, uint16_t& handle) {
    if (!parent_exists(name))
        return 3;
    const std::string path = name;
    if (directories.count(path) || path.empty() || path.back() == '\\' || path.back() == '/')
        return 5; // a directory, as the name says
    created_order.push_back(name);
    Bytes& data = installed[name];
    // Creating an existing file empties it, and created_order then lists the name again.
    data.clear();
    handles_.push_back({&data, 0, true});
    handle = static_cast<uint16_t>(handles_.size() - 1);
    return 0;
}

uint16_t MemoryFiles::read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    if (handle >= handles_.size() || !handles_[handle].in_use)
        return 6;
    if (read_error != 0)
        return read_error;
    Open& f = handles_[handle];
    // A position past the end counts as nothing left, giving a successful read of zero bytes
    // instead of a wrapped-around subtraction.
    const size_t left = f.data->size() - std::min(f.position, f.data->size());
    done = static_cast<uint16_t>(std::min<size_t>(count, left));
    if (done > 0)
        std::memcpy(buffer, f.data->data() + f.position, done);
    f.position += done;
    return 0;
}

uint16_t MemoryFiles::write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    if (handle >= handles_.size() || !handles_[handle].in_use)
        return 6;
    Open& f = handles_[handle];
    // A full disk shows as a short count with result 0, not as an error. With room for 3, a write
    // of 10 stores 3 bytes and the next one stores none.
    done = static_cast<uint16_t>(std::min<size_t>(count, write_room));
    write_room -= done;
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (done == 0)
        return 0;
    // Grows only when needed, so rewriting earlier bytes keeps the tail; a gap left by seeking
    // past the end is filled with zeros.
    if (f.data->size() < f.position + done)
        f.data->resize(f.position + done);
    std::memcpy(f.data->data() + f.position, in, done);
    f.position += done;
    return 0;
}

uint16_t MemoryFiles::seek(uint16_t handle, int32_t offset, SeekFrom from, uint32_t& position) {
    if (handle >= handles_.size() || !handles_[handle].in_use)
        return 6;
    Open& f = handles_[handle];
    // Any origin other than FROM_END counts from the start. In a 100-byte file, offset -4 from the
    // end gives position 96.
    const int64_t base = from == FROM_END ? static_cast<int64_t>(f.data->size()) : 0;
    f.position = static_cast<size_t>(base + offset);
    position = static_cast<uint32_t>(f.position);
    return 0;
}

uint16_t MemoryFiles::close(uint16_t handle) {
    if (handle >= handles_.size() || !handles_[handle].in_use)
        return 6;
    handles_[handle].in_use = false;
    return 0;
}

uint16_t MemoryFiles::mkdir(const char* name) {
    if (directories.count(name) || installed.count(name))
        return 5;
    if (!parent_exists(name))
        return 3;
    // Comes after the other checks, so the set error appears only where the directory would
    // otherwise be made, and nothing is recorded.
    if (mkdir_error != 0)
        return mkdir_error;
    created_order.push_back(name);
    directories.insert(name);
    return 0;
}

// Holds a reference to files, which must outlive the view.
ScriptedView::ScriptedView(MemoryFiles& files, std::vector<Disk> disks)
    : files_(files), disks_(std::move(disks)) {}

void ScriptedView::show(Shown what, const Installation& state) {
    shown.push_back(what);
    // Remembered here only, so total_at_prompt holds the last value drawn, while total_accepted is
    // computed afresh on acceptance.
    if (what == Shown::ItemRead)
        total_drawn_ = total_progress(state);
    if (what == Shown::DiskAccepted)
        total_accepted.push_back(total_progress(state));
    if (what != Shown::DiskPrompt)
        return;
    asked_ = state.disk;
    attempt_ = 0;
    prompts.push_back(state.disk);
    total_at_prompt.push_back(total_drawn_);
    // Disks are numbered from 1 and stored from 0. A number outside the set leaves the drive
    // empty.
    if (asked_ >= 1 && asked_ <= disks_.size())
        files_.insert(disks_[asked_ - 1]);
    else
        files_.drive.clear();
}

bool ScriptedView::enter_or_esc() {
    // Attempts count from 0 and restart at each prompt, so a callback can refuse or swap the disk
    // on one try and act differently on the next.
    return answer ? answer(asked_, attempt_++) : true;
}

} // namespace quilmor::testing
