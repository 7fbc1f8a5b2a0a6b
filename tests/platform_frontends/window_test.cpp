// The game's window on a private X display: what it shows, and what it hears.
#include "guest_io.h"
#include "keys.h"
#include "machine.h"
#include "run.h"
#include "screen_image.h"
#include "sdl_frontend.h"
#include "text_font.h"
#include "two_pass_reference.h"
#include "virtual_display.h"

#include <gtest/gtest.h>
#include <png.h>

// After GoogleTest: Xlib's macros (None, Bool) would clash with its names.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// SDL keeps one D-Bus connection for the life of the process and never closes it; that is
// not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name and drops the leaks whose stack passes through
    // a matching library.
    return "leak:libdbus-1.so\n";
}

namespace {

using pc::Viewport;

// One server serves the whole suite, made before its first test and stopped after its last.
// Changes to its root window therefore last from test to test unless undone.
std::unique_ptr<VirtualDisplay> display;
// Set by WindowTest::run just while the machine runs. The helpers that use it may be called only
// from a program function, as it is null at other times.
pc::SdlFrontend* window = nullptr; // the frontend of the program running now

// Fixture whose tests hand a program function to run(), which executes it as the guest of a new
// machine with a real SDL window. The checks sit inside that function, where window is valid. As
// it returns an int, it uses the EXPECT macros: a fatal ASSERT compiles only in functions
// returning void.
class WindowTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { display = display_for_window_tests(); }
    static void TearDownTestSuite() { display.reset(); }

    void SetUp() override {
        // A host without Xvfb skips the test, while one where Xvfb is present but did not come up
        // fails it.
        if (!VirtualDisplay::installed())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(display && display->started()) << "Xvfb did not start";
    }

    static int run(pc::ProgramMain program, bool* audio_playing = nullptr,
                   const pc::WindowOptions& options = {}) {
        // The order of these locals matters: the machine is given the clock and the frontend, and
        // the audio is given the machine. Destruction runs backwards, so the audio goes first and
        // nothing outlives what it was built on.
        pc::RealClock clock;
        pc::SdlFrontend frontend("Window test", options);
        pc::Machine machine(pc::HardwareConfig{}, clock, frontend);
        pc::SdlAudio audio(machine);
        // Sampled before the program starts, so it tells what the audio reports right after
        // construction.
        if (audio_playing)
            *audio_playing = audio.playing();
        window = &frontend;
        int code = machine.run(program);
        window = nullptr;
        return code;
    }
};

// Lets the machine reach quiet points: frames are presented and host events handled.
void settle() {
    // Goes between a change and the capture or query that checks it; without the wait the check
    // could still meet the frame from before the change.
    pc::delay_ms(80);
}

// A picture read back from the window, row by row without padding, so pixel (x, y) is at y * width
// + x.
struct Capture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const {
        // Alpha is forced to opaque, so comparisons with 0xFF...... colours depend on red, green
        // and blue alone. The position is not range checked.
        return pixels[static_cast<size_t>(y * width + x)] | 0xFF000000u;
    }
};

Capture capture() {
    Capture shot;
    // The frontend fills in the width and height through the references and returns the pixels.
    shot.pixels = window->capture(shot.width, shot.height);
    return shot;
}

// Every source pixel whose neighbours all share its colour must appear with exactly that
// colour at its centre in the window (pixels at colour edges may be smoothed by the scaling).
void expect_shows(const std::vector<uint32_t>& source, int width, int height, const Capture& shot,
                  Viewport view) {
    // A mismatch leaves this function before at() could index beyond the pixels; the caller
    // carries on.
    ASSERT_EQ(shot.pixels.size(), static_cast<size_t>(shot.width * shot.height));
    int compared = 0, wrong = 0;
    // The outermost pixels are left out, since they lack the full ring of eight neighbours read
    // below.
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            uint32_t colour = source[static_cast<size_t>(y * width + x)];
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    uniform =
                        uniform && source[static_cast<size_t>((y + dy) * width + x + dx)] == colour;
            if (!uniform)
                continue;
            // Maps the pixel's centre, x + 1/2, in whole numbers. For a 320 wide source in
            // Viewport{100, 0, 800, 600}, x = 10 gives 100 + 21 * 800 / 640 = 126.
            int wx = view.x + (2 * x + 1) * view.width / (2 * width);
            int wy = view.y + (2 * y + 1) * view.height / (2 * height);
            ++compared;
            // Every wrong pixel is counted but only the first five are printed, so a wholly wrong
            // picture does not flood the log.
            if (shot.at(wx, wy) != colour && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": window has " << std::hex
                              << shot.at(wx, wy) << ", expected " << colour;
        }
    EXPECT_EQ(wrong, 0);
    // Keeps the check from passing with hardly anything compared: a 320 x 200 source needs more
    // than 8000 uniform pixels.
    EXPECT_GT(compared, width * height / 8);
}

