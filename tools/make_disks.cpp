// The installation-disk writer as a command (see disk_writer.h):
//
//   make_disks SOURCE OUTPUT [--disk-size BYTES] [--product NAME] [--directory DIR]
//              [--program FILE] [--payload-sizes N[,N...]] [--cut-after ITEM[,ITEM...]]
//   make_disks SOURCE --list-items [the same options]
//
// --payload-sizes: the most bytes of the stream on disk 1, 2, ... (the last size holds for the
// disks after it), in place of --disk-size. --cut-after: a disk also ends after each item of
// that number (from 0, in stream order); a cut after the last item leaves an empty last disk.
// --list-items writes nothing and prints one line per item as it would lie: its number, disk,
// offset in the disk's stream, length and kind (tag, text, name, size, data-tag, length, data,
// file-end, end).
#include "disk_writer.h"

#include <charconv>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace disk_writer;

namespace {

constexpr const char* USAGE =
    "usage: make_disks SOURCE OUTPUT [--disk-size BYTES] [--product NAME] [--directory DIR] "
    "[--program FILE] [--payload-sizes N[,N...]] [--cut-after ITEM[,ITEM...]]\n"
    "       make_disks SOURCE --list-items [the same options]";

struct CommandLine {
    SetOptions set;
    bool list_items = false;
};

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// A comma-separated list of whole numbers, the value of `option`.
std::vector<uint64_t> numbers(const std::string& text, const std::string& option) {
    std::vector<uint64_t> values;
    const char* at = text.data();
    const char* const end = at + text.size();
    for (;;) {
        uint64_t value = 0;
        const auto [stop, error] = std::from_chars(at, end, value);
        if (error != std::errc() || (stop != end && *stop != ','))
            fail(option + " takes whole numbers separated by commas, not " + text);
        values.push_back(value);
        if (stop == end)
            return values;
        at = stop + 1;
    }
}

CommandLine parse(int argc, char** argv) {
    CommandLine line;
    SetOptions& options = line.set;
    std::vector<std::string> positional;
    bool sized = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                fail("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--disk-size") {
            const std::vector<uint64_t> size = numbers(value(), arg);
            if (size.size() != 1)
                fail("--disk-size takes one size");
            options.disk_size = size[0];
            sized = true;
        } else if (arg == "--payload-sizes") {
            options.payload_sizes = numbers(value(), arg);
        } else if (arg == "--cut-after") {
            for (uint64_t item : numbers(value(), arg))
                options.cuts.insert(item);
        } else if (arg == "--list-items") {
            line.list_items = true;
        } else if (arg == "--product") {
            options.product = value();
        } else if (arg == "--directory") {
            options.directory = value();
        } else if (arg == "--program") {
            options.program = value();
        } else if (arg.rfind("--", 0) == 0) {
            fail("unknown option " + arg + "\n" + USAGE);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < (line.list_items ? 1u : 2u) || positional.size() > 2)
        fail(USAGE);
    options.source = positional[0];
    if (positional.size() == 2)
        options.output = positional[1];
    if (sized && !options.payload_sizes.empty())
        fail("--disk-size and --payload-sizes cannot go together");
    return line;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const CommandLine line = parse(argc, argv);
        if (line.list_items) {
            const std::vector<SetItem> items = lay_out_set(line.set);
            for (size_t i = 0; i < items.size(); ++i)
                std::cout << i << ' ' << items[i].disk << ' ' << items[i].offset << ' '
                          << items[i].length << ' ' << item_kind_name(items[i].kind) << '\n';
            return 0;
        }
        const WrittenSet written = write_set(line.set);
        std::cout << written.files << " files on " << written.disks << " disk"
                  << (written.disks == 1 ? "" : "s") << " in " << line.set.output.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_disks: " << e.what() << "\n";
        return 1;
    }
}
