// Arbitrary disk sets through the disk check and the record loop, on disks and a hard disk in
// memory. Whatever the archive says, every directory and file the installer makes must lie
// below the destination, every file must be closed at the end, and the run must end.
#include "disk_set_input.h"
#include "records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    return 0;
}
