/*
 * Shows the machine in an SDL window, feeds it keys and mouse, and plays its sound. A new screen
 * is rendered to pixels_, uploaded to frame_ and drawn scaled into the 4:3 part of the window;
 * stale_ asks for a redraw of that same frame when the window changed. wait_for_events and
 * poll_input work as a pair: a wait that ends without traffic sets waited_quietly_, which lets the
 * next poll skip pumping SDL. x_requests_pending_ is raised where drawing or pumping may have left
 * X requests buffered, and lowered by the flush before sleeping.
 */
#include "platform/sdl_frontend.h"

#include "platform/host_keys.h"
#include "platform/keys.h"
#include "platform/machine.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>

namespace pc {
namespace {

// The largest whole multiple of 320 x 240 that leaves room around the window on the desktop.
void initial_window_size(int& width, int& height) {
    int scale = 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Nine tenths of the usable area, at scales 1 to 4: 1920 x 1080 gives min(5, 4) = 4, a
        // 1280 x 960 window. If the query fails, the scale stays 2.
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
    // The scan code sits in the high byte, so each key further adds 0x100: F3 is KEY_F1 + 0x200.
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

// Makes `texture` a width x height texture of the access kind, keeping the one there when its
// size fits; false when SDL cannot make it (texture is then null).
bool fit_texture(SDL_Renderer* renderer, SDL_Texture*& texture, int access, int width, int height,
                 SDL_ScaleMode scale_mode) {
    int have_width = 0, have_height = 0;
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &have_width, &have_height);
    if (texture && have_width == width && have_height == height)
        return true;
    if (texture)
        SDL_DestroyTexture(texture);
    // The caller's pointer is replaced at once, with null on failure, so the destroyed texture is
    // not used again. A new texture has no defined content until it is filled.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!texture)
        return false;
    SDL_SetTextureScaleMode(texture, scale_mode);
    return true;
}

// SDL calls this on its audio thread and counts in bytes: 2048 bytes are 1024 mono samples.
void audio_callback(void* user, Uint8* stream, int length_bytes) {
    static_cast<Machine*>(user)->pull_audio(reinterpret_cast<int16_t*>(stream),
                                            static_cast<size_t>(length_bytes) / sizeof(int16_t));
}

} // namespace

SdlFrontend::SdlFrontend(const char* title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    int width, height;
    initial_window_size(width, height);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        // A constructor that throws gets no destructor call, so what was opened is undone here.
        // The error text is copied first, because the SDL calls that follow may replace it.
        std::string error = SDL_GetError();
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + error);
    }
    SDL_SysWMinfo system_info;
    // SDL reads this version to know the layout of the structure, so it must be set before the
    // query. The display found here makes wait_for_events sleep on the X connection.
    SDL_VERSION(&system_info.version);
    if (SDL_GetWindowWMInfo(window_, &system_info) && system_info.subsystem == SDL_SYSWM_X11)
        x_display_ = system_info.info.x11.display;
    // Idle slices of about a millisecond may end up to half a millisecond late, which lets the
    // kernel batch the wake-ups of a program polling in a loop.
    previous_timer_slack_ns_ = prctl(PR_GET_TIMERSLACK);
    prctl(PR_SET_TIMERSLACK, 500000UL);
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SDL_ShowCursor(SDL_DISABLE); // the programs draw their own pointer
    SDL_StartTextInput();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    x_requests_pending_ = true;
}

