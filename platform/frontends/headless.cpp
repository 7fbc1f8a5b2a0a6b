/*
 * Runs a program on a second thread against a machine with a virtual clock, and passes control
 * back and forth between that thread and the test's. The test queues steps; each poll by the
 * program lands in poll_input(), which carries out the steps that are ready and pauses the program
 * when it has nothing more to go on. One mutex, one condition variable and the state value make
 * the handover. The machine is built once, by the first start or by machine(), so hardware, drives
 * and time of day must be set before that.
 */
#include "headless.h"

#include "devices.h"
#include "keys.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace pc {
namespace {

// Nanoseconds in a millisecond: the limits and the clock count in nanoseconds, the public calls in
// milliseconds.
constexpr int64_t MS = 1000000;
constexpr int64_t UNDELIVERABLE_NS = 60000 * MS;

// Thrown on the program's thread to end a program the test has stopped.
struct HarnessStop {};

// One scripted action. The fields are shared between kinds: code holds a key, the mouse buttons or
// the shift flags, x also holds the wheel's notches, and ms is a length for WAIT but a clock
// reading for AT.
struct Step {
    enum Kind { KEY, PASTE, MOUSE, TAP, WHEEL, SHIFT, WAIT, AT, THEN, QUIT, TERMINATE };
    explicit Step(Kind k) : kind(k) {}
    Kind kind;
    uint16_t code = 0;
    std::vector<uint16_t> codes;
    int x = 0, y = 0;
    int64_t ms = 0;
    std::function<void()> check;
};

// The machine is handed a plain function, which cannot carry a std::function along, so the
// trampoline finds it through this pointer. serve() sets it just before each run.
std::function<int()>* g_program = nullptr;

int run_program_trampoline() {
    return (*g_program)();
}

} // namespace

// The mutex guards the state, the request flags and the exit code. The script, logs and output
// have no lock of their own: only one side runs at a time, and the handover through the mutex
// makes each side's writes visible to the other.
struct Headless::Impl final : Frontend {
    enum class State { IDLE, RUNNING, WAITING, FINISHED };

    HardwareConfig config;
    DosOptions dos;
    int64_t time_of_day_ns = 12LL * 3600 * 1000000000;
    int listen_rate = 0;
    OplCore listen_core = OplCore::NUKED;
    int64_t idle_limit_ns = 500 * MS;
    int64_t time_limit_ns = 2 * 3600 * 1000 * MS;

    // Stands before the machine because members are destroyed in reverse order, and the machine is
    // built on a reference to this clock.
    std::unique_ptr<VirtualClock> clock;
    std::unique_ptr<Machine> machine;
    std::vector<OplWrite> opl_log;
    std::vector<SbBlock> sb_log;
    std::string out;
    std::string errors;
    std::vector<int16_t> samples;
    int bells = 0;

    std::deque<Step> script;
    int64_t last_step_ns = 0;
    bool last_check_found_nothing = false;
    bool full_screen_on = false;
    bool unsaved = false;

    std::function<int()> program;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::IDLE;
    bool stop_requested = false;
    bool job_pending = false;
    std::exception_ptr failure;
    bool shutting_down = false;
    int code = STOPPED;

    // ---- Frontend ----------------------------------------------------------------------------
    void present(const ScreenView&) override {}
    void wait_for_events(int64_t) override {}
    void write_stdout(std::string_view text) override { out.append(text); }
    void write_stderr(std::string_view text) override { errors.append(text); }
    void bell() override { ++bells; }
    bool full_screen() const override { return full_screen_on; }
    void set_full_screen(bool on) override { full_screen_on = on; }
    void unsaved_changes(bool on) override { unsaved = on; }

