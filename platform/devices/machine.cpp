#include "devices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

extern char** environ;

namespace pc {
namespace {

constexpr int64_t MS = 1000000;
constexpr int64_t FRAME_INTERVAL_NS = 1000000000 / 60;
constexpr int64_t IDLE_SLICE_NS = MS;
// A wait ends by this at the latest, so that a quit sent to another thread is seen soon.
constexpr int64_t LONGEST_WAIT_NS = 500 * MS;
// A program that read the tick count this recently is taken to be watching it.
constexpr int64_t TICK_WATCH_NS = 120 * MS;
// Polls closer together than this count as a busy loop.
constexpr int64_t BUSY_POLL_NS = 2 * MS;
constexpr int64_t BUS_CYCLE_NS = 1000;
constexpr int MAX_HANDLER_NESTING = 8;
constexpr int64_t DAY_NS = 86400LL * 1000000000;
constexpr int64_t DAY_US = DAY_NS / 1000;
constexpr int64_t TICKS_PER_DAY = 0x1800B0;

Machine* g_current = nullptr;

// An IRQ 2 card lands on line 9 of an AT, where the slave controller is cascaded.
int card_line(uint8_t irq) {
    if (irq == 2)
        return 9;
    return irq <= 15 ? irq : -1;
}

std::map<std::string, std::string> initial_environment(const HardwareConfig& config,
                                                       const DosOptions& dos) {
    std::map<std::string, std::string> env;
    if (dos.host_environment) {
        for (char** entry = environ; entry && *entry; ++entry) {
            const std::string text(*entry);
            const size_t equals = text.find('=');
            if (equals != std::string::npos && equals > 0)
                env[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    if (config.sound_blaster && !env.count("BLASTER")) {
        char value[40];
        std::snprintf(value, sizeof value, "A%X I%u D%u T3", config.sb_base_port, config.sb_irq,
                      config.sb_dma);
        env["BLASTER"] = value;
    }
    for (const auto& [name, value] : dos.environment) {
        if (value.empty())
            env.erase(name);
        else
            env[name] = value;
    }
    return env;
}

// An absolute path, with the home directory written as ~.
std::string path_to_show(const std::string& dir) {
    std::error_code error;
    std::string path =
        std::filesystem::absolute(std::filesystem::path(dir.empty() ? "." : dir), error)
            .lexically_normal()
            .string();
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const char* home = std::getenv("HOME");
    const size_t home_length = home ? std::strlen(home) : 0;
    if (home_length > 1 && path.compare(0, home_length, home) == 0 &&
        (path.size() == home_length || path[home_length] == '/'))
        path = "~" + path.substr(home_length);
    return path;
}

} // namespace

Devices::Devices(Machine& m, const HardwareConfig& cfg, Clock& c, Frontend& f,
                 const DosOptions& dos)
    : machine(m), config(cfg), clock(c), frontend(f), opl(audio), dma(memory),
      video(memory, dac, screen_changes), mouse(cfg.mouse),
      files(
          dos.drive_roots, dos.user_dir, dos.data_dir,
          [this](std::string_view text) { write_stdout(text); }, dos.files_changed),
      environment(initial_environment(cfg, dos)), user_dir_shown(path_to_show(dos.user_dir)) {
    audio.set_opl(cfg.opl2);
    bus.map(
        vga_port::DAC_READ_INDEX, vga_port::DAC_READ_INDEX,
        [this](uint16_t) { return dac.state(); },
        [this](uint16_t, uint8_t v) { dac.read_index(v); });
    bus.map(
        vga_port::DAC_WRITE_INDEX, vga_port::DAC_WRITE_INDEX,
        [this](uint16_t) { return dac.write_index_value(); },
        [this](uint16_t, uint8_t v) { dac.write_index(v); });
    bus.map(
        vga_port::DAC_DATA, vga_port::DAC_DATA, [this](uint16_t) { return dac.read_data(); },
        [this](uint16_t, uint8_t v) {
            dac.write_data(v);
            screen_changes.dac = true;
        });
    bus.map(
        vga_port::INPUT_STATUS, vga_port::INPUT_STATUS,
        [this](uint16_t) { return vga_input_status(clock.now_ns()); }, nullptr);
    if (cfg.opl2) {
        bus.map(
            opl_port::ADDRESS, opl_port::ADDRESS,
            [this](uint16_t) { return opl.read_status(clock.now_ns()); },
            [this](uint16_t, uint8_t v) { opl.write_address(v); });
        bus.map(opl_port::DATA, opl_port::DATA, nullptr,
                [this](uint16_t, uint8_t v) { opl.write_data(v, clock.now_ns()); });
    }
    auto dma_read = [this](uint16_t port) { return dma.read(port); };
    auto dma_write = [this](uint16_t port, uint8_t v) { dma.write(port, v); };
    bus.map(0x00, 0x0F, dma_read, dma_write);
    for (uint16_t page : dma_port::PAGE)
        bus.map(page, page, dma_read, dma_write);
    auto pic_read = [this](uint16_t port) { return pic.read(port); };
    auto pic_write = [this](uint16_t port, uint8_t v) { pic.write(port, v); };
    bus.map(pic_port::MASTER_COMMAND, pic_port::MASTER_DATA, pic_read, pic_write);
    bus.map(pic_port::SLAVE_COMMAND, pic_port::SLAVE_DATA, pic_read, pic_write);
    if (cfg.sound_blaster) {
        sound_blaster =
            std::make_unique<SoundBlaster>(card_line(cfg.sb_irq), cfg.sb_dma, dma, pic, audio);
        const uint16_t base = cfg.sb_base_port;
        bus.map(
            base, static_cast<uint16_t>(base + 0x0F),
            [this, base](uint16_t port) {
                return sound_blaster->read(static_cast<uint16_t>(port - base), clock.now_ns());
            },
            [this, base](uint16_t port, uint8_t v) {
                sound_blaster->write(static_cast<uint16_t>(port - base), v, clock.now_ns());
            });
    }
}

void Devices::service() {
    end_if_quit_requested();
    // Only a running playback needs the time, which costs a host clock read on a real clock.
    if (sound_blaster && sound_blaster->playing())
        sound_blaster->advance(clock.now_ns());
    deliver_interrupts();
}

void Devices::end_program() {
    // DOS closes what a program leaves open when it ends, and takes back its Ctrl+Break handler.
    files.close_all();
    vectors[CTRL_BREAK_VECTOR] = nullptr;
}

void Devices::deliver_interrupts() {
    while (interrupts_enabled && handler_depth < MAX_HANDLER_NESTING) {
        const int line = pic.pending();
        if (line < 0)
            return;
        const uint8_t vector = pic.acknowledge(line);
        const InterruptHandler handler = vectors[vector];
        // The CPU clears the interrupt flag on entry; the handler's return restores it.
        interrupts_enabled = false;
        ++handler_depth;
        if (handler) {
            handler();
        } else {
            // The BIOS's own handler for an unclaimed line just ends the interrupt.
            if (line >= 8)
                pic.write(pic_port::SLAVE_COMMAND, 0x20);
            pic.write(pic_port::MASTER_COMMAND, 0x20);
        }
        --handler_depth;
        interrupts_enabled = true;
    }
}

void Devices::bus_cycle() {
    if (clock.is_virtual())
        clock.advance_ns(BUS_CYCLE_NS);
}

void Devices::poll(Poll why) {
    frontend.poll_input(machine, why);
    end_if_quit_requested();
    present_if_due(why);
}

void Devices::end_if_quit_requested() {
    if (termination_requested.load(std::memory_order_relaxed)) {
        termination_requested = false;
        break_program(HOST_QUIT_TERMINATE);
    }
    if (close_requests.load(std::memory_order_relaxed) == 0)
        return;
    // A second close, one while the program asks, or two at once, will not wait any longer.
    if (close_requests.exchange(0) == 1 && unsaved_changes && close == Close::NONE) {
        close = Close::WAITING;
        return;
    }
    break_program(HOST_QUIT_CLOSE);
}

void Devices::break_program(HostQuit reason) {
    // As DOS does on Ctrl+Break: the program's handler runs first and may end it with a code
    // of its own. It runs once, and the services it calls do not break into it again.
    quit_reason = reason;
    close = Close::NONE;
    if (const InterruptHandler handler = std::exchange(vectors[CTRL_BREAK_VECTOR], nullptr))
        handler();
    throw ProgramExit{0};
}

void Devices::idle() {
    const int64_t now = clock.now_ns();
    if (clock.is_virtual()) {
        clock.advance_ns(IDLE_SLICE_NS);
    } else if (last_idle_ns >= 0 && now - last_idle_ns < BUSY_POLL_NS) {
        frontend.wait_for_events(quiet_wait_ns(now));
    }
    last_idle_ns = clock.now_ns();
}

int64_t Devices::quiet_wait_ns(int64_t now) {
    int64_t wait = LONGEST_WAIT_NS;
    // A playback needs its bytes fetched and its end interrupt raised on time.
    if (sound_blaster && sound_blaster->playing())
        wait = std::min(wait, sound_blaster->next_event_ns(now) - now);
    if (const int64_t timer = opl.next_timer_flag_ns(); timer >= 0)
        wait = std::min(wait, timer - now);
    if (last_tick_read_ns >= 0 && now - last_tick_read_ns < TICK_WATCH_NS)
        wait = std::min(wait, ns_to_next_tick());
    // A frame written but held back by the frame rate.
    if (screen_changes.any())
        wait = std::min(wait, last_present_ns + FRAME_INTERVAL_NS - now);
    return std::max<int64_t>(wait, 0);
}

void Devices::present_if_due(Poll why) {
    if (!screen_changes.any())
        return;
    // A program blocked on a key read draws nothing more until a key comes.
    const int64_t now = clock.now_ns();
    if (last_present_ns < 0 || now - last_present_ns >= FRAME_INTERVAL_NS || why == Poll::KeyWait)
        present();
}

void Devices::present() {
    last_present_ns = clock.now_ns();
    ScreenView view = machine.screen();
    view.changes = &screen_changes;
    frontend.present(view);
    screen_changes.clear();
}

void Devices::write_stdout(std::string_view text) {
    // DOS programs end their console lines with CR LF (the C library's text mode), so each
    // line starts at column 0; the host keeps its own bare line feeds.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        video.write_tty(text.substr(start, end - start));
        if (end < text.size())
            video.write_tty("\r\n");
        start = end + 1;
    }
    frontend.write_stdout(text);
}

uint32_t Devices::ticks() {
    // About 18.2 a second (every 65,536th pulse of the 1,193,182 Hz timer); the BIOS starts
    // again at 0 after 0x1800B0 ticks, which is the day.
    return static_cast<uint32_t>(us_since_midnight() * TICKS_PER_DAY / DAY_US);
}

int64_t Devices::ns_to_next_tick() {
    const int64_t us = us_since_midnight();
    const int64_t next_tick = us * TICKS_PER_DAY / DAY_US + 1;
    const int64_t next_tick_us = (next_tick * DAY_US + TICKS_PER_DAY - 1) / TICKS_PER_DAY;
    return (next_tick_us - us) * 1000;
}

int64_t Devices::us_since_midnight() {
    return (clock.time_of_day_at_start_ns() + clock.now_ns()) % DAY_NS / 1000;
}

// ---- Machine --------------------------------------------------------------------------------

Machine::Machine(const HardwareConfig& config, Clock& clock, Frontend& frontend,
                 const DosOptions& dos)
    : d_(std::make_unique<Devices>(*this, config, clock, frontend, dos)) {}

Machine::~Machine() {
    if (g_current == this)
        g_current = nullptr;
}

Machine* current_machine() {
    return g_current;
}

int Machine::run(ProgramMain program) {
    Machine* const outer = g_current;
    g_current = this;
    int code = 0;
    try {
        code = program ? program() : 0;
    } catch (const ProgramExit& exit) {
        code = exit.code;
    } catch (...) {
        d_->end_program();
        g_current = outer;
        throw;
    }
    d_->end_program();
    d_->present();
    g_current = outer;
    return code;
}

void Machine::press_key(uint16_t bios_code) {
    // A full keyboard buffer beeps and loses the new key, as the PC's does.
    if (!d_->keys.push(bios_code))
        d_->frontend.bell();
}

void Machine::set_shift_flags(uint8_t flags) {
    d_->shift_flags = flags;
}

void Machine::move_mouse(int x, int y) {
    d_->mouse.host_move(x, y);
}

void Machine::set_mouse_buttons(uint16_t buttons) {
    d_->mouse.host_buttons(buttons);
}

void Machine::turn_wheel(int steps) {
    d_->mouse.host_wheel(steps);
}

void Machine::request_quit() {
    ++d_->close_requests;
}

void Machine::request_termination() {
    d_->termination_requested = true;
}

size_t Machine::keys_waiting() const {
    return d_->keys.in_bios_buffer();
}

void Machine::set_audio_rate(int rate_hz, OplCore core) {
    std::lock_guard lock(d_->audio.mutex());
    d_->audio.configure(rate_hz, true, core);
    d_->audio.start_at(d_->clock.now_ns());
    d_->opl_core = core;
}

void Machine::set_opl_core(OplCore core) {
    std::lock_guard lock(d_->audio.mutex());
    d_->opl_core = core;
    d_->audio.switch_core(core);
}

void Machine::set_audio_volume(int percent) {
    set_audio_volumes(percent, percent);
}

void Machine::set_audio_volumes(int music_percent, int effects_percent) {
    std::lock_guard lock(d_->audio.mutex());
    d_->music_volume = std::clamp(music_percent, 0, 100);
    d_->effects_volume = std::clamp(effects_percent, 0, 100);
    d_->audio.set_volumes(d_->music_volume, d_->effects_volume);
}

void Machine::on_first_sound(std::function<bool()> start) {
    std::lock_guard lock(d_->audio.mutex());
    d_->audio.on_first_sound(std::move(start));
}

void Machine::pull_audio(int16_t* out, size_t frames) {
    std::lock_guard lock(d_->audio.mutex());
    d_->audio.pull(out, frames, d_->clock.now_ns());
}

ScreenView Machine::screen() const {
    ScreenView view;
    view.graphics = d_->video.graphics();
    view.pixels = d_->memory.data() + VGA_ADDRESS;
    view.dac = d_->dac.table();
    view.text = d_->video.text();
    view.cursor_row = d_->video.cursor_row();
    view.cursor_column = d_->video.cursor_column();
    view.cursor_visible = d_->video.cursor_visible();
    view.cursor_start_line = d_->video.cursor_start_line();
    view.cursor_end_line = d_->video.cursor_end_line();
    return view;
}

const HardwareConfig& Machine::config() const {
    return d_->config;
}

Clock& Machine::clock() {
    return d_->clock;
}

} // namespace pc