SdlFrontend::~SdlFrontend() {
    // Textures go before their renderer, and the renderer before its window.
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    if (frame_)
        SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (previous_timer_slack_ns_ > 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(previous_timer_slack_ns_));
    // The last one out also lets SDL release what it holds for the whole process.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

// take() runs before stale_ is looked at, so the screen is remembered even when stale_ alone would
// force the redraw.
void SdlFrontend::present(const ScreenView& screen) {
    // Frames are only made when the screen changed: an idle program then costs no drawing.
    if (!shown_.take(screen) && !stale_)
        return;

    int width = screen_pixel_width(screen), height = screen_pixel_height(screen);
    if (!fit_texture(renderer_, frame_, SDL_TEXTUREACCESS_STREAMING, width, height,
                     SDL_ScaleModeNearest)) {
        // take() has already remembered this screen, so without this an unchanged one would not be
        // tried again.
        shown_.forget(); // try again with the next frame
        return;
    }
    if (width != frame_width_ || height != frame_height_) {
        frame_width_ = width;
        frame_height_ = height;
        pixels_.assign(static_cast<size_t>(width) * height, 0);
    }
    render_screen(screen, pixels_.data());
    SDL_UpdateTexture(frame_, nullptr, pixels_.data(), width * static_cast<int>(sizeof(uint32_t)));
    draw();
    SDL_RenderPresent(renderer_);
    x_requests_pending_ = true;
    stale_ = false;
}

// Nearest-neighbour up to a whole multiple at least as large as the picture on screen, then
// smoothed down to it: pixels stay sharp and evenly sized at any window size.
void SdlFrontend::draw() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!frame_)
        return;
    int output_width, output_height;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    Viewport view = fit_4_3(output_width, output_height);
    SDL_Rect target{view.x, view.y, view.width, view.height};
    if (view.width <= 0 || view.height <= 0)
        return;

    // Rounded up: a 320 x 200 frame in a 1067 x 800 view gets scales 4 and 4, so it is enlarged to
    // 1280 x 800 and smoothed down to 1067 across. A 1600 x 1200 view gets 5 and 6, fits exactly
    // and is copied in one step.
    int scale_x = (view.width + frame_width_ - 1) / frame_width_;
    int scale_y = (view.height + frame_height_ - 1) / frame_height_;
    bool exact = view.width == frame_width_ * scale_x && view.height == frame_height_ * scale_y;
    if (exact || !SDL_RenderTargetSupported(renderer_)) {
        SDL_RenderCopy(renderer_, frame_, nullptr, &target);
        return;
    }
    int scaled_width = frame_width_ * scale_x, scaled_height = frame_height_ * scale_y;
    if (!fit_texture(renderer_, scaled_, SDL_TEXTUREACCESS_TARGET, scaled_width, scaled_height,
                     SDL_ScaleModeLinear)) {
        SDL_RenderCopy(renderer_, frame_, nullptr, &target);
        return;
    }
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    // The target goes back to the window before scaled_ becomes the source; a texture cannot be
    // copied while it is the target.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, scaled_, nullptr, &target);
}

// Draws the frame again and reads it before presenting, since SDL does not promise the back
// buffer's contents afterwards. On a failed read the vector is empty, though width and height are
// set.
std::vector<uint32_t> SdlFrontend::capture(int& width, int& height) {
    draw();
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(),
                             width * static_cast<int>(sizeof(uint32_t))) != 0)
        out.clear();
    SDL_RenderPresent(renderer_);
    x_requests_pending_ = true;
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
    SDL_Event event;
    // SDL_PeepEvents takes from the queue without pumping, which is what makes the skip above save
    // anything; SDL_PollEvent would pump by itself.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handle_event(event, machine);
        x_requests_pending_ = true;
    }
    // Done once after the queue is empty, so a burst of resize events costs a single redraw.
    // Before the first frame stale_ stays set, and present() clears it.
    if (stale_ && frame_) {
        draw();
        SDL_RenderPresent(renderer_);
        x_requests_pending_ = true;
        stale_ = false;
    }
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
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            stale_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release may go to another window once focus is lost; without this a button could
            // stay down for the program.
            mouse_buttons_ = 0;
            machine.set_mouse_buttons(0);
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        if (frame_)
            SDL_UpdateTexture(frame_, nullptr, pixels_.data(),
                              frame_width_ * static_cast<int>(sizeof(uint32_t)));
        stale_ = true;
        break;
    case SDL_KEYDOWN:
        handle_key(event.key, machine);
        break;
    // The right Alt does not block text, since as AltGr it types characters on many layouts.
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
        // The position goes first, so that the machine has it when the button changes.
        move_mouse(event.button.x, event.button.y, machine);
        machine.set_mouse_buttons(mouse_buttons_);
        break;
    }
    default:
        break;
    }
}