    void poll_input(Machine& m, Poll why) override {
        for (;;) {
            // After a quit the program goes on only when it holds unsaved changes, to ask.
            const bool quit_sent = run_script(m, why);
            // The program goes on after a quit, or when it is not stuck and either steps remain or
            // it is not yet waiting for input. Otherwise it pauses, and the loop then tries the
            // script again, so steps added by the test can reach this same poll.
            if (quit_sent || (!stuck(why) && (!script.empty() || !waiting_for_input(m, why))))
                break;
            // A program run on the caller's own thread has no test to hand control to.
            if (std::this_thread::get_id() != thread.get_id())
                throw std::runtime_error("the program waits for input that no test can give");
            pause();
            // Restarts the idle and undelivered-step periods, so time spent before the pause does
            // not count against the resumed program.
            last_step_ns = clock->now_ns();
        }
        // Noted after the script has run, so a key delivered in this very check does not count as
        // an empty check. Step_ready() looks at this on the next KeyCheck.
        if (why == Poll::KeyCheck)
            last_check_found_nothing = m.keys_waiting() == 0;
        if (listen_rate > 0) {
            std::lock_guard lock(m.devices().audio.mutex());
            m.devices().audio.render_until(clock->now_ns());
            auto rendered = m.devices().audio.take_rendered();
            samples.insert(samples.end(), rendered.begin(), rendered.end());
        }
    }

    bool step_ready(const Step& s, Machine& m, Poll why) const {
        const int64_t now = clock->now_ns();
        switch (s.kind) {
        case Step::KEY:
        case Step::PASTE:
            return m.keys_waiting() == 0 &&
                   (why == Poll::KeyWait || (why == Poll::KeyCheck && last_check_found_nothing));
        case Step::MOUSE:
        case Step::TAP:
        case Step::WHEEL:
            return why == Poll::Mouse;
        case Step::WAIT:
            // Counts from the last step, launch or resume, whichever came latest. With a step at
            // 200 ms, a wait of 50 is over at the first poll at or after 250 ms.
            return now >= last_step_ns + s.ms * MS;
        case Step::AT:
            return now >= s.ms * MS;
        default:
            // Shift flags, checks, quit and termination need no particular device, so they run at
            // whatever poll comes next.
            return true;
        }
    }

    // Answers whether it closed the window or ended the host.
    bool run_script(Machine& m, Poll why) {
        while (!script.empty() && step_ready(script.front(), m, why)) {
            // Taken off the queue before it runs, so a check may add steps of its own without
            // disturbing the one in progress.
            Step s = std::move(script.front());
            script.pop_front();
            switch (s.kind) {
            case Step::KEY:
                m.press_key(s.code);
                break;
            case Step::PASTE:
                for (uint16_t code : s.codes)
                    m.press_key(code);
                break;
            case Step::MOUSE:
            case Step::TAP:
                m.move_mouse(s.x, s.y);
                m.set_mouse_buttons(s.code);
                if (s.kind == Step::TAP)
                    m.set_mouse_buttons(0);
                last_step_ns = clock->now_ns();
                return false; // one mouse step per read, so every step is seen
            case Step::WHEEL:
                m.turn_wheel(s.x);
                last_step_ns = clock->now_ns();
                return false;

            case Step::SHIFT:
                m.set_shift_flags(static_cast<uint8_t>(s.code));
                break;
            case Step::THEN:
                // Runs on the program's thread, inside its poll. An exception from the check
                // travels up through the program, and if nothing there catches it, serve() hands
                // it to the test.
                s.check();
                break;
            case Step::QUIT:
            case Step::TERMINATE:
                if (s.kind == Step::QUIT)
                    m.request_quit();
                else
                    m.request_termination();
                last_step_ns = clock->now_ns();
                return true;
            default:
                break;
            }
            last_step_ns = clock->now_ns();
        }
        return false;
    }

