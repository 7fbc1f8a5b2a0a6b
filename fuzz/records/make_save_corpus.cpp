// Writes the save fuzzer's seed corpus: one file of every version into the given directory.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/records/save_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
        return 2;
    }
    const GameState state = sample_state();
    for (int16_t version = 1; version <= 6; ++version) {
        const std::string path = std::string(argv[1]) + "/v" + std::to_string(version) + ".sav";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << (version == 6 ? encode(state) : old_version_file(state, version));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
