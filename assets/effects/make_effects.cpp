// Synthesises the game's sound effects.
//   make_effects <data dir>                writes NAME.RAW (8-bit unsigned mono, 11025 Hz)
//   make_effects --preview <preview dir>   writes NAME.wav and prints each effect's levels

#include "assets/effects/effects.h"
#include "assets/lib/wav_write.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const bool preview = argc == 3 && std::string(argv[1]) == "--preview";
    if (argc != 2 && !preview) {
        std::fprintf(stderr, "usage: make_effects [--preview] <directory>\n");
        return 2;
    }
    const std::string dir = std::string(argv[argc - 1]) + "/";
    for (const auto& effect : effects::make_all_effects()) {
        const auto bytes = effects::to_unsigned8(effect.samples);
        if (preview) {
            // Levels of what the game plays: the 8-bit samples, not the synthesis buffer.
            std::vector<double> played;
            for (uint8_t b : bytes)
                played.push_back((b - 128) / 128.0);
            const auto m = asset_io::measure_levels(played);
            std::printf("%-8s %6zu bytes %5.2f s  peak %5.1f dBFS  rms %5.1f dBFS  ends %d/%d\n",
                        effect.name.c_str(), bytes.size(), double(bytes.size()) / effects::RATE_HZ,
                        m.peak_db, m.rms_db, bytes.front(), bytes.back());
            if (!asset_io::write_wav_u8(dir + effect.name + ".wav", effects::RATE_HZ, bytes))
                return 1;
            continue;
        }
        const std::string path = dir + effect.name + ".RAW";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return std::fprintf(stderr, "%s: cannot create\n", path.c_str()), 1;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (std::fclose(f) != 0 || !ok)
            return 1;
    }
    return 0;
}