    // A test must never hang: past the time limit, or when the program has ignored a scripted
    // key or mouse step for a long time (it does not poll that device), it counts as waiting.
    bool stuck(Poll why) const {
        const int64_t now = clock->now_ns();
        // Tested before the script is looked at, so the time limit holds whatever steps remain.
        // Once it is passed, each later poll pauses again after running what is ready, unless a
        // quit or termination was sent.
        if (now >= time_limit_ns)
            return true;
        if (script.empty())
            return false;
        const Step::Kind next = script.front().kind;
        if (next != Step::KEY && next != Step::PASTE && next != Step::MOUSE && next != Step::TAP &&
            next != Step::WHEEL)
            return false;
        // Only polls for input count as ignoring a step. A program busy with something else may
        // still come to read the device.
        const bool input_poll = why == Poll::KeyCheck || why == Poll::KeyWait || why == Poll::Mouse;
        return input_poll && now - last_step_ns >= UNDELIVERABLE_NS;
    }

    bool waiting_for_input(Machine& m, Poll why) const {
        if (why == Poll::KeyWait || why == Poll::KeyCheck) {
            if (m.keys_waiting() > 0)
                return false;
            // A blocking read with no key waiting can go no further, so it counts at once. Key
            // checks and mouse reads may belong to an animation loop, so those must go on for
            // idle_limit_ns since the last step.
            if (why == Poll::KeyWait)
                return true;
        } else if (why != Poll::Mouse) {
            return false;
        }
        return clock->now_ns() - last_step_ns >= idle_limit_ns;
    }

    // On the program's thread: hand control to the test until it resumes or stops us.
    void pause() {
        std::unique_lock lock(mutex);
        state = State::WAITING;
        changed.notify_all();
        changed.wait(lock, [&] { return state == State::RUNNING || stop_requested; });
        // Unwinds the program's stack so that its destructors run. The flag stays set until the
        // next launch, so a program that swallows the exception gets it again the next time it
        // would pause.
        if (stop_requested)
            throw HarnessStop{};
    }

    // ---- Test side ---------------------------------------------------------------------------
    void build() {
        // Later calls keep the same machine, clock and logs, so a second program started on this
        // harness adds to what the first one recorded.
        if (machine)
            return;
        clock = std::make_unique<VirtualClock>(time_of_day_ns);
        const std::filesystem::path here = std::filesystem::current_path();
        // Gives each letter without a directory its own default, so C becomes drive_c under the
        // current directory. Letters set through drive() are left as they are.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (!dos.drive_roots.count(letter))
                dos.drive_roots[letter] =
                    (here / (std::string("drive_") + static_cast<char>(letter - 'A' + 'a')))
                        .string();
        dos.host_environment = false;
        machine = std::make_unique<Machine>(config, *clock, *this, dos);
        Devices& d = machine->devices();
        d.opl.record_writes(&opl_log);
        // Depending on the configuration there may be no such card, and then its log stays empty.
        if (d.sound_blaster)
            d.sound_blaster->record_blocks(&sb_log);
        if (listen_rate > 0) {
            std::lock_guard lock(d.audio.mutex());
            d.audio.configure(listen_rate, true, listen_core);
        }
    }

    void wait_until_paused(std::unique_lock<std::mutex>& lock) {
        changed.wait(lock, [&] { return state == State::WAITING || state == State::FINISHED; });
        // The exchange clears the stored exception, so it reaches the test once and not again at
        // the next resume.
        if (failure)
            std::rethrow_exception(std::exchange(failure, nullptr));
    }

    void launch(std::function<int()> main) {
        // Ends a program still waiting from an earlier start, so that the thread is back in
        // serve() and free to take the new one.
        halt();
        build();
        program = std::move(main);
        last_step_ns = clock->now_ns();
        std::unique_lock lock(mutex);
        stop_requested = false;
        // Must be set before waiting: a FINISHED left from the last run would otherwise satisfy
        // wait_until_paused() before the new program had begun.
        state = State::RUNNING;
        job_pending = true;
        // Assigned while the mutex is held. The new thread locks it first thing in serve(), so
        // poll_input() finds the thread's id already in place.
        if (!thread.joinable())
            thread = std::thread([this] { serve(); });
        changed.notify_all();
        wait_until_paused(lock);
    }

