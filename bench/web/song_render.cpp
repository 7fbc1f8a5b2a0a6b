// The game's main song as the game plays it (its music driver on the machine, in virtual time)
// through the machine's sound output, written as a mono 16-bit WAV: built natively and for the
// browser (Node), to compare the FM synthesis of the two builds.
//   song_render DATA_DIR SECONDS classic|nuked OUT.wav
//   node --no-experimental-fetch <web build>/bench/song_render.js DATA_DIR SECONDS classic OUT.wav
#include "config.h"
#include "machine.h"
#include "music.h"
#include "quiet_frontend.h"
#include "wav_write.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int RATE_HZ = 48000;
constexpr int64_t STEP_NS = 10000000;
constexpr size_t BLOCK_FRAMES = RATE_HZ / 100;

int seconds = 0;
std::vector<int16_t> song;

// The sound made up to now, pulled in blocks as an audio device pulls its buffers.
void take_sound(pc::Machine& machine) {
    const auto due = static_cast<size_t>(machine.clock().now_ns() * RATE_HZ / 1000000000);
    while (song.size() + BLOCK_FRAMES <= due) {
        const size_t have = song.size();
        song.resize(have + BLOCK_FRAMES);
        machine.pull_audio(song.data() + have, BLOCK_FRAMES);
    }
}

int play() {
    sound_enabled = 1;
    music_start();
    play_main_song();
    pc::Machine& machine = *pc::current_machine();
    while (machine.clock().now_ns() < seconds * 1000000000LL) {
        pc::delay_ms(STEP_NS / 1000000);
        music_pump();
        take_sound(machine);
    }
    music_stop_song();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::atoi(argv[2]) <= 0 ||
        (std::strcmp(argv[3], "classic") != 0 && std::strcmp(argv[3], "nuked") != 0)) {
        std::fprintf(stderr, "usage: song_render DATA_DIR SECONDS classic|nuked OUT.wav\n");
        return 2;
    }
    seconds = std::atoi(argv[2]);
    const std::filesystem::path out = std::filesystem::absolute(argv[4]);
    std::filesystem::current_path(argv[1]);
    pc::VirtualClock clock;
    QuietFrontend frontend;
    pc::DosOptions dos;
    dos.host_environment = false;
    pc::HardwareConfig config;
    config.sound_blaster = false;
    pc::Machine machine(config, clock, frontend, dos);
    machine.set_audio_rate(RATE_HZ, std::strcmp(argv[3], "classic") == 0 ? pc::OplCore::CLASSIC
                                                                         : pc::OplCore::NUKED);
    if (machine.run(play) != 0 || !asset_io::write_wav_s16(out.string(), RATE_HZ, 1, song)) {
        std::fprintf(stderr, "song_render: could not render the song\n");
        return 1;
    }
    return 0;
}
