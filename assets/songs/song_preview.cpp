// Renders the game's songs to WAV through an OPL2 emulation, sending the chip the same register
// writes and timing as the game's music driver: reset, the three fixed instruments, and for every
// row a key-off, the notes of channels 1, 2, 0, the row's ticks, a key-off and the gap's ticks.
//   song_preview <data dir> <preview dir> <NAME.DMS> <output.wav> <passes>
// Beside the WAV it writes a PNG of the same name with the waveform and the spectrogram up to
// 2 kHz, where the three voices can be followed.

#include "sound_picture.h"
#include "wav_write.h"

#include <adplug/nemuopl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int RATE_HZ = 44100;
constexpr double TICK_SECONDS = 65536.0 / 1193182.0; // BIOS timer tick

constexpr std::array<int, 9> MODULATOR = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr std::array<int, 9> CARRIER = {0x03, 0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x13, 0x14, 0x15};
constexpr std::array<int, 12> FNUMBER = {0x156, 0x16B, 0x181, 0x198, 0x1B0, 0x1CA,
                                         0x1E5, 0x202, 0x220, 0x241, 0x263, 0x287};
// The music driver's instruments: melody, counter-line, bass.
constexpr std::array<std::array<int, 11>, 3> PATCHES = {{
    {0x21, 0x21, 0x35, 0x08, 0x87, 0xA8, 0x56, 0x46, 0x00, 0x00, 0x04},
    {0x01, 0x01, 0x28, 0x0A, 0x85, 0x84, 0x65, 0x45, 0x00, 0x00, 0x02},
    {0x12, 0x11, 0x20, 0x10, 0xF2, 0xF3, 0x86, 0x84, 0x00, 0x00, 0x0E},
}};

int ticks(int ms) {
    return std::max(1, int((uint32_t(ms) * 182u + 5000u) / 10000u));
}

class Renderer {
  public:
    Renderer() : chip_(RATE_HZ) {
        chip_.init();
        for (int reg = 0x01; reg <= 0xF5; ++reg)
            chip_.write(reg, 0);
        chip_.write(0x01, 0x20);
        chip_.write(0xBD, 0);
        for (int ch = 0; ch < 9; ++ch)
            chip_.write(0xB0 + ch, 0);
        for (int ch = 0; ch < 3; ++ch) {
            const auto& p = PATCHES[size_t(ch)];
            const int m = MODULATOR[size_t(ch)], c = CARRIER[size_t(ch)];
            const int regs[11] = {0x20 + m, 0x20 + c, 0x40 + m, 0x40 + c, 0x60 + m, 0x60 + c,
                                  0x80 + m, 0x80 + c, 0xE0 + m, 0xE0 + c, 0xC0 + ch};
            for (int i = 0; i < 11; ++i)
                chip_.write(regs[i], p[size_t(i)]);
        }
    }
    void key_off_all() {
        for (int ch = 0; ch < 3; ++ch)
            chip_.write(0xB0 + ch, 0);
    }
    void note_on(int ch, int note, int octave) {
        if (note < 0 || note > 11 || octave < 0 || octave > 7)
            return;
        const int f = FNUMBER[size_t(note)];
        chip_.write(0xA0 + ch, f & 0xFF);
        chip_.write(0xB0 + ch, 0x20 + octave * 4 + (f >> 8));
    }
    void run_ticks(int count) {
        elapsed_ += count * TICK_SECONDS;
        const size_t target = size_t(elapsed_ * RATE_HZ);
        const size_t frames = target - rendered_;
        std::vector<short> stereo(frames * 2);
        chip_.update(stereo.data(), int(frames));
        for (size_t i = 0; i < frames; ++i)
            mono_.push_back(stereo[i * 2]);
        rendered_ = target;
    }
    const std::vector<int16_t>& samples() const { return mono_; }

  private:
    CNemuopl chip_;
    double elapsed_ = 0;
    size_t rendered_ = 0;
    std::vector<int16_t> mono_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: song_preview <data dir> <preview dir> <NAME.DMS> <out.wav> "
                             "<passes>\n");
        return 2;
    }
    const std::string name = argv[3];
    std::ifstream in(std::string(argv[1]) + "/" + name, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 11 || std::string(bytes.begin(), bytes.begin() + 4) != "DMS1" ||
        bytes.size() < 11u + 6u * bytes[5]) {
        std::fprintf(stderr, "%s: not a song file\n", name.c_str());
        return 1;
    }
    const int rows = bytes[5];
    const int row_ms = int16_t(bytes[7] | bytes[8] << 8),
              gap_ms = int16_t(bytes[9] | bytes[10] << 8);
    Renderer renderer;
    const int passes = std::atoi(argv[5]);
    for (int pass = 0; pass < passes; ++pass)
        for (int r = 0; r < rows; ++r) {
            const uint8_t* row = &bytes[11 + 6 * size_t(r)];
            renderer.key_off_all();
            for (int ch : {1, 2, 0}) {
                const int octave = row[ch * 2 + 1] <= 7 ? row[ch * 2 + 1] : 4;
                renderer.note_on(ch, row[ch * 2], octave);
            }
            renderer.run_ticks(ticks(row_ms));
            renderer.key_off_all();
            renderer.run_ticks(ticks(gap_ms));
        }
    renderer.run_ticks(ticks(1500)); // let the last notes ring out

    std::vector<double> levels;
    for (int16_t s : renderer.samples())
        levels.push_back(s / 32768.0);
    const auto m = asset_io::measure_levels(levels);
    std::printf("%-10s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", name.c_str(),
                double(renderer.samples().size()) / RATE_HZ, m.peak_db, m.rms_db);
    const std::string wav = argv[4];
    asset_io::Canvas picture(1600, 400, {0, 0, 0});
    asset_io::draw_sound(picture, 0, 0, 1600, 400, levels, RATE_HZ, 2000);
    if (!picture.save_png(std::string(argv[2]) + "/" + wav.substr(0, wav.rfind('.')) + ".png"))
        return 1;
    return asset_io::write_wav_s16(std::string(argv[2]) + "/" + argv[4], RATE_HZ, 1,
                                   renderer.samples())
               ? 0
               : 1;
}
