// What one save costs the player, from S in the cabin to the file lasting on the disk: the look
// at the file it replaces (whose captain it holds), then the save itself (the record packed, a
// temporary file written and synced, renamed over the old save, and the directory synced). It
// runs on the headless machine, through the same DOS services as the game, in a directory on
// the disk the saves go to: by default a fresh one beside the user's directory
// ($XDG_DATA_HOME, else ~/.local/share), removed afterwards. The aim is under 5 ms a save.
//
//     save_cost [--rounds N] [--dir DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cpu_time.h"
#include "directory_sync.h"
#include "game_state.h"
#include "headless.h"
#include "new_voyage.h"
#include "save.h"

namespace fs = std::filesystem;

namespace {

constexpr double AIM_MS = 5.0;

// A fresh directory beside where the user's saves go, so that it is on the same disk.
fs::path scratch_beside_the_saves() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path parent = xdg != nullptr && *xdg == '/' ? fs::path(xdg)
                            : home != nullptr && *home    ? fs::path(home) / ".local/share"
                                                          : fs::current_path();
    fs::create_directories(parent);
    std::string pattern = (parent / "velmaro-save-cost-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::exit(1);
    }
    return pattern;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 200;
    fs::path dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--dir DIR]\n", argv[0]);
            return 2;
        }
    }
    const bool own_dir = dir.empty();
    if (own_dir) {
        dir = scratch_beside_the_saves();
    }

    reset_new_voyage_form();
    std::strcpy(new_voyage_form.name, "MARCO VELA");
    new_voyage();
    int syncs = 0;
    pc::watch_directory_syncs([&](const std::string&) { ++syncs; });
    std::vector<double> wall_ms;
    double cpu_s = 0;
    pc::Headless machine;
    machine.directories(dir.string(), dir.string());
    machine.run([&] {
        char file_name[SAVE_FILE_NAME_SIZE];
        SaveSummary owner;
        const double cpu_start = cpu_seconds();
        for (int i = 0; i < rounds; ++i) {
            game_state.ducats = static_cast<int16_t>(i); // every save writes something new
            const auto start = std::chrono::steady_clock::now();
            game_save_file_name(file_name);
            read_save_summary(file_name, owner);
            if (!save_game(file_name)) {
                std::fprintf(stderr, "the save failed\n");
                std::exit(1);
            }
            const std::chrono::duration<double, std::milli> spent =
                std::chrono::steady_clock::now() - start;
            wall_ms.push_back(spent.count());
        }
        cpu_s = cpu_seconds() - cpu_start;
        return 0;
    });
    pc::watch_directory_syncs(nullptr);
    if (own_dir) {
        fs::remove_all(dir);
    }

    const double median = percentile(wall_ms, 0.5);
    std::printf("save_cost: %d saves of %s in %s\n", rounds, "MARCOVEL.SAV", dir.c_str());
    std::printf("  wall per save: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms\n", median,
                percentile(wall_ms, 0.9), percentile(wall_ms, 1.0));
    std::printf("  CPU per save (whole process): %.3f ms; directory syncs: %d\n",
                cpu_s * 1000.0 / rounds, syncs);
    std::printf("  aim: median under %.0f ms: %s\n", AIM_MS, median < AIM_MS ? "met" : "MISSED");
    return 0;
}