// ---- Graphics ----------------------------------------------------------------------------------

// DAC components chosen so that any sound 6-to-8-bit scaling gives the same bytes.
constexpr uint8_t test_dac[][3] = {{0, 0, 0},    {63, 0, 0},   {0, 63, 0}, {0, 0, 63},
                                   {21, 42, 63}, {63, 63, 21}, {42, 21, 0}};
// Entry i is test_dac[i] widened to eight bits, so the tables must stay in step. For example 21 *
// 255 / 63 = 85, which is 0x55, so {21, 42, 63} becomes 0x55AAFF.
constexpr uint32_t test_argb[] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                  0xFF55AAFF, 0xFFFFFF55, 0xFFAA5500};

// Blocks of 4 x 4 pixels in colours 1 to 5: (0, 0) gives 1 and (4, 0) gives 7 % 5 + 1 = 3. Side by
// side blocks differ, and the inner 2 x 2 pixels of a block are uniform enough for expect_shows,
// about a quarter of the screen where it asks for an eighth. Colour 6 appears only at lone pixels
// such as (5, 7).
uint8_t pattern(int x, int y) {
    if (x % 37 == 5 && y % 23 == 7)
        return 6; // single pixels
    return static_cast<uint8_t>(((x / 4) * 7 + (y / 4) * 13) % 5 + 1);
}

// Filled by draw_graphics_and_check and read again by expect_graphics_fit_the_window, which
// therefore needs the former to have run first.
std::vector<uint32_t> graphics_expected;

// Graphics mode with the test colours in the DAC; answers screen memory.
uint8_t* graphics_in_test_colours() {
    // The mode comes before the colours because a BIOS mode set loads its own palette.
    pc::bios_set_video_mode(0x13);
    // Port 0x3C8 selects the first DAC entry to write. Port 0x3C9 then takes red, green and blue
    // in turn and moves on after each third byte, so one index write serves the whole table.
    pc::outb(0x3C8, 0);
    for (const auto& entry : test_dac)
        for (uint8_t component : entry)
            pc::outb(0x3C9, component);
    return pc::host_pointer({pc::VGA_SEGMENT, 0}, 64000);
}

int draw_graphics_and_check() {
    uint8_t* vga = graphics_in_test_colours();
    graphics_expected.clear();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            vga[y * 320 + x] = pattern(x, y);
            graphics_expected.push_back(test_argb[pattern(x, y)]);
        }
    settle();
    Capture shot = capture();
    expect_shows(graphics_expected, 320, 200, shot, pc::fit_4_3(shot.width, shot.height));

    // A wide window: the picture keeps its 4:3 shape, centred between black bars.
    SDL_SetWindowSize(window->window(), 1000, 600);
    settle();
    shot = capture();
    EXPECT_EQ(shot.width, 1000);
    EXPECT_EQ(shot.height, 600);
    // The viewport is worked out by hand, so fit_4_3 is tested too: 600 * 4 / 3 = 800 columns,
    // leaving (1000 - 800) / 2 = 100 for each bar.
    expect_shows(graphics_expected, 320, 200, shot, Viewport{100, 0, 800, 600});
    // Columns 50 and 950 lie in the middle of the bars, which cover 0 to 99 and 900 to 999.
    EXPECT_EQ(shot.at(50, 300), 0xFF000000u);
    EXPECT_EQ(shot.at(950, 300), 0xFF000000u);
    return 0;
}

TEST_F(WindowTest, ShowsTheGraphicsScreenInDacColoursAt4By3) {
    EXPECT_EQ(run(draw_graphics_and_check), 0);
}

