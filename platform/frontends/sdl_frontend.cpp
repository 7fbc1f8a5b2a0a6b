#include "sdl_frontend.h"

#include "host_keys.h"
#include "keys.h"
#include "machine.h"
#include "screenshot.h"
#include "x_window_manager.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>

namespace pc {
namespace {

// The size asked for, or the largest whole multiple of 320 x 240 that leaves room around the
// window on the desktop.
void initial_window_size(const WindowOptions& options, int& width, int& height) {
    if (options.width > 0 && options.height > 0) {
        width = options.width;
        height = options.height;
        return;
    }
    int scale = 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        scale = std::min(usable.w * 9 / 10 / 320, usable.h * 9 / 10 / 240);
        scale = std::clamp(scale, 1, 4);
    }
    width = 320 * scale;
    height = 240 * scale;
}

uint16_t special_key(SDL_Keycode key, uint16_t modifiers) {
    bool num_lock = modifiers & KMOD_NUM;
    switch (key) {
    case SDLK_UP:
        return KEY_UP;
    case SDLK_DOWN:
        return KEY_DOWN;
    case SDLK_LEFT:
        return KEY_LEFT;
    case SDLK_RIGHT:
        return KEY_RIGHT;
    case SDLK_HOME:
        return KEY_HOME;
    case SDLK_END:
        return KEY_END;
    case SDLK_PAGEUP:
        return KEY_PAGE_UP;
    case SDLK_PAGEDOWN:
        return KEY_PAGE_DOWN;
    case SDLK_INSERT:
        return KEY_INSERT;
    case SDLK_DELETE:
        return KEY_DELETE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KEY_ENTER;
    case SDLK_ESCAPE:
        return KEY_ESC;
    case SDLK_BACKSPACE:
        return KEY_BACKSPACE;
    case SDLK_TAB:
        return KEY_TAB;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10)
        return static_cast<uint16_t>(KEY_F1 + ((key - SDLK_F1) << 8));
    // The keypad types digits through text input with Num Lock on, and moves without it.
    if (!num_lock) {
        switch (key) {
        case SDLK_KP_8:
            return KEY_UP;
        case SDLK_KP_2:
            return KEY_DOWN;
        case SDLK_KP_4:
            return KEY_LEFT;
        case SDLK_KP_6:
            return KEY_RIGHT;
        case SDLK_KP_7:
            return KEY_HOME;
        case SDLK_KP_1:
            return KEY_END;
        case SDLK_KP_9:
            return KEY_PAGE_UP;
        case SDLK_KP_3:
            return KEY_PAGE_DOWN;
        case SDLK_KP_0:
            return KEY_INSERT;
        case SDLK_KP_PERIOD:
            return KEY_DELETE;
        default:
            break;
        }
    }
    return 0;
}

// The surface holds 0x..RRGGBB in 32 bits, as the scaler writes.
bool takes_scaled_pixels(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
}

constexpr uint64_t SCREENSHOT_NOTICE_MS = 2000;

// The signals that say the host is going away, caught while a window is open.
constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction previous_actions[std::size(TERMINATION_SIGNALS)];
volatile std::sig_atomic_t termination_signalled = 0;

void note_termination(int) {
    termination_signalled = 1;
}

// The window's place when the desktop can show it there: somewhere on one of its displays.
bool place_on_desktop(const WindowOptions& options, int width, int height) {
    if (!options.placed)
        return false;
    const SDL_Rect window{options.x, options.y, width, height};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 &&
            SDL_IntersectRect(&window, &bounds, &overlap) && overlap.w >= 64 && overlap.h >= 64)
            return true;
    }
    return false;
}

void audio_callback(void* user, Uint8* stream, int length_bytes) {
    static_cast<Machine*>(user)->pull_audio(reinterpret_cast<int16_t*>(stream),
                                            static_cast<size_t>(length_bytes) / sizeof(int16_t));
}

// What the BIOS keeps of SDL's modifier state.
uint8_t shift_flags_of(uint16_t modifiers) {
    return bios_shift_flags_for(modifiers & KMOD_SHIFT, modifiers & KMOD_CTRL, modifiers & KMOD_ALT,
                                modifiers & KMOD_CAPS);
}

} // namespace

