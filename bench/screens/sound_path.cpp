// The game's sound through its window and a real SDL audio device, in three parts:
// - cost: the port screen with the main song on SDL's dummy device at 48 kHz, for each OPL core:
//   CPU of the whole process and of the audio thread alone, and the audio thread's wake-ups;
// - latency: how long after the program starts an effect the device is handed its first sample
//   (SDL's disk device, which consumes a buffer per buffer period like a sound card);
// - levels: the main song and every effect as written by the disk device: RMS and peak, and how
//   far below a test tone on the card its mirror image above the card's Nyquist frequency lies.
// Figures are medians of three runs where noted.
#include "config.h"
#include "cpu_time.h"
#include "cursor.h"
#include "digital.h"
#include "display.h"
#include "feedback.h"
#include "font.h"
#include "machine.h"
#include "mouse_calls.h"
#include "music.h"
#include "new_voyage.h"
#include "port.h"
#include "sample.h"
#include "save.h"
#include "sdl_frontend.h"
#include "virtual_display.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int RATE_HZ = 48000;
constexpr int RUNS = 3;
constexpr double CARD_RATE_HZ = 1e6 / 90; // the time constant the game sets for 11025 Hz
constexpr auto SETTLE_TIME = std::chrono::seconds(1);
constexpr auto MEASURED_TIME = std::chrono::seconds(10);

int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// As the game's window runner does, with the OPL core chosen here; answers the frames the audio
// device takes at a time (0 without a device).
int run_with_sound(pc::ProgramMain program, pc::OplCore core) {
    pc::SdlFrontend frontend("sound_path");
    pc::RealClock clock;
    pc::Machine machine(pc::HardwareConfig{}, clock, frontend);
    pc::SdlAudio audio(machine, core);
    machine.run(program);
    return audio.buffer_frames();
}

struct Core {
    const char* name;
    pc::OplCore core;
};
constexpr Core CORES[] = {{"classic", pc::OplCore::CLASSIC}, {"nuked", pc::OplCore::NUKED}};

// ---- Cost ------------------------------------------------------------------------------------

// What the kernel counts for SDL's playback thread: time on a CPU and times it went to sleep.
struct ThreadUse {
    double cpu_s = 0;
    long switches = 0;
    bool found = false;
};

ThreadUse audio_thread_use() {
    ThreadUse use;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudioP", 0) != 0)
            continue;
        std::ifstream schedstat(task.path() / "schedstat");
        long long run_ns = 0;
        schedstat >> run_ns;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                use.switches = std::stol(line.substr(line.find(':') + 1));
        use.cpu_s = static_cast<double>(run_ns) / 1e9;
        use.found = true;
    }
    return use;
}

struct CostFigures {
    double process = 0, audio = 0, wakeups = 0;
};
CostFigures cost;

void measure_then_quit(pc::Machine* machine) {
    std::this_thread::sleep_for(SETTLE_TIME);
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    const ThreadUse audio_start = audio_thread_use();
    std::this_thread::sleep_for(MEASURED_TIME);
    const ThreadUse audio_end = audio_thread_use();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.process = (cpu_seconds() - cpu_start) / wall * 100;
    cost.audio = (audio_end.cpu_s - audio_start.cpu_s) / wall * 100;
    cost.wakeups = audio_end.found ? (audio_end.switches - audio_start.switches) / wall : -1;
    machine->request_quit();
}

int16_t sound_setting = 1; // VELMARO.CFG's SOUND=

void start_media() {
    sound_enabled = sound_setting;
    set_video_mode(VIDEO_MODE_GRAPHICS);
    music_start();
    digital_start();
}

int sit_on_the_port_screen() {
    start_media();
    load_game_font();
    cursor_load();
    find_mouse();
    reset_new_voyage_form();
    new_voyage();
    // As the form starts it: nothing to lose, so closing the window ends the game.
    forget_unsaved_changes();
    play_main_song();
    std::thread(measure_then_quit, pc::current_machine()).detach();
    run_port_screen();
    return 0;
}