// What the window shows now, against the two scaling passes it used to make of the screen.
void expect_two_pass_picture(const char* after) {
    // Adds the name of the step to any failure below, as one program calls this check many times.
    SCOPED_TRACE(after);
    settle();
    const pc::ScreenView screen = pc::current_machine()->screen();
    std::vector<uint32_t> source(static_cast<size_t>(pc::screen_pixel_width(screen)) *
                                 pc::screen_pixel_height(screen));
    // Renders the whole screen afresh, independent of which parts the window has redrawn, so a
    // region it missed shows up as a difference.
    pc::render_screen(screen, source.data());
    Capture shot = capture();
    // Allows a channel to be off by 2 for rounding. A capture whose size differs from the
    // reference yields 256 and fails as well.
    EXPECT_LE(largest_channel_difference(shot.pixels,
                                         two_pass_reference(source, pc::screen_pixel_width(screen),
                                                            pc::screen_pixel_height(screen),
                                                            shot.width, shot.height)),
              2);
}

// Small changes are drawn alone; the window must still show the whole screen as before.
int change_bit_by_bit() {
    uint8_t* vga = graphics_in_test_colours();
    for (int i = 0; i < 64000; ++i)
        vga[i] = pattern(i % 320, i / 320);
    expect_two_pass_picture("a whole picture");
    // Starts at row 100, column 150. Row 0 of the shape is 16 pixels long and row 15 a single one,
    // so a small triangle is all that changes.
    vga = pc::host_pointer({pc::VGA_SEGMENT, 100 * 320 + 150}, 16 * 320);
    for (int row = 0; row < 16; ++row)
        std::memset(vga + row * 320, 3, 16 - row); // a pointer
    // Offsets 0 and 63999 are the pixels (0, 0) and (319, 199). Both held colour 1, so 5 is a real
    // change at two opposite ends of the screen.
    pc::host_pointer({pc::VGA_SEGMENT, 0}, 1)[0] = 5;
    pc::host_pointer({pc::VGA_SEGMENT, 63999}, 1)[0] = 5;
    expect_two_pass_picture("a pointer and two corner pixels");
    // Alters DAC entry 2 and no byte of screen memory, so comparing memory alone would miss that
    // pixels of colour 2 now look different.
    pc::outb(0x3C8, 2);
    for (uint8_t component : {63, 0, 63})
        pc::outb(0x3C9, component);
    expect_two_pass_picture("a colour change");
    SDL_SetWindowSize(window->window(), 1000, 600);
    expect_two_pass_picture("a resize");

    pc::bios_set_video_mode(0x03);
    uint8_t* cells = pc::host_pointer({pc::TEXT_SEGMENT, 0}, 4000);
    for (int i = 0; i < 2000; ++i) {
        // Characters run from 'A' to 'r' and attributes from 0x17 to 0x1D, so neighbouring cells
        // differ in both.
        cells[2 * i] = static_cast<uint8_t>('A' + i % 50);
        cells[2 * i + 1] = static_cast<uint8_t>(0x17 + i % 7);
    }
    pc::bios_set_cursor_position(3, 4);
    expect_two_pass_picture("a text screen");
    pc::bios_set_cursor_position(20, 70);
    // The text also goes to the host's standard output; the capture keeps it out of the test log.
    testing::internal::CaptureStdout();
    pc::dos_write_stdout("Ahoy");
    testing::internal::GetCapturedStdout();
    expect_two_pass_picture("text written and the cursor moved");
    return 0;
}

TEST_F(WindowTest, ShowsWhatTheTwoPassScalingShowedAsTheScreenChangesBitByBit) {
    EXPECT_EQ(run(change_bit_by_bit), 0);
}

// ---- Text --------------------------------------------------------------------------------------