SdlFrontend::SdlFrontend(const char* title, const WindowOptions& asked)
    : settings_(asked.settings_file), options_(settings_.options_for_run(asked)), title_(title),
      user_dir_(asked.user_dir.empty() ? std::filesystem::current_path()
                                       : std::filesystem::path(asked.user_dir)) {
    const WindowOptions& options = options_;
    // Signals end the program as the host going away, which SDL would take for a close of the
    // window; the one close it sends is the window's own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    const char* asked_driver = std::getenv("SDL_VIDEODRIVER");
    const bool any_driver = !asked_driver || !*asked_driver;
    // Without a desktop SDL would try the console, then settle for drivers that draw nowhere:
    // the game would run unseen. Another driver can still be asked for by name.
    if (any_driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        throw std::runtime_error(
            "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (any_driver && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: no display answers");
    }
    int width, height;
    initial_window_size(options, width, height);
    // On X11 the window's surface is shared memory the server copies from, rectangle by
    // rectangle; SDL's default there would draw it through a GL texture, the whole window a time.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool placed = place_on_desktop(options, width, height);
    window_ = SDL_CreateWindow(title, placed ? options.x : SDL_WINDOWPOS_CENTERED,
                               placed ? options.y : SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        std::string error = SDL_GetError();
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + error);
    }
    SDL_SysWMinfo system_info;
    SDL_VERSION(&system_info.version);
    if (SDL_GetWindowWMInfo(window_, &system_info) && system_info.subsystem == SDL_SYSWM_X11)
        x_display_ = system_info.info.x11.display;
    // Idle slices of about a millisecond may end up to half a millisecond late, which lets the
    // kernel batch the wake-ups of a program polling in a loop.
    previous_timer_slack_ns_ = prctl(PR_GET_TIMERSLACK);
    prctl(PR_SET_TIMERSLACK, 500000UL);
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SDL_GetWindowPosition(window_, &opened_.x, &opened_.y);
    SDL_GetWindowSize(window_, &opened_.w, &opened_.h);
    if (const WindowIcon& icon = options.icon; icon.argb != nullptr) {
        // SDL copies the pixels for the window system; the surface only lends them.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(icon.argb), icon.width, icon.height, 32,
            icon.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
        if (picture != nullptr) {
            SDL_SetWindowIcon(window_, picture);
            SDL_FreeSurface(picture);
        }
    }
    SDL_ShowCursor(SDL_DISABLE); // the programs draw their own pointer
    SDL_StartTextInput();
    termination_signalled = 0;
    for (size_t i = 0; i < std::size(TERMINATION_SIGNALS); ++i) {
        struct sigaction action {};
        action.sa_handler = note_termination;
        sigemptyset(&action.sa_mask);
        sigaction(TERMINATION_SIGNALS[i], &action, &previous_actions[i]);
    }
    // As Alt+Enter does, so that a desktop without a window manager is covered too.
    if (options.fullscreen)
        toggle_full_screen();
    draw();
}

SdlFrontend::~SdlFrontend() {
    settings_.write_changes();
    for (size_t i = 0; i < std::size(TERMINATION_SIGNALS); ++i)
        sigaction(TERMINATION_SIGNALS[i], &previous_actions[i], nullptr);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (previous_timer_slack_ns_ > 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(previous_timer_slack_ns_));
    // The last one out also lets SDL release what it holds for the whole process.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void SdlFrontend::present(const ScreenView& screen) {
    std::vector<ScreenFrame::Band> bands;
    const bool whole = frame_.take(screen, bands);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // A new frame size or window shape is drawn whole.
    if (whole || stale_ || !surface ||
        scaler_.configure(frame_.width(), frame_.height(), fit_4_3(surface->w, surface->h))) {
        draw();
        return;
    }
    const std::vector<SDL_Rect> rects = paint(surface, bands);
    if (!rects.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        x_requests_pending_ = true;
    }
}

std::vector<SDL_Rect> SdlFrontend::paint(SDL_Surface* surface,
                                         const std::vector<ScreenFrame::Band>& bands) {
    const bool direct = takes_scaled_pixels(surface);
    if (!direct)
        converted_.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    uint32_t* out = direct ? static_cast<uint32_t*>(surface->pixels) : converted_.data();
    const int pitch = direct ? surface->pitch / 4 : surface->w;
    std::vector<SDL_Rect> rects;
    for (const ScreenFrame::Band& band : bands) {
        const Viewport r =
            scaler_.scale(frame_.pixels(), band.x0, band.y0, band.x1, band.y1, out, pitch);
        if (r.width <= 0 || r.height <= 0)
            continue;
        if (!direct) {
            const size_t at = static_cast<size_t>(r.y) * static_cast<size_t>(surface->w) +
                              static_cast<size_t>(r.x);
            SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_ARGB8888, converted_.data() + at,
                              surface->w * 4, surface->format->format,
                              static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch +
                                  r.x * surface->format->BytesPerPixel,
                              surface->pitch);
        }
        rects.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return rects;
}