void SdlFrontend::handle_key(const SDL_KeyboardEvent& key, Machine& machine) {
    SDL_Keycode code = key.keysym.sym;
    uint16_t modifiers = key.keysym.mod;
    // Tested before special_key, which would turn it into a plain Enter. Repeats are swallowed
    // too, or holding the keys would flip the window back and forth.
    if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)) {
        if (!key.repeat)
            toggle_full_screen();
        return;
    }
    // Held keys repeat through SDL's repeated key events, like the BIOS typematic.
    if (uint16_t bios = special_key(code, modifiers)) {
        machine.press_key(bios);
        return;
    }
    // A letter without Ctrl or Alt is left to the text event; pressing it here as well would type
    // it twice. With both held, Ctrl wins.
    if (code >= SDLK_a && code <= SDLK_z) {
        if (modifiers & KMOD_CTRL)
            machine.press_key(bios_key_ctrl_letter(static_cast<char>(code)));
        else if (modifiers & KMOD_LALT)
            machine.press_key(bios_key_alt_letter(static_cast<char>(code)));
    }
}

void SdlFrontend::move_mouse(int window_x, int window_y, Machine& machine) {
    int width, height, x, y;
    // Mouse events count in window units, which on a high-DPI display can differ from the
    // renderer's pixels that draw() uses.
    SDL_GetWindowSize(window_, &width, &height);
    if (window_point_to_screen(width, height, window_x, window_y, x, y))
        machine.move_mouse(x, y);
}

void SdlFrontend::toggle_full_screen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    stale_ = true;
}

void SdlFrontend::wait_for_events(int64_t timeout_ns) {
    // Rounded up to whole milliseconds and kept within 1 to 100: 1,200,000 ns waits 2 ms, and a
    // time already past waits 1 ms instead of spinning.
    int timeout_ms = static_cast<int>(std::clamp<int64_t>((timeout_ns + 999999) / 1000000, 1, 100));
    if (!x_display_) {
        SDL_WaitEventTimeout(nullptr, timeout_ms);
        return;
    }
    // Events already read from the connection no longer make it readable, so poll() would sleep on
    // top of them.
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
    // A timeout answers 0; data, or a signal that interrupts the wait, does not, and makes the
    // next poll_input pump.
    waited_quietly_ = poll(&connection, 1, timeout_ms) == 0;
}

void SdlFrontend::write_stdout(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

SdlAudio::SdlAudio(Machine& machine, OplCore core) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = audio_callback;
    want.userdata = &machine;
    // The rate alone may differ from the request; SDL converts the rest, so the callback can count
    // on mono 16-bit samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    // Without a device the program runs on in silence. The subsystem is closed here because the
    // destructor does nothing when device_ is 0.
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device opens paused, so the machine learns the real rate before the first callback asks
    // it for samples.
    machine.set_audio_rate(have.freq, core);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ == 0)
        return;
    // Once this returns the callback no longer runs, so the Machine it points to may go.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// The classic FM core keeps an idle game with music under 2 % of a core; VELMARO_OPL_CORE=nuked
// picks the exact (and six times dearer) Nuked core.
OplCore opl_core_setting() {
    const char* setting = std::getenv("VELMARO_OPL_CORE");
    return setting != nullptr && std::strcmp(setting, "nuked") == 0 ? OplCore::NUKED
                                                                    : OplCore::CLASSIC;
}

} // namespace

int run_in_window(const char* title, const HardwareConfig& config, ProgramMain program) {
    // Declared outside the try so that it outlives it, and before the machine, which is given a
    // reference to it: locals go in reverse order, audio first and the window last. A failure to
    // open the window is answered with 1; exceptions from the later steps pass through.
    std::unique_ptr<SdlFrontend> frontend;
    try {
        frontend = std::make_unique<SdlFrontend>(title);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s: %s\n", title, error.what());
        return 1;
    }
    RealClock clock;
    Machine machine(config, clock, *frontend);
    SdlAudio audio(machine, opl_core_setting()); // stops before the machine goes away
    return machine.run(program);
}

} // namespace pc
