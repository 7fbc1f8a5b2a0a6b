// Arbitrary disk sets through the disk check and the record loop, on disks and a hard disk in
// memory. Whatever the archive says, every directory and file the installer makes must lie
// below the destination, every file must be closed at the end, the run must end, and every file
// must hold what the archive holds for it: all of it once the file is complete, the start of it
// where the installation stopped.
#include "disk_set_input.h"
#include "records.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace quilmor;
using namespace quilmor::testing;

namespace {

void require(bool ok, const char* what, const std::string& path) {
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", what, path.c_str());
        std::abort();
    }
}

// Below `destination`: under it by name, with no drive and no parent component of its own.
void check_confined(const std::string& path, const std::string& destination) {
    require(path.compare(0, destination.size(), destination) == 0, "outside", path);
    std::string rest = path.substr(destination.size());
    if (!destination.empty()) {
        if (rest.empty())
            return; // the destination itself
        require(rest[0] == '\\', "outside", path);
        rest.erase(0, 1);
    }
    require(!rest.empty() && rest[0] != '\\' && rest[0] != '/', "absolute", path);
    require(rest.find(':') == std::string::npos, "drive", path);
    size_t from = 0;
    for (;;) {
        const size_t end = rest.find_first_of("\\/", from);
        require(rest.substr(from, end - from) != "..", "parent", path);
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
}

// The disks' payloads read item by item as the format lets them be read: an item lies whole
// on one disk, and an exhausted disk gives way to the next.
class Stream {
  public:
    explicit Stream(const std::vector<Disk>& disks) : disks_(disks) {}

    const uint8_t* take(size_t length) {
        for (; disk_ < disks_.size(); ++disk_, at_ = ARCHIVE_HEADER_SIZE) {
            const Bytes& archive = disks_[disk_].archive;
            const size_t left = archive.size() > at_ ? archive.size() - at_ : 0;
            if (left >= length) {
                at_ += length;
                return archive.data() + at_ - length;
            }
            if (left != 0)
                return nullptr;
        }
        return nullptr;
    }

  private:
    const std::vector<Disk>& disks_;
    size_t disk_ = 0, at_ = ARCHIVE_HEADER_SIZE;
};

// The data the archive holds for each file, in stream order, as far as its records can be read
// in order; sizes and names are the installer's to check.
std::vector<Bytes> stored_files(const std::vector<Disk>& disks) {
    Stream stream(disks);
    for (size_t field : {PRODUCT_SIZE, PATH_FIELD_SIZE, PATH_FIELD_SIZE}) {
        if (!stream.take(1) || !stream.take(field))
            return {};
    }
    std::vector<Bytes> files;
    bool open = false;
    for (const uint8_t* tag; (tag = stream.take(1)) != nullptr;) {
        if (*tag == TAG_FILE_BEGIN && !open && stream.take(PATH_FIELD_SIZE) &&
            stream.take(FILE_SIZE_SIZE)) {
            files.emplace_back();
            open = true;
        } else if (*tag == TAG_FILE_DATA && open) {
            const uint8_t* length_bytes = stream.take(CHUNK_LENGTH_SIZE);
            const size_t length = length_bytes ? little_endian(length_bytes, CHUNK_LENGTH_SIZE) : 0;
            const uint8_t* data =
                length >= 1 && length <= MAX_CHUNK ? stream.take(length) : nullptr;
            if (!data)
                break;
            files.back().insert(files.back().end(), data, data + length);
        } else if (*tag == TAG_FILE_END && open) {
            open = false;
        } else {
            break;
        }
    }
    return files;
}

// Each file the installer made holds the archive's data for it: all of it when the file was
// completed, its start when the installation stopped in it. A file made again under the same
// name counts in its last version only.
void check_contents(const MemoryFiles& files, const Installation& state, Step step,
                    const std::vector<Disk>& disks) {
    std::vector<std::string> made;
    for (const std::string& name : files.created_order) {
        if (files.installed.count(name))
            made.push_back(name);
    }
    const std::vector<Bytes> stored = stored_files(disks);
    require(made.size() <= stored.size(), "more files than the archive holds", "");
    if (step == Step::Complete)
        require(made.size() == stored.size(), "files missing", "");
    std::set<std::string> later;
    for (size_t k = made.size(); k-- > 0;) {
        if (!later.insert(made[k]).second)
            continue;
        const Bytes& installed = files.installed.at(made[k]);
        const Bytes& expected = stored[k];
        const bool complete = k < state.files_completed;
        require(complete ? installed == expected
                         : installed.size() <= expected.size() &&
                               std::equal(installed.begin(), installed.end(), expected.begin()),
                complete ? "content differs" : "content differs from the start", made[k]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DiskSetInput input = parse_disk_set(data, size);
    MemoryFiles files;
    ScriptedView view(files, input.disks);
    view.answer = [](uint8_t, int attempt) { return attempt == 0; }; // a refused disk: ESC
    Installation state;

    Step step = ask_for_disk(state, files, view);
    if (step == Step::Ok)
        step = read_header(state, files, view);
    const std::string destination = input.empty_destination ? "" : "C:\\DEST";
    if (step == Step::Ok) {
        std::strcpy(state.destination, destination.c_str());
        if (!destination.empty())
            step = make_directories(state, files, state.destination, true);
    }
    if (step == Step::Ok) {
        state.copying = true;
        step = run_record_loop(state, files, view);
    }
    close_all(state, files);

    require(files.open_count() == 0, "files left open", "");
    for (const std::string& made : files.created_order) {
        if (destination.empty() || made != "C:\\DEST")
            check_confined(made, destination);
    }
    check_contents(files, state, step, input.disks);
    return 0;
}