void SdlFrontend::draw() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface)
        return; // stays stale: tried again at the next poll
    stale_ = false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    scaler_.configure(frame_.width(), frame_.height(), fit_4_3(surface->w, surface->h));
    paint(surface, {ScreenFrame::Band{0, 0, frame_.width(), frame_.height()}});
    SDL_UpdateWindowSurface(window_);
    x_requests_pending_ = true;
}

std::vector<uint32_t> SdlFrontend::capture(int& width, int& height) {
    std::vector<uint32_t> out;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    width = surface ? surface->w : 0;
    height = surface ? surface->h : 0;
    if (!surface)
        return out;
    out.resize(static_cast<size_t>(width) * height);
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    if (SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) != 0)
        out.clear();
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return out;
}

void SdlFrontend::poll_input(Machine& machine, Poll) {
    // After a quiet wait the host has sent nothing new; otherwise (and now and then anyway,
    // for anything that reached SDL without waking the wait) the window's events are fetched.
    constexpr uint64_t pump_interval_ms = 100;
    uint64_t now_ms = SDL_GetTicks64();
    if (!waited_quietly_ || now_ms - last_pump_ms_ >= pump_interval_ms) {
        SDL_PumpEvents();
        last_pump_ms_ = now_ms;
        x_requests_pending_ = true;
    }
    waited_quietly_ = false;
    if (termination_signalled)
        machine.request_termination();
    if (title_back_at_ms_ != 0 && now_ms >= title_back_at_ms_) {
        SDL_SetWindowTitle(window_, title_.c_str());
        title_back_at_ms_ = 0;
        x_requests_pending_ = true;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handle_event(event, machine);
        x_requests_pending_ = true;
    }
    if (stale_)
        draw();
}

void SdlFrontend::handle_event(const SDL_Event& event, Machine& machine) {
    switch (event.type) {
    case SDL_QUIT:
        machine.request_quit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            machine.request_quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
            remember_geometry();
            stale_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            stale_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mouse_buttons_ = 0;
            machine.set_mouse_buttons(0);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        machine.set_shift_flags(shift_flags_of(event.key.keysym.mod));
        handle_key(event.key, machine);
        break;
    case SDL_KEYUP:
        machine.set_shift_flags(shift_flags_of(event.key.keysym.mod));
        break;
    case SDL_TEXTINPUT: {
        // Ctrl and Alt combinations arrive as key presses instead.
        if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT))
            break;
        const auto* text = reinterpret_cast<const unsigned char*>(event.text.text);
        while (*text != '\0') {
            char32_t code_point = next_code_point(text);
            if (uint16_t key = code_point ? bios_key_for_unicode(code_point) : 0)
                machine.press_key(key);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        move_mouse(event.motion.x, event.motion.y, machine);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint16_t bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                       : event.button.button == SDL_BUTTON_RIGHT  ? 2
                       : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                  : 0;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            mouse_buttons_ |= bit;
        else
            mouse_buttons_ &= static_cast<uint16_t>(~bit);
        move_mouse(event.button.x, event.button.y, machine);
        // A click with Shift or Ctrl held means more to some screens.
        machine.set_shift_flags(shift_flags_of(SDL_GetModState()));
        machine.set_mouse_buttons(mouse_buttons_);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // SDL counts away from the user; the driver, like the programs, towards.
        const int away =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (away != 0)
            machine.turn_wheel(-away);
        break;
    }
    default:
        break;
    }
}

void SdlFrontend::handle_key(const SDL_KeyboardEvent& key, Machine& machine) {
    SDL_Keycode code = key.keysym.sym;
    uint16_t modifiers = key.keysym.mod;
    if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)) {
        if (!key.repeat) {
            toggle_full_screen();
            settings_.remember_setting(HOST_FULL_SCREEN, full_screen());
        }
        return;
    }
    if (code == SDLK_F12) {
        if (!key.repeat)
            take_screenshot(machine.screen());
        return;
    }
    // Held keys repeat through SDL's repeated key events, like the BIOS typematic.
    if (uint16_t bios = special_key(code, modifiers)) {
        machine.press_key(bios);
        return;
    }
    if (code >= SDLK_a && code <= SDLK_z) {
        if (modifiers & KMOD_CTRL)
            machine.press_key(bios_key_ctrl_letter(static_cast<char>(code)));
        else if (modifiers & KMOD_LALT)
            machine.press_key(bios_key_alt_letter(static_cast<char>(code)));
    }
}

void SdlFrontend::move_mouse(int window_x, int window_y, Machine& machine) {
    int width, height, x, y;
    SDL_GetWindowSize(window_, &width, &height);
    if (window_point_to_screen(width, height, window_x, window_y, x, y))
        machine.move_mouse(x, y);
}