    // The program's thread, kept for every run of this harness.
    void serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return job_pending || shutting_down; });
            if (shutting_down)
                return;
            job_pending = false;
            // The program has to run unlocked, since pause() locks this same mutex on this same
            // thread and the test waits on it too.
            lock.unlock();
            // Stands as the exit code whenever the run ends by an exception, whether the harness
            // stopped it or the program let one escape.
            int result = STOPPED;
            g_program = &program;
            try {
                result = machine->run(run_program_trampoline);
            } catch (const HarnessStop&) {
                result = STOPPED;
            } catch (...) {
                failure = std::current_exception(); // rethrown on the test's thread
            }
            lock.lock();
            code = result;
            state = State::FINISHED;
            changed.notify_all();
        }
    }

    bool proceed() {
        std::unique_lock lock(mutex);
        // Only a waiting program can be resumed. After the end this gives false; before a first
        // start it gives true and runs nothing.
        if (state != State::WAITING)
            return state != State::FINISHED;
        state = State::RUNNING;
        changed.notify_all();
        wait_until_paused(lock);
        return state != State::FINISHED;
    }

    void halt() {
        std::unique_lock lock(mutex);
        // Does nothing unless a program is waiting, so launch() and shut_down() can call it in
        // whatever state they find. It returns only once the program has fully unwound.
        if (state == State::WAITING) {
            stop_requested = true;
            changed.notify_all();
            changed.wait(lock, [&] { return state == State::FINISHED; });
        }
    }

    void shut_down() {
        // Without this a paused program would keep the thread from ever reaching its check of
        // shutting_down, and the join would hang. The lock is then dropped before joining, because
        // serve() needs it to wake.
        halt();
        {
            std::lock_guard lock(mutex);
            shutting_down = true;
            changed.notify_all();
        }
        if (thread.joinable())
            thread.join();
    }

    // The machine is null until build() has run, so the screen, palette and cursor can be read
    // only after start() or machine().
    const Devices& devices() const { return machine->devices(); }
};

Headless::Headless(const HardwareConfig& config) : impl_(std::make_unique<Impl>()) {
    impl_->config = config;
}

Headless::~Headless() {
    impl_->shut_down();
}

Headless& Headless::time_of_day(int hours, int minutes, int seconds) {
    // The 60LL makes the sum 64 bits wide, which the nanoseconds need: 13:30:05 is 48605 seconds,
    // or 48605000000000.
    impl_->time_of_day_ns = ((hours * 60LL + minutes) * 60 + seconds) * 1000000000;
    return *this;
}

Headless& Headless::drive(char letter, const std::string& host_directory) {
    // Stored in upper case because build() looks for 'A' to 'Z'; under 'c' the directory would be
    // missed and C given its default. The cast is there because toupper must not be given a
    // negative value.
    impl_->dos.drive_roots[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] =
        host_directory;
    return *this;
}

Headless& Headless::directories(const std::string& user_dir, const std::string& data_dir) {
    impl_->dos.user_dir = user_dir;
    impl_->dos.data_dir = data_dir;
    return *this;
}

Headless& Headless::setenv(const std::string& name, const std::string& value) {
    impl_->dos.environment[name] = value;
    return *this;
}

Headless& Headless::listen(int rate_hz, OplCore core) {
    // A rate of 0 means no sound. The device is configured in build(), so this has to be called
    // before the machine exists.
    impl_->listen_rate = rate_hz;
    impl_->listen_core = core;
    return *this;
}

Headless& Headless::idle_limit_ms(int64_t ms) {
    impl_->idle_limit_ns = ms * MS;
    return *this;
}

Headless& Headless::time_limit_ms(int64_t ms) {
    impl_->time_limit_ns = ms * MS;
    return *this;
}

