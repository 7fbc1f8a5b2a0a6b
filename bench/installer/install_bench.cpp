// QUILMOR on the headless machine against cp -r on the same trees, in the same run:
//   game-one-disk   a game-like tree of 25.7 MB (large pictures, many small files in
//                   subdirectories) as one disk;
//   flat-1000, flat-4000, flat-16000
//                   that many small files in one directory, as one disk;
//   game-floppies   the game-like tree on 1.44 MB floppies, the disks changed in one "drive"
//                   directory by a script between prompts (the change itself is not timed).
// Prints the median of both times per case, their throughput ratio and the case's aim. Both
// start from a warm page cache and no dirty data (a sync before each timed run) and take turns
// going first. The machine may be shared: compare medians of several runs.
//
//   install_bench [--rounds N] [CASE...]      (default: every case, 5 rounds)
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

constexpr uint64_t ONE_DISK_BYTES = 1ull << 30; // large enough that every set fits one disk

void write_file(const fs::path& path, size_t size, uint32_t seed) {
    fs::create_directories(path.parent_path());
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Tree {
    uint64_t bytes = 0;
    size_t files = 0;
};

// A game-like tree: a few large pictures and many small files in subdirectories.
Tree make_game_tree(const fs::path& dir) {
    Tree tree;
    for (int i = 0; i < 8; ++i) {
        write_file(dir / "PICTURES" / ("PIC" + std::to_string(i) + ".RAW"), 2'000'000, i);
        tree.bytes += 2'000'000;
        ++tree.files;
    }
    for (int i = 0; i < 400; ++i) {
        const size_t size = 5'000 + static_cast<size_t>(i) * 97;
        write_file(dir / ("SET" + std::to_string(i % 10)) / ("F" + std::to_string(i) + ".DAT"),
                   size, 100 + i);
        tree.bytes += size;
        ++tree.files;
    }
    return tree;
}

// `count` files of 1 to 3 KB in one directory, with 8.3 names.
Tree make_flat_tree(const fs::path& dir, int count) {
    Tree tree;
    for (int i = 0; i < count; ++i) {
        const size_t size = 1'000 + static_cast<size_t>(i * 37 % 2'000);
        write_file(dir / ("F" + std::to_string(i) + ".DAT"), size, 7 + i);
        tree.bytes += size;
        ++tree.files;
    }
    return tree;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<fs::path> disk_dirs(const fs::path& disks) {
    std::vector<fs::path> dirs;
    for (int n = 1; fs::exists(disks / ("DISK" + std::to_string(n))); ++n)
        dirs.push_back(disks / ("DISK" + std::to_string(n)));
    return dirs;
}

// Takes the disk out of the drive and puts the next one in, as a person with a disk image would.
void change_disk(const fs::path& drive, const fs::path& disk) {
    for (const auto& entry : fs::directory_iterator(drive))
        fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(disk))
        fs::copy_file(entry.path(), drive / entry.path().filename());
}

