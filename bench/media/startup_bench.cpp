// Wall time from the start of the game program to the intro picture on the screen, on the
// headless machine (its virtual clock makes the waits of start-up cost nothing, so what is left
// is the work: configuration, mode set, FM chip and DSP detection, font, cursor, palette and
// picture). Runs in the data directory when it holds the game's files, else on small stand-in
// files in a temporary directory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless.h"
#include "startup.h"

namespace {

using Clock = std::chrono::steady_clock;

void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string font_file() {
    std::string bytes = "DFT1";
    bytes += std::string{1, 32, 96, 8, 8};
    for (int i = 0; i < 768; ++i) {
        bytes += static_cast<char>(i * 37);
    }
    return bytes;
}

std::string cursor_file() {
    std::string bytes = "DSPR";
    bytes += std::string{1, 16, 16, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    bytes += std::string(768, '\x20');
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i % 17 < 3 ? 1 + i % 3 : 0);
    }
    return bytes;
}

// Stand-in files; the intro picture is a gradient whose last byte is 239.
std::filesystem::path make_stand_in_files() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    std::filesystem::current_path(pattern);
    write_file("VELMARO.CFG", "VELMARO_CONFIG=1\r\nSOUND=1\r\n");
    write_file("MORVELIN.DFT", font_file());
    write_file("CURSOR.SPR", cursor_file());
    std::string picture(64000, '\0');
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<char>(i * 240 / 64000);
    }
    write_file("INTRO_SC.RAW", picture);
    write_file("INTRO_SC.PAL", std::string(768, '\x10'));
    write_file("SPLASH.RAW", picture);
    write_file("SPLASH.PAL", std::string(768, '\x10'));
    return pattern;
}

std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One start of the program; answers the microseconds until the intro picture is whole on the
// screen, as seen at the first quiet point that shows it (where the window would present it).
double time_to_intro_us(const std::string& intro) {
    pc::Headless harness;
    const auto start = Clock::now();
    double elapsed_us = -1;
    // A check at every millisecond of virtual time: the intro's wait polls once a millisecond.
    for (int ms = 0; ms <= 3000; ++ms) {
        harness.at_ms(ms).then([&] {
            if (elapsed_us >= 0 || harness.video_mode() != 0x13) {
                return;
            }
            const uint8_t* screen = harness.vga();
            if (std::equal(intro.begin(), intro.begin() + 64000, screen,
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
                elapsed_us =
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            }
        });
    }
    harness.run(velmaro_main);
    return elapsed_us;
}

} // namespace

int main() {
    const char* data_dir = std::getenv("VELMARO_DATA_DIR");
    std::filesystem::path stand_in;
    if (data_dir != nullptr &&
        std::filesystem::exists(std::filesystem::path(data_dir) / "INTRO_SC.RAW")) {
        std::filesystem::current_path(data_dir);
        std::printf("files: %s\n", data_dir);
    } else {
        stand_in = make_stand_in_files();
        std::printf("files: stand-ins (set VELMARO_DATA_DIR to the game's data directory)\n");
    }
    const std::string intro = read_file("INTRO_SC.RAW");
    constexpr int RUNS = 20;
    std::vector<double> times;
    for (int i = 0; i < RUNS; ++i) {
        const double us = time_to_intro_us(intro);
        if (us < 0) {
            std::printf("the intro picture never reached the screen\n");
            return 1;
        }
        times.push_back(us);
    }
    std::sort(times.begin(), times.end());
    std::printf("start to intro picture on screen: median %.0f us, min %.0f us, max %.0f us "
                "(%d runs, 10 s intro wait excluded)\n",
                times[RUNS / 2], times.front(), times.back(), RUNS);
    if (!stand_in.empty()) {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(stand_in);
    }
    return 0;
}