int draw_text_and_check() {
    pc::bios_set_video_mode(0x03);
    // Bit 5 of the start line hides the cursor, which the expected picture built below does not
    // contain.
    pc::bios_set_cursor_shape(0x20, 0);
    uint8_t* cells = pc::host_pointer({pc::TEXT_SEGMENT, 0}, 4000);
    const uint8_t frame[] = {0xC9, 0xCD, 0xBB, 0xBA, 0xB0, 0xB1, 0xB2, 0xDB, 0xC4, 0xC5};
    for (int i = 0; i < 2000; ++i) {
        int row = i / 80, column = i % 80;
        // Odd rows repeat the ten frame and shade characters; even rows run through the 58 codes
        // from 'A' to 'z'.
        cells[2 * i] =
            row % 2 ? frame[column % 10] : static_cast<uint8_t>('A' + (row + column) % 58);
        // Background in the high four bits, foreground in the low: row 1, column 3 gets 0x13.
        // Backgrounds stay below 8, which leaves bit 7 clear, the bit that can mean blinking on a
        // text screen.
        cells[2 * i + 1] = static_cast<uint8_t>((row % 8) << 4 | (column % 16));
    }
    std::vector<uint32_t> expected(640 * 400);
    for (int i = 0; i < 2000; ++i) {
        const pc::Glyph& glyph = pc::text_glyph(cells[2 * i]);
        auto colour = [](int index) {
            const uint8_t* rgb = pc::TEXT_PALETTE_RGB[index];
            return 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
        };
        // Bit 7 of a glyph row is its leftmost pixel. Set bits take the foreground and clear bits
        // the background. Cell 81 is row 1, column 1, so its top left pixel lands at (8, 16).
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                expected[static_cast<size_t>(((i / 80) * 16 + y) * 640 + (i % 80) * 8 + x)] =
                    colour(glyph[y] & (0x80 >> x) ? cells[2 * i + 1] & 15 : cells[2 * i + 1] >> 4);
    }
    settle();
    Capture shot = capture();
    expect_shows(expected, 640, 400, shot, pc::fit_4_3(shot.width, shot.height));
    return 0;
}

TEST_F(WindowTest, ShowsTheTextScreenWithItsFont) {
    EXPECT_EQ(run(draw_text_and_check), 0);
}

int write_stdout() {
    pc::bios_set_video_mode(0x03);
    pc::dos_write_stdout("Fair winds\r\n");
    settle();
    return 0;
}

TEST_F(WindowTest, StandardOutputAlsoReachesTheHost) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(write_stdout), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Fair winds"), std::string::npos);
}

// ---- Input -------------------------------------------------------------------------------------

void push_key(SDL_Keycode key, uint16_t modifiers = KMOD_NONE, bool repeat = false) {
    // Queues a key press as if SDL had seen it on this window. No release follows, and printable
    // characters are sent with push_text instead. SDL_PushEvent copies the event, so a local one
    // will do.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window->window());
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

void push_text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window->window());
    // The event starts zeroed and the last byte is never written, so the text stays terminated;
    // longer text is cut.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

// The window position that shows screen pixel (x, y).
void window_point(int x, int y, int& wx, int& wy) {
    // Asks for the size at each call, so it holds after a resize. It aims at the centre of the
    // screen pixel, as expect_shows does, so that rounding does not land on a neighbour.
    int width, height;
    SDL_GetWindowSize(window->window(), &width, &height);
    Viewport view = pc::fit_4_3(width, height);
    wx = view.x + (2 * x + 1) * view.width / (2 * pc::SCREEN_WIDTH);
    wy = view.y + (2 * y + 1) * view.height / (2 * pc::SCREEN_HEIGHT);
}

// The real pointer, moved on the X display: the window sees it as the host sees a hand.
void move_pointer(int x, int y) {
    int wx, wy;
    window_point(x, y, wx, wy);
    SDL_WarpMouseInWindow(window->window(), wx, wy);
    // The move travels through the X server and returns as an event, unlike the pushed events,
    // which are in SDL's queue at once.
    settle();
}

// The event carries its own position, so a click also places the mouse: check_input reads (319,
// 199) after a press there without moving the pointer first.
void push_button(Uint32 type, int x, int y, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    int wx, wy;
    window_point(x, y, wx, wy);
    event.button.windowID = SDL_GetWindowID(window->window());
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = wx;
    event.button.y = wy;
    SDL_PushEvent(&event);
}

using pc::mouse_call;