void report_cost() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::printf("cost: port screen, dummy device at %d Hz, %lld s, median of %d\n", RATE_HZ,
                static_cast<long long>(MEASURED_TIME.count()), RUNS);
    const struct {
        const char* what;
        int16_t sound;
        pc::OplCore core;
        const char* aim; // for the whole process
    } cases[] = {{"main song, classic core", 1, pc::OplCore::CLASSIC, "below 1 %"},
                 {"main song, Nuked core", 1, pc::OplCore::NUKED, "below 2.5 %"},
                 {"sound off", 0, pc::OplCore::CLASSIC, "no audio thread"}};
    for (const auto& c : cases) {
        sound_setting = c.sound;
        std::vector<double> process, audio, wakeups;
        int buffer = 0;
        for (int run = 0; run < RUNS; ++run) {
            buffer = run_with_sound(sit_on_the_port_screen, c.core);
            process.push_back(cost.process);
            audio.push_back(cost.audio);
            wakeups.push_back(cost.wakeups);
        }
        std::printf("  %-23s process %5.2f %% of a core (aim %s)\n", c.what, median(process),
                    c.aim);
        if (median(wakeups) < 0)
            std::printf("  %-23s no audio thread running\n", "");
        else
            std::printf("  %-23s audio thread %5.2f %%, %5.1f wake-ups/s (buffers of %d frames)\n",
                        "", median(audio), median(wakeups), buffer);
    }
    sound_setting = 1;
}

// ---- What the disk device wrote ------------------------------------------------------------

// Runs `program` in the window with SDL's disk device and answers the samples it wrote. While it
// runs, the file's growth is logged, which tells when the device was handed each buffer.
struct Recording {
    std::vector<int16_t> samples;
    std::vector<std::pair<int64_t, int64_t>> growth; // (steady ns, bytes)
    int buffer_frames = 0;
};

Recording record(pc::ProgramMain program, pc::OplCore core = pc::OplCore::CLASSIC) {
    const std::string path = "/tmp/velmaro_sound_path_" + std::to_string(getpid()) + ".raw";
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    Recording recording;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        int64_t last = -1;
        while (!done.load()) {
            struct stat info {};
            if (stat(path.c_str(), &info) == 0 && info.st_size != last) {
                last = info.st_size;
                recording.growth.emplace_back(steady_ns(), last);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    });
    recording.buffer_frames = run_with_sound(program, core);
    done = true;
    watcher.join();
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    recording.samples.resize(bytes.size() / 2);
    std::copy_n(bytes.data(), recording.samples.size() * 2,
                reinterpret_cast<char*>(recording.samples.data()));
    std::remove(path.c_str());
    return recording;
}

double db(double ratio) {
    return 20 * std::log10(std::max(ratio, 1e-12));
}

double rms_dbfs(const int16_t* x, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return db(std::sqrt(sum / std::max<size_t>(n, 1)) / 32768);
}

double peak_dbfs(const int16_t* x, size_t n) {
    int peak = 0;
    for (size_t i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(x[i])));
    return db(peak / 32768.0);
}

// RMS of the loudest 300 ms, the measure the effects were made to.
double loudest_rms_dbfs(const int16_t* x, size_t n) {
    const size_t window = std::min<size_t>(n, RATE_HZ * 3 / 10);
    double best = -200;
    for (size_t at = 0; at + window <= n; at += window / 10 + 1)
        best = std::max(best, rms_dbfs(x + at, window));
    return best;
}

// Level of a frequency in a Hann-windowed stretch, relative to a full-scale sine.
double tone_dbfs(const int16_t* x, size_t n, double hz) {
    std::complex<double> sum = 0;
    const double step = 2 * M_PI * hz / RATE_HZ;
    for (size_t i = 0; i < n; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (n - 1));
        sum += window * x[i] / 32768.0 * std::polar(1.0, -step * static_cast<double>(i));
    }
    return db(std::abs(sum) * 4 / static_cast<double>(n));
}

// Energy above `hz` against the energy below the card's Nyquist frequency, in dB.
double band_ratio_db(const int16_t* x, size_t n, double hz) {
    size_t size = 1;
    while (size < n)
        size *= 2;
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < n; ++i)
        a[i] = x[i];
    for (size_t i = 1, j = 0; i < size; ++i) { // in-place radix-2 FFT
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= size; len <<= 1) {
        const auto turn = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < size; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= turn) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    double below = 0, above = 0;
    for (size_t k = 1; k < size / 2; ++k) {
        const double f = static_cast<double>(k) * RATE_HZ / static_cast<double>(size);
        if (f < CARD_RATE_HZ / 2)
            below += std::norm(a[k]);
        else if (f > hz)
            above += std::norm(a[k]);
    }
    return 10 * std::log10(std::max(above, 1e-12) / std::max(below, 1e-12));
}

