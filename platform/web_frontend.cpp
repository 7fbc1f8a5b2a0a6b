#include "platform/web_frontend.h"

#include "platform/host_keys.h"
#include "platform/machine.h"
#include "platform/run.h"
#include "platform/screen_image.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

// What the page's script (web/page.js, Module.page) does for the program.
// clang-format off
EM_JS(void, page_set_title, (const char* title), { Module.page.setTitle(UTF8ToString(title)); });
EM_JS(void, page_show_frame, (const uint8_t* rgba, int width, int height), {
    Module.page.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_ASYNC_JS(void, page_wait, (double ms), { await Module.page.wait(ms); });
EM_ASYNC_JS(void, page_open_user_directory, (const char* path), {
    await Module.page.openUserDirectory(UTF8ToString(path));
});
EM_JS(void, page_store_files, (), { Module.page.storeFiles(); });
EM_JS(int, page_audio_rate, (), { return Module.page.audioRate(); });
EM_JS(void, page_start_audio, (), { Module.page.startAudio(); });
EM_JS(void, page_write_text, (const char* text, int length), {
    Module.page.writeText(UTF8ToString(text, length));
});
EM_JS(void, page_ended, (int code), { Module.page.ended(code); });
// clang-format on

namespace pc {
namespace {

namespace fs = std::filesystem;

// The data files as the build packs them, and the browser storage that keeps what the game
// writes (saves and its settings) from one visit to the next.
constexpr const char* DATA_DIRECTORY = "/data";
constexpr const char* USER_DIRECTORY = "/velmaro";

// The page lets the program run at most this long before the browser gets a turn, so a loop
// that never idles (busy drawing, say) still lets the page paint and hear its input.
constexpr double LONGEST_RUN_MS = 50;

WebFrontend* g_frontend = nullptr;
Machine* g_machine = nullptr;
std::vector<int16_t> g_audio;

std::vector<char> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game reads its data from its current directory, where it also writes: the user
// directory gets a copy of each data file that is missing there or differs from the build's.
void stage_data_files(const fs::path& data, const fs::path& user) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(data, error)) {
        const fs::path target = user / entry.path().filename();
        if (!entry.is_regular_file() ||
            (fs::exists(target) && file_bytes(target) == file_bytes(entry.path())))
            continue;
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, error);
    }
}

} // namespace

WebFrontend::WebFrontend(const char* title) {
    page_set_title(title);
    last_yield_ms_ = emscripten_get_now();
}

void WebFrontend::present(const ScreenView& screen) {
    // An unchanged screen is not drawn again: scaling it to the page is an idle page's cost.
    if (!shown_.take(screen))
        return;
    const int width = screen_pixel_width(screen), height = screen_pixel_height(screen);
    pixels_.resize(static_cast<size_t>(width) * height);
    render_screen(screen, pixels_.data());
    // 0xAARRGGBB words into the canvas's byte order, red first.
    for (uint32_t& p : pixels_)
        p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    page_show_frame(reinterpret_cast<const uint8_t*>(pixels_.data()), width, height);
}

void WebFrontend::poll_input(Machine& machine, Poll) {
    if (emscripten_get_now() - last_yield_ms_ >= LONGEST_RUN_MS)
        wait_for_events(0);
    for (const Event& event : events_) {
        switch (event.kind) {
        case Event::KEY:
            machine.press_key(event.value);
            break;
        case Event::POINTER:
            machine.move_mouse(event.x, event.y);
            machine.set_mouse_buttons(event.value);
            break;
        case Event::RELEASE:
            machine.set_mouse_buttons(0);
            break;
        }
    }
    events_.clear();
}

void WebFrontend::wait_for_events(int64_t timeout_ns) {
    // Input from the page ends the wait early (page.js).
    if (events_.empty())
        page_wait(static_cast<double>(std::clamp<int64_t>(timeout_ns, 0, 100000000)) / 1e6);
    last_yield_ms_ = emscripten_get_now();
}

void WebFrontend::write_stdout(std::string_view text) {
    page_write_text(text.data(), static_cast<int>(text.size()));
}

bool WebFrontend::key_down(std::string_view key, bool ctrl, bool alt) {
    const uint16_t bios = bios_key_for_web_key(key, ctrl, alt);
    if (bios == 0)
        return false;
    events_.push_back({Event::KEY, bios, 0, 0});
    return true;
}

void WebFrontend::pointer(int x, int y, int width, int height, uint16_t buttons) {
    int screen_x, screen_y;
    if (window_point_to_screen(width, height, x, y, screen_x, screen_y))
        events_.push_back({Event::POINTER, buttons, static_cast<int16_t>(screen_x),
                           static_cast<int16_t>(screen_y)});
}

void WebFrontend::focus_lost() {
    events_.push_back({Event::RELEASE, 0, 0, 0});
}

int run_in_window(const char* title, const HardwareConfig& config, ProgramMain program) {
    page_open_user_directory(USER_DIRECTORY);
    stage_data_files(DATA_DIRECTORY, USER_DIRECTORY);
    std::error_code error;
    fs::current_path(USER_DIRECTORY, error);

    WebFrontend frontend(title);
    RealClock clock;
    DosOptions dos;
    dos.files_changed = page_store_files;
    Machine machine(config, clock, frontend, dos);
    // The classic FM core, as the window uses by default: an idle game with music stays cheap.
    if (const int rate = page_audio_rate(); rate > 0) {
        machine.set_audio_rate(rate, OplCore::CLASSIC);
        page_start_audio();
    }
    g_frontend = &frontend;
    g_machine = &machine;
    const int code = machine.run(program);
    g_machine = nullptr;
    g_frontend = nullptr;
    page_ended(code);
    return code;
}

} // namespace pc

// ---- Called by the page ---------------------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE int velmaro_key(const char* key, int ctrl, int alt) {
    return pc::g_frontend != nullptr && pc::g_frontend->key_down(key, ctrl != 0, alt != 0);
}

EMSCRIPTEN_KEEPALIVE void velmaro_pointer(int x, int y, int width, int height, int buttons) {
    if (pc::g_frontend)
        pc::g_frontend->pointer(x, y, width, height, static_cast<uint16_t>(buttons & 7));
}

EMSCRIPTEN_KEEPALIVE void velmaro_focus_lost() {
    if (pc::g_frontend)
        pc::g_frontend->focus_lost();
}

// `frames` mono samples of the machine's sound; the page reads them where this points.
EMSCRIPTEN_KEEPALIVE const int16_t* velmaro_pull_audio(int frames) {
    pc::g_audio.assign(static_cast<size_t>(std::max(frames, 0)), 0);
    if (pc::g_machine)
        pc::g_machine->pull_audio(pc::g_audio.data(), pc::g_audio.size());
    return pc::g_audio.data();
}

} // extern "C"