// Queues all the keys before reading any, so it checks their order as well as their codes, then
// goes through the mouse calls and the shift flags.
int check_input() {
    pc::bios_set_video_mode(0x13);
    settle();
    EXPECT_STREQ(SDL_GetWindowTitle(window->window()), "Window test");
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    push_key(SDLK_UP);
    push_key(SDLK_UP, KMOD_NONE, true); // held: the typematic repeat
    push_text("aZ");
    push_text("\xC3\xA9"); // é, code page 437 0x82
    push_key(SDLK_RETURN);
    push_key(SDLK_ESCAPE);
    push_key(SDLK_BACKSPACE);
    push_key(SDLK_TAB);
    push_key(SDLK_LEFT);
    push_key(SDLK_RIGHT);
    push_key(SDLK_DOWN);
    push_key(SDLK_F1);
    push_key(SDLK_c, KMOD_LCTRL);
    push_key(SDLK_x, KMOD_LALT);
    // A code has the scan code in its high byte and the character in its low byte: 'a' is 0x1E61,
    // Ctrl+C 0x2E03, and Alt+X 0x2D00 without a character. The accented letter comes with scan
    // code 0. The one text event "aZ" yields two entries.
    const uint16_t expected[] = {pc::KEY_UP,  pc::KEY_UP,    0x1E61,        0x2C5A,
                                 0x0082,      pc::KEY_ENTER, pc::KEY_ESC,   pc::KEY_BACKSPACE,
                                 pc::KEY_TAB, pc::KEY_LEFT,  pc::KEY_RIGHT, pc::KEY_DOWN,
                                 pc::KEY_F1,  0x2E03,        0x2D00};
    for (uint16_t key : expected) {
        // bios_read_key waits for a key, so a lost one would hang the test; asking first turns
        // that into a failure.
        if (!pc::bios_key_waiting()) {
            ADD_FAILURE() << "missing key " << std::hex << key;
            break;
        }
        EXPECT_EQ(pc::bios_read_key(), key);
    }
    // Catches surplus keys, such as one press delivered twice.
    EXPECT_FALSE(pc::bios_key_waiting());

    // Function 0 resets the mouse driver and answers 0xFFFF when one is present.
    EXPECT_EQ(mouse_call(0).ax, 0xFFFF);
    // Functions 7 and 8 set the horizontal and vertical range, here to the pixels of the 320 x 200
    // screen, which is what the positions below are given in.
    mouse_call(7, 0, 319);
    mouse_call(8, 0, 199);
    move_pointer(240, 50);
    pc::MouseRegs state = mouse_call(3);
    EXPECT_EQ(state.cx, 240);
    EXPECT_EQ(state.dx, 50);
    EXPECT_EQ(state.bx, 0);
    push_button(SDL_MOUSEBUTTONDOWN, 319, 199, SDL_BUTTON_LEFT);
    state = mouse_call(3);
    EXPECT_EQ(state.cx, 319);
    EXPECT_EQ(state.dx, 199);
    // Bit 0 of bx is the left button and bit 1 the right: left alone gives 1, both give 3, and the
    // right one still held after the left is let go gives 2.
    EXPECT_EQ(state.bx, 1);
    push_button(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT);
    EXPECT_EQ(mouse_call(3).bx, 3);
    push_button(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_LEFT);
    state = mouse_call(3);
    EXPECT_EQ(state.bx, 2);
    EXPECT_EQ(state.cx, 0);
    EXPECT_EQ(state.dx, 0);

    // The BIOS shift flags: a key's own modifiers, and those held at a click.
    push_key(SDLK_b, KMOD_LCTRL | KMOD_CAPS);
    pc::bios_read_key();
    EXPECT_EQ(pc::bios_shift_flags(), pc::SHIFT_FLAG_CTRL | pc::SHIFT_FLAG_CAPS_LOCK);
    SDL_SetModState(KMOD_RSHIFT);
    push_button(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT);
    mouse_call(3);
    EXPECT_EQ(pc::bios_shift_flags(), pc::SHIFT_FLAG_LEFT_SHIFT);
    // The modifier state belongs to SDL as a whole, so it is cleared before anything else runs.
    SDL_SetModState(KMOD_NONE);
    return 0;
}

TEST_F(WindowTest, DeliversKeysAndMouseAsTheBiosAndMouseDriverReportThem) {
    EXPECT_EQ(run(check_input), 0);
}

// ---- Keys of the window ------------------------------------------------------------------------

// The size of the window on the X display, which SDL's idea of it must match.
void x_window_size(int& width, int& height) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version the caller was built with filled in beforehand, and
    // fails without it.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window->window(), &info));
    XWindowAttributes attributes;
    // Asks the X server itself, so the answer does not rest on the size SDL has stored.
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

// Ties three things together: the window's size in X, the size of the captured frame, and the
// picture's place in it. A frame still laid out for the size before a toggle fails.
void expect_graphics_fit_the_window() {
    int width = 0, height = 0;
    x_window_size(width, height);
    Capture shot = capture();
    EXPECT_EQ(shot.width, width);
    EXPECT_EQ(shot.height, height);
    expect_shows(graphics_expected, 320, 200, shot, pc::fit_4_3(width, height));
}

