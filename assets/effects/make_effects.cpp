// Synthesises the game's sound effects.
//   make_effects <data dir>                writes NAME.RAW (8-bit unsigned mono, 11025 Hz)
//   make_effects --preview <preview dir>   writes NAME.wav, effects.png (waveforms and
//                                          spectrograms) and prints each effect's levels

#include "effects.h"
#include "sheet.h"
#include "sound_picture.h"
#include "wav_write.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const bool preview = argc == 3 && std::string(argv[1]) == "--preview";
    if (argc != 2 && !preview) {
        std::fprintf(stderr, "usage: make_effects [--preview] <directory>\n");
        return 2;
    }
    const std::string dir = std::string(argv[argc - 1]) + "/";
    const auto all = effects::make_all_effects();
    // One strip per effect, all on the same time scale.
    constexpr int strip_h = 110, px_per_s = 300;
    asset_io::Canvas picture(8 + 3 * px_per_s, int(all.size()) * (strip_h + 6) + 6, {0, 0, 0});
    int strip = 0;
    for (const auto& effect : all) {
        const auto bytes = effects::to_unsigned8(effect.samples);
        if (preview) {
            // Levels of what the game plays: the 8-bit samples, not the synthesis buffer.
            std::vector<double> played;
            for (uint8_t b : bytes)
                played.push_back((b - 128) / 128.0);
            const auto m = asset_io::measure_levels(played);
            asset_io::draw_sound(picture, 4, 6 + strip++ * (strip_h + 6),
                                 int(played.size()) * px_per_s / effects::RATE_HZ, strip_h, played,
                                 effects::RATE_HZ, effects::RATE_HZ / 2.0);
            std::printf("%-8s %6zu bytes %5.2f s  peak %5.1f dBFS  rms %5.1f dBFS  ends %d/%d\n",
                        effect.name.c_str(), bytes.size(), double(bytes.size()) / effects::RATE_HZ,
                        m.peak_db, m.rms_db, bytes.front(), bytes.back());
            if (!asset_io::write_wav_u8(dir + effect.name + ".wav", effects::RATE_HZ, bytes))
                return 1;
            continue;
        }
        const std::string path = dir + effect.name + ".RAW";
        if (!asset_io::write_file(path, bytes))
            return asset_io::fail(path, "cannot write"), 1;
    }
    return preview && !picture.save_png(dir + "effects.png") ? 1 : 0;
}
