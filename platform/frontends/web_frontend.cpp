#include "web_frontend.h"

#include "host_keys.h"
#include "machine.h"
#include "run.h"
#include "screen_image.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

// What the page's script (web/page.js, Module.page) does for the program.
// clang-format off
EM_JS(void, page_set_title, (const char* title), { Module.page.setTitle(UTF8ToString(title)); });
EM_JS(void, page_set_icon, (const uint32_t* argb, int width, int height), {
    Module.page.setIcon(HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height), width, height);
});
EM_JS(int, page_canvas_width, (), { return Module.page.canvasWidth(); });
EM_JS(int, page_canvas_height, (), { return Module.page.canvasHeight(); });
EM_JS(void, page_paint, (const uint32_t* rgba, int width, int height, int x, int y, int w, int h), {
    Module.page.paint(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, x, y, w, h);
});
EM_ASYNC_JS(void, page_wait, (double ms), { await Module.page.wait(ms); });
EM_ASYNC_JS(void, page_open_user_directory, (const char* path), {
    await Module.page.openUserDirectory(UTF8ToString(path));
});
EM_JS(void, page_store_files, (), { Module.page.storeFiles(); });
EM_JS(int, page_audio_rate, (), { return Module.page.audioRate(); });
EM_JS(void, page_start_audio, (), { Module.page.startAudio(); });
EM_JS(void, page_bell, (), { Module.page.bell(); });
EM_JS(void, page_write_text, (const char* text, int length), {
    Module.page.writeText(UTF8ToString(text, length));
});
EM_JS(void, page_ended, (int code), { Module.page.ended(code); });
// The page warns before its tab closes while the game holds unsaved changes.
EM_JS(void, page_unsaved_changes, (int unsaved), {
    if (typeof Module.onUnsavedChanges === "function")
        Module.onUnsavedChanges(unsaved !== 0);
});
// clang-format on

namespace pc {
namespace {

// The page lets the program run at most this long before the browser gets a turn, so a loop
// that never idles (busy drawing, say) still lets the page paint and hear its input.
constexpr double LONGEST_RUN_MS = 50;

WebFrontend* g_frontend = nullptr;
Machine* g_machine = nullptr;
std::vector<float> g_audio;
std::vector<int16_t> g_samples;

// 0xAARRGGBB as the canvas's bytes: red, green, blue, then an opaque alpha.
inline uint32_t canvas_pixel(uint32_t argb) {
    return 0xFF000000u | (argb & 0x0000FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

} // namespace

WebFrontend::WebFrontend(const char* title) {
    page_set_title(title);
    last_yield_ms_ = emscripten_get_now();
}

void WebFrontend::present(const ScreenView& screen) {
    if (frame_.take(screen, bands_) || stale_)
        draw();
    else
        paint(bands_);
}

void WebFrontend::draw() {
    const int width = page_canvas_width(), height = page_canvas_height();
    if (width <= 0 || height <= 0 || frame_.width() == 0)
        return; // stays stale: tried again at the next poll
    stale_ = false;
    canvas_width_ = width;
    canvas_height_ = height;
    canvas_.assign(static_cast<size_t>(width) * height, canvas_pixel(0));
    scaler_.configure(frame_.width(), frame_.height(), fit_4_3(width, height));
    paint({ScreenFrame::Band{0, 0, frame_.width(), frame_.height()}});
}

void WebFrontend::paint(const std::vector<ScreenFrame::Band>& bands) {
    for (const ScreenFrame::Band& band : bands) {
        const Viewport r = scaler_.scale(frame_.pixels(), band.x0, band.y0, band.x1, band.y1,
                                         canvas_.data(), canvas_width_);
        if (r.width <= 0 || r.height <= 0)
            continue;
        for (int y = r.y; y < r.y + r.height; ++y) {
            uint32_t* row = canvas_.data() + static_cast<size_t>(y) * canvas_width_;
            std::transform(row + r.x, row + r.x + r.width, row + r.x, canvas_pixel);
        }
        page_paint(canvas_.data(), canvas_width_, canvas_height_, r.x, r.y, r.width, r.height);
    }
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
        case Event::SHIFT:
            machine.set_shift_flags(static_cast<uint8_t>(event.value));
            break;
        }
    }
    events_.clear();
    if (stale_)
        draw();
}

void WebFrontend::wait_for_events(int64_t timeout_ns) {
    // Input from the page ends the wait early (page.js).
    if (events_.empty() && !stale_)
        page_wait(static_cast<double>(std::max<int64_t>(timeout_ns, 0)) / 1e6);
    last_yield_ms_ = emscripten_get_now();
}

// A page may not make a sound of its own before the player's first click or key: the game's
// screen flashes its edge instead.
void WebFrontend::unsaved_changes(bool on) {
    page_unsaved_changes(on ? 1 : 0);
}

void WebFrontend::bell() {
    page_bell();
}

void WebFrontend::write_stdout(std::string_view text) {
    page_write_text(text.data(), static_cast<int>(text.size()));
}

// The browser's console.
void WebFrontend::write_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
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

void WebFrontend::modifiers(bool shift, bool ctrl, bool alt, bool caps_lock) {
    const uint8_t flags = bios_shift_flags_for(shift, ctrl, alt, caps_lock);
    if (flags != shift_flags_) {
        shift_flags_ = flags;
        events_.push_back({Event::SHIFT, flags, 0, 0});
    }
}

int run_in_window(const char* title, const HardwareConfig& config, const DosOptions& dos,
                  const WindowOptions& window, ProgramMain program) {
    // The user's files (saves, settings) live in the browser's storage, over the data files
    // the page brought along; each change the program makes is stored back.
    page_open_user_directory(dos.user_dir.c_str());
    DosOptions options = dos;
    options.files_changed = page_store_files;

    WebFrontend frontend(title);
    if (window.icon.argb != nullptr)
        page_set_icon(window.icon.argb, window.icon.width, window.icon.height);
    RealClock clock;
    Machine machine(config, clock, frontend, options);
    // The page's sound starts with the program's first sound, as the window's device does.
    if (const int rate = page_audio_rate(); rate > 0) {
        machine.set_audio_rate(rate, window.opl_core);
        machine.set_audio_volumes(window.music_volume, window.effects_volume);
        machine.on_first_sound([] {
            page_start_audio();
            return true;
        });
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

EMSCRIPTEN_KEEPALIVE void velmaro_modifiers(int shift, int ctrl, int alt, int caps_lock) {
    if (pc::g_frontend)
        pc::g_frontend->modifiers(shift != 0, ctrl != 0, alt != 0, caps_lock != 0);
}

EMSCRIPTEN_KEEPALIVE void velmaro_focus_lost() {
    if (pc::g_frontend)
        pc::g_frontend->focus_lost();
}

EMSCRIPTEN_KEEPALIVE void velmaro_canvas_changed() {
    if (pc::g_frontend)
        pc::g_frontend->canvas_changed();
}

// `frames` samples of the machine's sound, mono, -1..1; the page reads them where this points.
EMSCRIPTEN_KEEPALIVE const float* velmaro_pull_audio(int frames) {
    const auto count = static_cast<size_t>(std::max(frames, 0));
    pc::g_samples.assign(count, 0);
    if (pc::g_machine)
        pc::g_machine->pull_audio(pc::g_samples.data(), count);
    pc::g_audio.resize(count);
    std::transform(pc::g_samples.begin(), pc::g_samples.end(), pc::g_audio.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return pc::g_audio.data();
}

} // extern "C"