// The test display has no window manager, so the window must cover the display by itself.
int toggle_full_screen_and_check() {
    // Leaves the window at 1000 x 600 with the test picture showing; that is the size the second
    // toggle must bring back.
    draw_graphics_and_check();
    int windowed_width = 0, windowed_height = 0;
    x_window_size(windowed_width, windowed_height);
    // Hides the suite's display variable of the same name within this function.
    SDL_Rect display;
    SDL_GetDisplayBounds(0, &display);

    push_key(SDLK_RETURN, KMOD_LALT);
    settle();
    EXPECT_FALSE(pc::bios_key_waiting()); // Alt+Enter belongs to the window, not the program
    int width = 0, height = 0;
    x_window_size(width, height);
    EXPECT_EQ(width, display.w);
    EXPECT_EQ(height, display.h);
    expect_graphics_fit_the_window();

    // The right Alt key this time, where the first toggle used the left, so both are covered.
    push_key(SDLK_RETURN, KMOD_RALT);
    settle();
    x_window_size(width, height);
    EXPECT_EQ(width, windowed_width);
    EXPECT_EQ(height, windowed_height);
    expect_graphics_fit_the_window();
    return 0;
}

TEST_F(WindowTest, AltEnterTogglesFullScreenAndEveryFrameFitsTheWindow) {
    EXPECT_EQ(run(toggle_full_screen_and_check), 0);
}

// A window manager that has gone leaves its record on the root window, naming a window that no
// longer exists: asking that window fails, which must neither end the game nor count as a
// manager that would take the window to full screen.
int toggle_full_screen_after_a_manager_left() {
    // Forges the two root window properties by which a window manager announces itself, runs the
    // ordinary toggle check, and removes them again.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(window->window(), &info);
    Display* x = info.info.x11.display;
    Window root = DefaultRootWindow(x);
    // Xlib takes property data of format 32 as an array of long, even where long has 64 bits, so a
    // 32-bit variable would be read past its end.
    long gone = 0x3FFFFF; // no client's window has this id
    Atom full_screen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(x, root, XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&gone), 1);
    XChangeProperty(x, root, XInternAtom(x, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&full_screen), 1);
    // Waits until the server has handled both changes, so the record is in place before the first
    // toggle.
    XSync(x, False);
    int code = toggle_full_screen_and_check();
    // The display is shared by the suite, so later tests must not find the forged record.
    XDeleteProperty(x, root, XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False));
    XDeleteProperty(x, root, XInternAtom(x, "_NET_SUPPORTED", False));
    XSync(x, False);
    return code;
}

TEST_F(WindowTest, AltEnterAfterTheWindowManagerLeftStillFitsTheWindow) {
    EXPECT_EQ(run(toggle_full_screen_after_a_manager_left), 0);
}

// The icon reaches the X display, where task bars and window lists read it.
TEST_F(WindowTest, CarriesTheIconItWasGiven) {
    // Six pixels that all differ, two of them not opaque, so swapped rows, swapped channels or a
    // lost alpha would show.
    const uint32_t pixels[] = {0xFF102030, 0x80FFFFFF, 0x00000000,
                               0xFFC08040, 0xFF000000, 0xFF0000FF};
    pc::WindowOptions options;
    options.icon = {3, 2, pixels};
    // Made directly, without a machine or run(), so window stays null and the helpers that need it
    // are not used here.
    pc::SdlFrontend frontend("Icon test", options);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(frontend.window(), &info));
    Display* x = info.info.x11.display;
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    // Reads from offset 0 up to 64 units of 32 bits, ample for the 2 + 6 = 8 values expected. Xlib
    // allocates the data, which is why it is copied out and then released with XFree.
    ASSERT_EQ(XGetWindowProperty(x, info.info.x11.window, XInternAtom(x, "_NET_WM_ICON", False), 0,
                                 64, False, AnyPropertyType, &type, &format, &count, &remaining,
                                 &data),
              Success);
    // Width, height, then the pixels as 0xAARRGGBB, each in the low 32 bits of a long.
    std::vector<uint32_t> property;
    for (unsigned long i = 0; i < count; ++i)
        property.push_back(static_cast<uint32_t>(reinterpret_cast<unsigned long*>(data)[i]));
    XFree(data);
    EXPECT_EQ(property, (std::vector<uint32_t>{3, 2, 0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFC08040,
                                               0xFF000000, 0xFF0000FF}));
}

namespace fs = std::filesystem;

// A decoded screenshot. The rgb bytes are three per pixel whatever the file holds; palette tells
// whether the file itself had 256 colour entries.
struct PngRead {
    int width = 0, height = 0;
    bool palette = false;
    std::vector<uint8_t> rgb;
};