// Stretches of sound separated by at least `gap` silent samples: (first, end).
std::vector<std::pair<size_t, size_t>> sounds(const std::vector<int16_t>& x, size_t gap) {
    std::vector<std::pair<size_t, size_t>> found;
    size_t quiet = gap;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) <= 1) {
            ++quiet;
            continue;
        }
        if (quiet >= gap)
            found.emplace_back(i, i + 1);
        found.back().second = i + 1;
        quiet = 0;
    }
    return found;
}

// ---- Latency ---------------------------------------------------------------------------------

constexpr int BURSTS = 12;
std::vector<int64_t> requested_ns;

// A far buffer that does not cross a 64 KB page, as the game's loader places samples.
Sample make_sample(const std::vector<uint8_t>& bytes) {
    Sample sample{};
    sample.length = static_cast<uint16_t>(bytes.size());
    sample.block = pc::far_alloc(sample.length + 65536u);
    uint32_t at = pc::physical_address(sample.block);
    if ((at & 0xFFFF) + sample.length > 0x10000)
        at = (at | 0xFFFF) + 1;
    sample.data = pc::far_pointer(at);
    std::copy(bytes.begin(), bytes.end(), pc::host_pointer(sample.data, sample.length));
    return sample;
}

// Short loud bursts at uneven moments, so they fall at every point of the device's buffers.
int play_bursts() {
    start_media();
    std::vector<uint8_t> burst(330);
    for (size_t i = 0; i < burst.size(); ++i)
        burst[i] = (i / 6) % 2 ? 228 : 28;
    Sample sample = make_sample(burst);
    pc::delay_ms(500);
    for (int i = 0; i < BURSTS; ++i) {
        pc::delay_ms(static_cast<uint32_t>(300 + (i * 37) % 53));
        requested_ns.push_back(steady_ns());
        sample_play(&game_card, &sample, 11025);
    }
    pc::delay_ms(300);
    sample_free(&sample);
    return 0;
}

