// Installs a set of floppies holding about 24 MB with QUILMOR on the headless machine and
// copies the same tree with cp -r in the same run; prints both throughputs and their ratio.
// Disks are changed by moving the current directory to the next disk's directory.
#include "installer/quilmor.h"
#include "platform/headless.h"
#include "platform/keys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void write_file(const fs::path& path, size_t size, uint32_t seed) {
    fs::create_directories(path.parent_path());
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// A game-like tree: a few large pictures and many small files in subdirectories.
uint64_t make_tree(const fs::path& dir) {
    uint64_t total = 0;
    for (int i = 0; i < 8; ++i) {
        write_file(dir / "PICTURES" / ("PIC" + std::to_string(i) + ".RAW"), 2'000'000, i);
        total += 2'000'000;
    }
    for (int i = 0; i < 400; ++i) {
        const size_t size = 5'000 + static_cast<size_t>(i) * 97;
        write_file(dir / ("SET" + std::to_string(i % 10)) / ("F" + std::to_string(i) + ".DAT"),
                   size, 100 + i);
        total += size;
    }
    return total;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double install(const fs::path& disks, const fs::path& destination) {
    fs::remove_all(destination);
    std::vector<fs::path> disk_dirs;
    for (int n = 1; fs::exists(disks / ("DISK" + std::to_string(n))); ++n)
        disk_dirs.push_back(disks / ("DISK" + std::to_string(n)));
    const fs::path previous = fs::current_path();
    fs::current_path(disk_dirs[0]);
    pc::Headless h;
    const auto start = Clock::now();
    h.key(pc::KEY_ENTER).keys(destination.string()).key(pc::KEY_ENTER).key(pc::KEY_ENTER);
    h.start(quilmor::quilmor_main);
    for (size_t next = 1; next < disk_dirs.size() && !h.finished(); ++next) {
        fs::current_path(disk_dirs[next]); // the next disk in the drive
        h.key(pc::KEY_ENTER).resume();
    }
    const double elapsed = seconds_since(start);
    if (!h.text_contains("INSTALLATION COMPLETE")) {
        std::fprintf(stderr, "installation did not complete:\n%s\n", h.text_screen().c_str());
        std::exit(1);
    }
    h.key(pc::KEY_ENTER).resume();
    fs::current_path(previous);
    return elapsed;
}

double copy_with_cp(const fs::path& source, const fs::path& destination) {
    fs::remove_all(destination);
    const std::string command = "cp -r '" + source.string() + "' '" + destination.string() + "'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
    return seconds_since(start);
}

} // namespace

int main() {
    char name[] = "/tmp/quilmor-bench-XXXXXX";
    const fs::path root = mkdtemp(name);
    const uint64_t bytes = make_tree(root / "source");
    const std::string writer = std::string(MAKE_DISKS) + " '" + (root / "source").string() + "' '" +
                               (root / "disks").string() + "' >/dev/null";
    if (std::system(writer.c_str()) != 0)
        return 1;
    int disks = 0;
    while (fs::exists(root / "disks" / ("DISK" + std::to_string(disks + 1))))
        ++disks;

    double best_install = 1e9, best_copy = 1e9;
    for (int round = 0; round < 5; ++round) {
        best_install = std::min(best_install, install(root / "disks", root / "installed"));
        best_copy = std::min(best_copy, copy_with_cp(root / "source", root / "copied"));
    }
    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("tree: %.1f MB in 408 files, %d disks of 1.44 MB\n", mb, disks);
    std::printf("QUILMOR install: %.3f s  %.1f MB/s\n", best_install, mb / best_install);
    std::printf("cp -r          : %.3f s  %.1f MB/s\n", best_copy, mb / best_copy);
    std::printf("ratio (QUILMOR / cp): %.2f\n", best_copy / best_install);
    fs::remove_all(root);
    return 0;
}