PngRead read_png(const fs::path& path) {
    png_image image{};
    // libpng's simplified reader wants the structure zeroed apart from its version, set before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    PngRead read;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        // The result still has size 0 and no bytes, so the callers' size checks keep them from
        // indexing it.
        return read;
    }
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    // Must come before the format is overwritten below, which asks libpng to expand a palette
    // picture to RGB.
    read.palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) && image.colormap_entries == 256;
    image.format = PNG_FORMAT_RGB;
    // The size follows from the format just set: a 320 x 200 picture takes 64000 * 3 = 192000
    // bytes.
    read.rgb.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr))
        << image.message;
    return read;
}

// Hands the test's temporary directory to the program function, which takes no arguments.
fs::path screenshot_home;

// "2026-12-17_23-47-01.png", with "_2", "_3"... before ".png" for more in the same second.
bool screenshot_name(const std::string& name) {
    const std::string shape = "dddd-dd-dd_dd-dd-dd";
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // At least 19 + 4 = 23 characters, which keeps the indexing and the substr calls below in
    // range.
    if (name.size() < shape.size() + 4 || name.substr(name.size() - 4) != ".png")
        return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !digit(name[i]) : name[i] != shape[i])
            return false;
    // What stands between the time and ".png": nothing, or an underscore with at least one digit.
    // A lone "_" is refused by the size check.
    std::string number = name.substr(shape.size(), name.size() - 4 - shape.size());
    return number.empty() || (number.size() > 1 && number[0] == '_' &&
                              std::all_of(number.begin() + 1, number.end(), digit));
}

// Every DAC entry different and every index on screen, so a slip in either shows.
int take_screenshots_and_check() {
    pc::bios_set_video_mode(0x13);
    uint8_t dac[256 * 3];
    for (int i = 0; i < 256 * 3; ++i)
        dac[i] = static_cast<uint8_t>((i * 37 + i / 3) % 64);
    pc::outb(0x3C8, 0);
    for (uint8_t component : dac)
        pc::outb(0x3C9, component);
    uint8_t* vga = pc::host_pointer({pc::VGA_SEGMENT, 0}, 64000);
    for (int i = 0; i < 64000; ++i)
        vga[i] = static_cast<uint8_t>((i % 320) * 7 + (i / 320) * 13);
    settle();
    push_key(SDLK_F12);
    push_key(SDLK_F12, KMOD_NONE, true); // held: one picture only
    push_key(SDLK_F12);
    settle();
    EXPECT_FALSE(pc::bios_key_waiting());

    pc::bios_set_video_mode(0x03);
    pc::host_pointer({pc::TEXT_SEGMENT, 0}, 2)[0] = 'V';
    settle();
    push_key(SDLK_F12);
    settle();

    // Three files are due: two from the separate presses in graphics mode, none from the repeat,
    // and one from text mode.
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(screenshot_home / "screenshots"))
        shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(shots.size(), 3u); // shots within one second never replace each other
    // Ends with a code other than 0, which the calling test reports too, instead of judging an
    // incomplete set.
    if (shots.size() != 3)
        return 1;
    for (const fs::path& shot : shots)
        EXPECT_TRUE(screenshot_name(shot.filename().string())) << shot;
    std::vector<PngRead> pictures;
    for (const fs::path& shot : shots)
        pictures.push_back(read_png(shot));
    int graphics = 0;
    for (const PngRead& picture : pictures) {
        // The text screen is saved without a 256-entry palette, at 80 * 8 = 640 by 25 * 16 = 400
        // pixels.
        if (!picture.palette) {
            EXPECT_EQ(picture.width, 640);
            EXPECT_EQ(picture.height, 400);
            continue;
        }
        ++graphics;
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, 200);
        // The size checks above have already failed in this case; skipping avoids reading beyond
        // the bytes.
        if (picture.rgb.size() != 64000 * 3)
            continue;
        int wrong = 0;
        // Looks each index up in the DAC table written above: pixel 1 has index 7, so its green is
        // dac[3 * 7 + 1]. The indexes are read back from vga after the switch to text mode, so the
        // check counts on graphics memory keeping the picture.
        for (int i = 0; i < 64000; ++i)
            for (int c = 0; c < 3; ++c)
                wrong += picture.rgb[static_cast<size_t>(3 * i + c)] !=
                         pc::dac_to_8bit(dac[3 * vga[i] + c]);
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(graphics, 2);
    return 0;
}