void report_latency() {
    requested_ns.clear();
    const Recording rec = record(play_bursts);
    const auto found = sounds(rec.samples, RATE_HZ / 10);
    std::printf("latency: an effect started by the program to its first sample at the device, "
                "disk device at %d Hz\n",
                RATE_HZ);
    if (found.size() != requested_ns.size() || rec.buffer_frames == 0) {
        std::printf("  found %zu sounds for %zu bursts: no figure\n", found.size(),
                    requested_ns.size());
        return;
    }
    // The disk device writes through a 4 KB stdio buffer, so the file grows when a buffer
    // handed over fills it: each growth names the buffer handed at that moment, and the device
    // takes one buffer per buffer time in between.
    const int64_t frames = rec.buffer_frames;
    const double buffer_ns = static_cast<double>(frames) * 1e9 / RATE_HZ;
    std::vector<double> latencies;
    for (size_t i = 0; i < found.size(); ++i) {
        const auto first = static_cast<int64_t>(found[i].first);
        const int64_t buffer = first / frames; // handed over as buffer number `buffer`
        const auto growth = std::find_if(rec.growth.begin(), rec.growth.end(),
                                         [&](auto& g) { return g.second > first * 2; });
        if (growth == rec.growth.end())
            continue;
        const int64_t flushed_by = (growth->second + frames * 2 - 1) / (frames * 2) - 1;
        const double handed_ns = static_cast<double>(growth->first) -
                                 static_cast<double>(flushed_by - buffer) * buffer_ns;
        // The device plays a buffer from the moment it is handed over, one frame after another.
        const double heard_ns =
            handed_ns + static_cast<double>(first - buffer * frames) * 1e9 / RATE_HZ;
        latencies.push_back((heard_ns - static_cast<double>(requested_ns[i])) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("  device buffer %lld frames (%.1f ms, %.1f buffers/s)\n",
                static_cast<long long>(frames), static_cast<double>(frames) * 1000.0 / RATE_HZ,
                RATE_HZ / static_cast<double>(frames));
    std::printf("  %zu effects: min %.1f ms, median %.1f ms, max %.1f ms (aim: within about 50 ms; "
                "a sound card's own queue adds to this)\n",
                latencies.size(), latencies.front(), median(latencies), latencies.back());
}

// ---- Levels --------------------------------------------------------------------------------

constexpr auto MUSIC_TIME = std::chrono::seconds(8);
constexpr double TONES_HZ[] = {1000, 3000, 4500};
constexpr double IMAGE_BAND_HZ = 5800; // above the card's Nyquist frequency: only images

int play_music() {
    start_media();
    play_main_song();
    const auto end = std::chrono::steady_clock::now() + MUSIC_TIME;
    while (std::chrono::steady_clock::now() < end) {
        music_pump();
        pc::delay_ms(5);
    }
    return 0;
}

// Test tones on the card, then every effect of the game, each followed by silence.
int play_tones_and_effects() {
    start_media();
    pc::delay_ms(300);
    for (double hz : TONES_HZ) {
        std::vector<uint8_t> tone(11025);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<uint8_t>(std::lround(
                128 + 100 * std::sin(2 * M_PI * hz * static_cast<double>(i) / CARD_RATE_HZ)));
        Sample sample = make_sample(tone);
        sample_play(&game_card, &sample, 11025);
        sample_free(&sample);
        pc::delay_ms(400);
    }
    for (int effect = 0; effect < SOUND_EFFECT_COUNT; ++effect) {
        play_effect(static_cast<SoundEffect>(effect));
        pc::delay_ms(400);
    }
    return 0;
}

void report_levels() {
    std::printf("levels: disk device at %d Hz (dBFS: 0 is a full-scale square wave)\n", RATE_HZ);
    for (const Core& core : CORES) {
        const Recording music = record(play_music, core.core);
        if (music.samples.size() <= RATE_HZ * 3)
            continue;
        const int16_t* from = music.samples.data() + RATE_HZ * 2; // past the song's first notes
        const size_t n = music.samples.size() - RATE_HZ * 2;
        std::printf("  main song, %-7s core: RMS %6.1f dBFS, peak %6.1f dBFS\n", core.name,
                    rms_dbfs(from, n), peak_dbfs(from, n));
    }
    const Recording rec = record(play_tones_and_effects);
    const auto found = sounds(rec.samples, RATE_HZ / 5);
    const size_t expected = std::size(TONES_HZ) + SOUND_EFFECT_COUNT;
    if (found.size() != expected) {
        std::printf("  found %zu sounds for %zu played: no figures\n", found.size(), expected);
        return;
    }
    size_t next = 0;
    for (double hz : TONES_HZ) {
        const auto [first, end] = found[next++];
        // The middle of the tone, away from its edges.
        const size_t n = (end - first) / 2;
        const int16_t* from = rec.samples.data() + first + (end - first) / 4;
        const double tone = tone_dbfs(from, n, hz);
        const double image = tone_dbfs(from, n, CARD_RATE_HZ - hz);
        std::printf("  tone %4.0f Hz on the card: %6.1f dBFS, its image at %4.0f Hz %6.1f dB "
                    "below it\n",
                    hz, tone, CARD_RATE_HZ - hz, tone - image);
    }
    static const char* names[] = {"CLICK", "COININ",  "COINOUT", "SAIL",  "ARRIVE", "STORM",
                                  "WRECK", "SUCCESS", "FAIL",    "EVENT", "WARN"};
    for (const char* name : names) {
        const auto [first, end] = found[next++];
        const int16_t* from = rec.samples.data() + first;
        std::printf(
            "  %-8s loudest 300 ms RMS %6.1f dBFS, peak %6.1f dBFS, above %.0f Hz %6.1f dB\n", name,
            loudest_rms_dbfs(from, end - first), peak_dbfs(from, end - first), IMAGE_BAND_HZ,
            band_ratio_db(from, end - first, IMAGE_BAND_HZ));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Parts named on the command line, or all three.
    auto wanted = [&](const char* part) {
        return argc < 2 || std::find_if(argv + 1, argv + argc, [&](const char* arg) {
                               return std::string(arg) == part;
                           }) != argv + argc;
    };
    VirtualDisplay display;
    if (!display.started()) {
        std::fprintf(stderr, "sound_path: needs Xvfb for a virtual display\n");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::filesystem::current_path(VELMARO_DATA_DIR);
    std::printf("sound_path: the game's sound through its window on display %s\n",
                display.name().c_str());
    if (wanted("cost"))
        report_cost();
    if (wanted("latency"))
        report_latency();
    if (wanted("levels"))
        report_levels();
    return 0;
}