// Installs the set in `disks` from the drive directory into `destination`; answers the
// seconds spent, disk changes not counted.
double install(const fs::path& disks, const fs::path& drive, const fs::path& destination) {
    fs::remove_all(destination);
    const std::vector<fs::path> sets = disk_dirs(disks);
    change_disk(drive, sets[0]);
    ::sync();
    const fs::path previous = fs::current_path();
    fs::current_path(drive);
    pc::Headless h;
    double elapsed = 0;
    auto start = Clock::now();
    h.key(pc::KEY_ENTER).keys(destination.string()).key(pc::KEY_ENTER).key(pc::KEY_ENTER);
    h.start(quilmor::quilmor_main);
    for (size_t next = 1; next < sets.size() && !h.finished(); ++next) {
        elapsed += seconds_since(start);
        change_disk(drive, sets[next]);
        start = Clock::now();
        h.key(pc::KEY_ENTER).resume();
    }
    elapsed += seconds_since(start);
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

struct Case {
    const char* name;
    int flat_files;     // 0: the game-like tree
    uint64_t disk_size; // 0: floppies
    double aim;         // the least QUILMOR / cp throughput ratio aimed at, 0: none
    const char* aim_text;
};

const Case CASES[] = {
    {"game-one-disk", 0, ONE_DISK_BYTES, 0.8, "aim: at least 0.80 of cp on a one-disk set"},
    {"flat-1000", 1'000, ONE_DISK_BYTES, 0.8, "aim: at least 0.80 of cp on a one-disk set"},
    {"flat-4000", 4'000, ONE_DISK_BYTES, 0.8, "aim: at least 0.80 of cp on a one-disk set"},
    {"flat-16000", 16'000, ONE_DISK_BYTES, 0.5,
     "aim: within 2x of cp (ratio at least 0.50) at 16,000 files in one directory"},
    {"game-floppies", 0, 0, 0, "no aim beyond the one-disk figures: disks change by script"},
};

void run_case(const Case& c, const fs::path& root, int rounds) {
    const fs::path work = root / c.name;
    const Tree tree = c.flat_files ? make_flat_tree(work / "source", c.flat_files)
                                   : make_game_tree(work / "source");
    std::string writer = std::string(MAKE_DISKS) + " '" + (work / "source").string() + "' '" +
                         (work / "disks").string() + "'";
    if (c.disk_size)
        writer += " --disk-size " + std::to_string(c.disk_size);
    if (std::system((writer + " >/dev/null").c_str()) != 0)
        std::exit(1);
    const size_t disks = disk_dirs(work / "disks").size();
    fs::create_directories(work / "drive");

    // One untimed round of each first, so that neither pays for a cold start.
    install(work / "disks", work / "drive", work / "installed");
    copy_with_cp(work / "source", work / "copied");
    if (!same_tree(work / "source", work / "installed")) {
        std::fprintf(stderr, "%s: the installed tree differs from the source\n", c.name);
        std::exit(1);
    }
    std::vector<double> installs, copies;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0)
            installs.push_back(install(work / "disks", work / "drive", work / "installed"));
        copies.push_back(copy_with_cp(work / "source", work / "copied"));
        if (round % 2 != 0)
            installs.push_back(install(work / "disks", work / "drive", work / "installed"));
    }
    const double mb = static_cast<double>(tree.bytes) / 1e6;
    const double install_s = median(installs), copy_s = median(copies);
    const double ratio = copy_s / install_s;
    std::printf("%s: %.1f MB in %zu files, %zu disk%s; medians of %d runs each\n", c.name, mb,
                tree.files, disks, disks == 1 ? "" : "s", rounds);
    std::printf("  QUILMOR install: %7.3f s  %6.1f MB/s  (runs %.3f..%.3f s)\n", install_s,
                mb / install_s, *std::min_element(installs.begin(), installs.end()),
                *std::max_element(installs.begin(), installs.end()));
    std::printf("  cp -r          : %7.3f s  %6.1f MB/s  (runs %.3f..%.3f s)\n", copy_s,
                mb / copy_s, *std::min_element(copies.begin(), copies.end()),
                *std::max_element(copies.begin(), copies.end()));
    std::printf("  ratio (QUILMOR / cp throughput): %.2f   %s%s\n", ratio, c.aim_text,
                c.aim == 0       ? ""
                : ratio >= c.aim ? " (met)"
                                 : " (NOT met)");
    std::fflush(stdout);
    fs::remove_all(work);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            wanted.push_back(arg);
    }
    for (const std::string& asked : wanted) {
        if (std::none_of(std::begin(CASES), std::end(CASES),
                         [&asked](const Case& c) { return asked == c.name; })) {
            std::fprintf(stderr, "install_bench: no case '%s'\n", asked.c_str());
            return 2;
        }
    }
    char name[] = "/tmp/quilmor-bench-XXXXXX";
    const fs::path root = mkdtemp(name);
    for (const Case& c : CASES) {
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), c.name) != wanted.end())
            run_case(c, root, rounds);
    }
    fs::remove_all(root);
    return 0;
}
