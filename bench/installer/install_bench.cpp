// Installs a set of floppies holding about 26 MB with QUILMOR on the headless machine and
// copies the same tree with cp -r in the same run; prints the median of both throughputs and
// their ratio. Disks are changed by moving the current directory to the next disk's directory.
// Both start from a warm page cache and no dirty data (a sync before each timed run), and take
// turns going first.
#include "installer/quilmor.h"
#include "platform/headless.h"
#include "platform/keys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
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
uint64_t make_tree(const fs::path& dir, size_t& files) {
    uint64_t total = 0;
    files = 0;
    for (int i = 0; i < 8; ++i) {
        write_file(dir / "PICTURES" / ("PIC" + std::to_string(i) + ".RAW"), 2'000'000, i);
        total += 2'000'000;
        ++files;
    }
    for (int i = 0; i < 400; ++i) {
        const size_t size = 5'000 + static_cast<size_t>(i) * 97;
        write_file(dir / ("SET" + std::to_string(i % 10)) / ("F" + std::to_string(i) + ".DAT"),
                   size, 100 + i);
        total += size;
        ++files;
    }
    return total;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double install(const fs::path& disks, const fs::path& destination) {
    fs::remove_all(destination);
    ::sync();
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

extern "C" char** environ;

// cp is started directly, without a shell in between.
double copy_with_cp(const fs::path& source, const fs::path& destination) {
    fs::remove_all(destination);
    ::sync();
    std::string from = source.string(), to = destination.string();
    char cp[] = "cp", recursive[] = "-r";
    char* argv[] = {cp, recursive, from.data(), to.data(), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
    return seconds_since(start);
}

bool same_tree(const fs::path& a, const fs::path& b) {
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        const fs::path other = b / fs::relative(entry.path(), a);
        ++count;
        if (entry.is_directory() != fs::is_directory(other))
            return false;
        if (!entry.is_directory()) {
            std::ifstream x(entry.path(), std::ios::binary), y(other, std::ios::binary);
            if (!y || !std::equal(std::istreambuf_iterator<char>(x), {},
                                  std::istreambuf_iterator<char>(y), {}))
                return false;
        }
    }
    size_t other_count = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(b))
        ++other_count;
    return count == other_count;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    char name[] = "/tmp/quilmor-bench-XXXXXX";
    const fs::path root = mkdtemp(name);
    size_t files = 0;
    const uint64_t bytes = make_tree(root / "source", files);
    const std::string writer = std::string(MAKE_DISKS) + " '" + (root / "source").string() + "' '" +
                               (root / "disks").string() + "' >/dev/null";
    if (std::system(writer.c_str()) != 0)
        return 1;
    int disks = 0;
    while (fs::exists(root / "disks" / ("DISK" + std::to_string(disks + 1))))
        ++disks;

    // One untimed round of each first, so that neither pays for a cold start.
    install(root / "disks", root / "installed");
    copy_with_cp(root / "source", root / "copied");
    if (!same_tree(root / "source", root / "installed")) {
        std::fprintf(stderr, "the installed tree differs from the source\n");
        return 1;
    }
    constexpr int ROUNDS = 9;
    std::vector<double> installs, copies;
    for (int round = 0; round < ROUNDS; ++round) {
        if (round % 2 == 0)
            installs.push_back(install(root / "disks", root / "installed"));
        copies.push_back(copy_with_cp(root / "source", root / "copied"));
        if (round % 2 != 0)
            installs.push_back(install(root / "disks", root / "installed"));
    }
    const double mb = static_cast<double>(bytes) / 1e6;
    const double install_s = median(installs), copy_s = median(copies);
    std::printf("tree: %.1f MB in %zu files, %d disks of 1.44 MB; medians of %d runs each\n", mb,
                files, disks, ROUNDS);
    std::printf("QUILMOR install: %.3f s  %6.1f MB/s  (runs %.3f..%.3f s)\n", install_s,
                mb / install_s, *std::min_element(installs.begin(), installs.end()),
                *std::max_element(installs.begin(), installs.end()));
    std::printf("cp -r          : %.3f s  %6.1f MB/s  (runs %.3f..%.3f s)\n", copy_s, mb / copy_s,
                *std::min_element(copies.begin(), copies.end()),
                *std::max_element(copies.begin(), copies.end()));
    std::printf("ratio (QUILMOR / cp throughput): %.2f\n", copy_s / install_s);
    fs::remove_all(root);
    return 0;
}