Headless& Headless::key(uint16_t bios_code) {
    Step s(Step::KEY);
    s.code = bios_code;
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::keys(std::string_view text) {
    // Makes one step per character, so each waits for its own empty-buffer poll, while paste()
    // puts all codes into a single step.
    for (char c : text)
        key(c == '\n' ? KEY_ENTER : bios_key_for_char(c));
    return *this;
}

Headless& Headless::paste(std::string_view text) {
    Step s(Step::PASTE);
    for (char c : text)
        s.codes.push_back(c == '\n' ? KEY_ENTER : bios_key_for_char(c));
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::mouse(int x, int y, uint16_t buttons) {
    Step s(Step::MOUSE);
    s.x = x;
    s.y = y;
    s.code = buttons;
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::click(int x, int y) {
    return mouse(x, y, 1).mouse(x, y, 0);
}

Headless& Headless::tap(int x, int y) {
    Step s(Step::TAP);
    s.x = x;
    s.y = y;
    s.code = 1;
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::wheel(int steps) {
    Step s(Step::WHEEL);
    s.x = steps;
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::shift_flags(uint8_t flags) {
    Step s(Step::SHIFT);
    s.code = flags;
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::wait_ms(int64_t ms) {
    Step s(Step::WAIT);
    s.ms = ms;
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::at_ms(int64_t ms) {
    Step s(Step::AT);
    s.ms = ms;
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::then(std::function<void()> check) {
    Step s(Step::THEN);
    s.check = std::move(check);
    impl_->script.push_back(std::move(s));
    return *this;
}

Headless& Headless::quit() {
    impl_->script.push_back(Step(Step::QUIT));
    return *this;
}

Headless& Headless::terminate() {
    impl_->script.push_back(Step(Step::TERMINATE));
    return *this;
}

int Headless::run(std::function<int()> program) {
    start(std::move(program));
    // A program left waiting is unwound by stop(), and the exit code then reads STOPPED.
    if (!finished())
        stop();
    return exit_code();
}

void Headless::start(std::function<int()> program) {
    impl_->launch(std::move(program));
}

bool Headless::resume() {
    return impl_->proceed();
}

void Headless::stop() {
    impl_->halt();
}

bool Headless::finished() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->state == Impl::State::FINISHED;
}

int Headless::exit_code() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->code;
}

Machine& Headless::machine() {
    impl_->build();
    return *impl_->machine;
}

const uint8_t* Headless::vga() const {
    // Points into the machine's live memory, so the bytes change as the program runs on; copy them
    // to compare two moments.
    return impl_->devices().memory.data() + VGA_ADDRESS;
}

uint8_t Headless::pixel(int x, int y) const {
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT)
        return 0;
    return vga()[y * SCREEN_WIDTH + x];
}

std::array<uint8_t, 3> Headless::dac(int index) const {
    // The index wraps at 256, and each entry takes three bytes: index 2 starts at byte 6.
    const uint8_t* entry = impl_->devices().dac.table() + (index & 0xFF) * 3;
    return {entry[0], entry[1], entry[2]};
}

uint8_t Headless::video_mode() const {
    return impl_->devices().video.mode();
}

std::string Headless::text_row(int row) const {
    std::string line(TEXT_COLUMNS, ' ');
    if (row < 0 || row >= TEXT_ROWS)
        return line;
    // Each cell is two bytes, the character and then its attribute, so row 2 starts at byte 320.
    const uint8_t* cells = impl_->devices().video.text() + row * TEXT_COLUMNS * 2;
    for (int column = 0; column < TEXT_COLUMNS; ++column)
        line[column] = static_cast<char>(cells[column * 2]);
    return line;
}

std::string Headless::text_screen() const {
    std::string screen;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        std::string line = text_row(row);
        // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole row
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        screen += line;
        if (row + 1 < TEXT_ROWS)
            screen += '\n';
    }
    return screen;
}

uint8_t Headless::text_attribute(int row, int column) const {
    if (row < 0 || row >= TEXT_ROWS || column < 0 || column >= TEXT_COLUMNS)
        return 0;
    return impl_->devices().video.text()[(row * TEXT_COLUMNS + column) * 2 + 1];
}

bool Headless::text_contains(std::string_view text) const {
    // Searches row by row, so text that runs over from one row to the next is not found.
    for (int row = 0; row < TEXT_ROWS; ++row)
        if (text_row(row).find(text) != std::string::npos)
            return true;
    return false;
}

int Headless::cursor_row() const {
    return impl_->devices().video.cursor_row();
}

int Headless::cursor_column() const {
    return impl_->devices().video.cursor_column();
}

const std::vector<OplWrite>& Headless::opl_writes() const {
    return impl_->opl_log;
}

const std::vector<SbBlock>& Headless::sb_blocks() const {
    return impl_->sb_log;
}

const std::string& Headless::stdout_text() const {
    return impl_->out;
}

const std::string& Headless::stderr_text() const {
    return impl_->errors;
}

int Headless::bells() const {
    return impl_->bells;
}

bool Headless::full_screen() const {
    return impl_->full_screen_on;
}

bool Headless::unsaved_changes() const {
    return impl_->unsaved;
}

std::vector<int16_t> Headless::audio() {
    // Renders what has sounded since the last poll, then returns a copy of all samples so far; a
    // second call gives the earlier ones again.
    if (impl_->machine && impl_->listen_rate > 0) {
        Devices& d = impl_->machine->devices();
        std::lock_guard lock(d.audio.mutex());
        d.audio.render_until(impl_->clock->now_ns());
        auto rendered = d.audio.take_rendered();
        impl_->samples.insert(impl_->samples.end(), rendered.begin(), rendered.end());
    }
    return impl_->samples;
}

int64_t Headless::now_ms() const {
    return impl_->clock ? impl_->clock->now_ns() / MS : 0;
}

bool Headless::write_ppm(const std::string& path) const {
    const Devices& d = impl_->devices();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Widens 6 bits to 8 by repeating the top two bits at the bottom, so that full stays full: 63
    // gives 252 + 3 = 255, and 32 gives 128 + 2 = 130.
    auto scale = [](uint8_t c) { return static_cast<uint8_t>((c & 0x3F) << 2 | (c & 0x3F) >> 4); };
    if (d.video.graphics()) {
        std::fprintf(f, "P6\n%d %d\n255\n", SCREEN_WIDTH, SCREEN_HEIGHT);
        for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
            const uint8_t* rgb = d.dac.table() + vga()[i] * 3;
            const uint8_t pixel[3] = {scale(rgb[0]), scale(rgb[1]), scale(rgb[2])};
            std::fwrite(pixel, 1, 3, f);
        }
    } else {
        // Text cells as 8 x 8 blocks: background colour, with a foreground bar under a glyph.
        std::fprintf(f, "P6\n%d %d\n255\n", TEXT_COLUMNS * 8, TEXT_ROWS * 8);
        for (int y = 0; y < TEXT_ROWS * 8; ++y)
            for (int x = 0; x < TEXT_COLUMNS * 8; ++x) {
                const uint8_t* cell = d.video.text() + ((y / 8) * TEXT_COLUMNS + x / 8) * 2;
                const bool ink = cell[0] != ' ' && cell[0] != 0 && (y % 8) >= 2 && (y % 8) <= 5 &&
                                 (x % 8) >= 1 && (x % 8) <= 6;
                // The low four bits are the foreground and bits 4 to 6 the background, bit 7 being
                // left out: 0x9E gives colour 14 for the bar and 1 around it.
                const int colour = ink ? (cell[1] & 0x0F) : ((cell[1] >> 4) & 0x07);
                std::fwrite(TEXT_PALETTE_RGB[colour], 1, 3, f);
            }
    }
    // Closing writes out what is still buffered, so a failure there is reported as false.
    return std::fclose(f) == 0;
}

} // namespace pc