void SdlFrontend::take_screenshot(const ScreenView& screen) {
    // The game keeps running whatever happens to the file.
    try {
        const std::filesystem::path path = save_screenshot(screen, user_dir_ / "screenshots");
        std::printf("Screenshot saved to %s\n", path.c_str());
        std::fflush(stdout);
        const std::string notice = "Screenshot saved: " + path.filename().string();
        SDL_SetWindowTitle(window_, notice.c_str());
        title_back_at_ms_ = SDL_GetTicks64() + SCREENSHOT_NOTICE_MS;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "Screenshot not saved: %s\n", error.what());
    }
}

bool SdlFrontend::full_screen() const {
    return covering_display_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlFrontend::set_full_screen(bool on) {
    if (on != full_screen())
        toggle_full_screen();
}

void SdlFrontend::setting_changed(HostSetting which, int value) {
    settings_.remember_setting(which, value);
}

void SdlFrontend::remember_geometry() {
    if (full_screen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED))
        return;
    SDL_Rect now;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.w, &now.h);
    // Until the player moves or resizes it, the window is as this run's options opened it,
    // which the next run must not take for the player's choice.
    if (!moved_by_player_ && SDL_RectEquals(&now, &opened_))
        return;
    moved_by_player_ = true;
    settings_.remember_size(now.w, now.h);
    settings_.remember_place(now.x, now.y);
}

void SdlFrontend::toggle_full_screen() {
    stale_ = true;
    if (covering_display_) {
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        covering_display_ = false;
        return;
    }
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    if (full || x_display_ == nullptr || window_manager_does_full_screen(x_display_)) {
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // With no window manager to do it, the window covers the display itself: X then gives it
    // the size SDL reports.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0)
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    covering_display_ = true;
}

void SdlFrontend::wait_for_events(int64_t timeout_ns) {
    int timeout_ms =
        static_cast<int>(std::clamp<int64_t>((timeout_ns + 999999) / 1000000, 1, 1000));
    if (!x_display_) {
        SDL_WaitEventTimeout(nullptr, timeout_ms);
        return;
    }
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(x_display_, QueuedAlready))
        return;
    // Requests still buffered must reach the server before sleeping. Flushing also reads the
    // connection, so it is done only when something may have been sent since the last time.
    if (x_requests_pending_) {
        XFlush(x_display_);
        x_requests_pending_ = false;
    }
    struct pollfd connection {
        ConnectionNumber(x_display_), POLLIN, 0
    };
    waited_quietly_ = poll(&connection, 1, timeout_ms) == 0;
}

void SdlFrontend::write_stdout(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void SdlFrontend::write_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// The desktop's own alert: the X bell, or a flash of the window where there is no X.
void SdlFrontend::bell() {
    if (x_display_) {
        XBell(x_display_, 0);
        x_requests_pending_ = true;
    } else {
        SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
    }
}

SdlAudio::SdlAudio(Machine& machine, OplCore core, int music_volume, int effects_volume)
    : machine_(machine) {
    // Kept without a device too, so the program is told what this run has.
    machine.set_opl_core(core);
    machine.set_audio_volumes(music_volume, effects_volume);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    // Buffers of 40 ms: the audio thread wakes 25 times a second, and an effect reaches the
    // device one buffer after the program starts it.
    constexpr int rate_hz = 48000, buffer_ms = 40;
    SDL_AudioSpec want{};
    want.freq = rate_hz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = rate_hz * buffer_ms / 1000;
    want.callback = audio_callback;
    want.userdata = &machine;
    // Opened here only to learn the device's rate: it is opened for good with the program's
    // first sound, so a program that never makes one (sound switched off) keeps no audio thread
    // waking.
    const SDL_AudioDeviceID probe =
        SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (probe == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_CloseAudioDevice(probe);
    available_ = true;
    machine.set_audio_rate(spec_.freq, core);
    machine.on_first_sound([this] { return start(); });
}

bool SdlAudio::start() {
    // The same format as the probe's; SDL converts should the device now differ.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &spec_, nullptr, 0);
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, 0);
    return device_ != 0;
}

SdlAudio::~SdlAudio() {
    if (!available_)
        return;
    machine_.on_first_sound(nullptr);
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int run_in_window(const char* title, const HardwareConfig& config, const DosOptions& dos,
                  const WindowOptions& window, ProgramMain program) {
    std::unique_ptr<SdlFrontend> frontend;
    try {
        WindowOptions options = window;
        options.user_dir = dos.user_dir;
        frontend = std::make_unique<SdlFrontend>(title, options);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.what());
        return 1;
    }
    RealClock clock;
    Machine machine(config, clock, *frontend, dos);
    // Stops before the machine goes away.
    const WindowOptions& run = frontend->options();
    SdlAudio audio(machine, run.opl_core, run.music_volume, run.effects_volume);
    return machine.run(program);
}

} // namespace pc