TEST_F(WindowTest, F12SavesTheScreenWithItsPaletteAsPng) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/velmaro-shots-XXXXXX";
    screenshot_home = mkdtemp(pattern);
    pc::WindowOptions options;
    options.user_dir = screenshot_home.string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(take_screenshots_and_check, nullptr, options), 0);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Screenshot saved to " + (screenshot_home / "screenshots").string() + "/"),
              std::string::npos)
        << said;
    fs::remove_all(screenshot_home);
}

// ---- Sound ------------------------------------------------------------------------------------

using guest::opl_write;

// The chip's timer test: timer 1 started, its flags up a millisecond later.
int opl_timer_fires() {
    // The classic detection sequence for the chip: mask both timers, clear their flags, load timer
    // 1 with 0xFF, then start it with timer 2 still masked. Timer 1 counts up in steps of 80
    // microseconds, so from 0xFF it overflows after one step, well within the millisecond waited.
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    opl_write(2, 0xFF);
    opl_write(4, 0x21);
    pc::delay_ms(1);
    // The top three status bits are the interrupt flag, timer 1 and timer 2. The answer is 1 when
    // the first two are set and the third is not.
    return (pc::inb(0x388) & 0xE0) == 0xC0;
}

TEST_F(WindowTest, WithoutAnAudioDeviceTheGameRunsSilentlyWithItsChip) {
    setenv("SDL_AUDIODRIVER", "none", 1); // no such driver
    // Starts as true, so the false expected below shows that run() wrote it.
    bool playing = true;
    EXPECT_EQ(run(opl_timer_fires, &playing), 1);
    EXPECT_FALSE(playing);
    // Restores the driver that display_for_window_tests chose, for the tests that follow, and the
    // second run shows that audio works again with it.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(run(opl_timer_fires, &playing), 1);
    EXPECT_TRUE(playing);
}

bool audio_thread_running() {
    // Linux lists each thread of the process as a directory here, with the thread's name in comm.
    // The kernel cuts names to 15 characters, so only the start is compared.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) == 0)
            return true;
    }
    return false;
}

// Answers 1 when no audio thread ran before the first sound and one runs after it. The thread
// names itself once it runs, which a loaded machine may put off for a while.
int quiet_then_a_note() {
    // Gives a thread started too early the time to appear, so that its absence means something.
    pc::delay_ms(100);
    const bool before = audio_thread_running();
    // Bit 5 of register 0xB0 is the key-on bit of the first channel, so this write starts a note.
    opl_write(0xB0, 0x20);
    // Looks every 20 ms and gives up after 2 seconds; a thread that is already there ends the wait
    // at once.
    for (int waited_ms = 0; waited_ms < 2000 && !audio_thread_running(); waited_ms += 20)
        pc::delay_ms(20);
    return !before && audio_thread_running();
}

TEST_F(WindowTest, TheAudioDeviceOpensWithTheProgramsFirstSound) {
    EXPECT_EQ(run(quiet_then_a_note), 1);
}

// ---- Closing -----------------------------------------------------------------------------------

int poll_until_closed() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // Only polls for keys, so the close request has to take effect from inside bios_key_waiting.
    // The bound makes the test fail with 7 instead of hanging.
    for (int i = 0; i < 100000; ++i)
        pc::bios_key_waiting();
    return 7; // not reached: closing the window ends the program
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramWithCodeZero) {
    EXPECT_EQ(run(poll_until_closed), 0);
}

} // namespace

namespace {

// The 9 differs from the expected code 1, so a program that ran after all would be noticed.
int never_runs() {
    return 9;
}

// A plain TEST outside the fixture, so it also runs where Xvfb is not installed.
TEST(WindowWithoutDisplay, SaysSoAndEndsWithCodeOne) {
    const char* display_before = std::getenv("DISPLAY");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    std::string saved = display_before ? display_before : "";
    setenv("DISPLAY", "/nonexistent/velmaro:0", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    testing::internal::CaptureStderr();
    int code = pc::run_in_window("Velmaro", pc::HardwareConfig{}, pc::DosOptions{},
                                 pc::WindowOptions{}, never_runs);
    std::string said = testing::internal::GetCapturedStderr();
    // Restored before the checks, and removed if it was not set at the start, as an empty DISPLAY
    // is not the same as none.
    if (display_before)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find(": cannot open a window"), std::string::npos) << said;
}

} // namespace
