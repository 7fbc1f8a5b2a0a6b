/*
 * Drives a program on the headless machine and reads its screen back. SetUp makes a temporary
 * directory of data files the current one and loads a font of the test's own. Input helpers queue
 * steps on the machine and then let the program run until it waits; the readers compare the frame
 * with the font's glyphs pixel by pixel. The machine is built on first use and dropped by
 * restart(), which TearDown calls before it leaves and deletes the directory.
 */
#include "game_session.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "config.h"
#include "cursor.h"
#include "digital.h"
#include "display.h"
#include "media_flags.h"
#include "mouse_calls.h"
#include "music.h"
#include "new_voyage.h"
#include "png_write.h"
#include "screen_image.h"
#include "startup.h"
#include "toolkit.h"

namespace {

// Every program needs these; the game's screens need the pictures as well.
constexpr const char* MEDIA_FILES[] = {"MORVELIN.DFT", "CURSOR.SPR", "INTRO.DMS", "MAIN.DMS"};
constexpr const char* PICTURE_FILES[] = {
    "INTRO_SC.RAW", "INTRO_SC.PAL", "SPLASH.RAW", "SPLASH.PAL", "MENU.RAW",     "MENU.PAL",
    "BOOK.RAW",     "BOOK.PAL",     "RAGUSA.RAW", "RAGUSA.PAL", "ALEXANDR.RAW", "ALEXANDR.PAL",
};

// The intro picture stays ten seconds; Enter is typed once it has gone.
constexpr int64_t INTRO_PASSED_MS = 11000;

// Where the pointer waits at the start, clear of every text.
constexpr int PARKED_X = 319;
constexpr int PARKED_Y = 199;

// An extended key no screen acts on (F10): it only closes a message box.
constexpr uint16_t KEY_NOTHING = pc::KEY_F1 + (9 << 8);

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether pixel (x, y) of the frame is in the colour; nothing off the screen is.
bool in_colour(const uint8_t* frame, int x, int y, uint8_t colour) {
    // The bounds come before the read because the frame is one flat array: x = SCREEN_WIDTH on row
    // 0 would otherwise read the first pixel of row 1.
    return frame != nullptr && x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT &&
           frame[y * SCREEN_WIDTH + x] == colour;
}

} // namespace

void start_up_without_intro() {
    sound_enabled = read_sound_config();
    set_video_mode(VIDEO_MODE_GRAPHICS);
    start_facilities();
}

// Each skip returns before dir_ is set, and TearDown takes an empty dir_ to mean that the current
// directory was never changed.
void GameSession::SetUp() {
    const char* data = std::getenv("VELMARO_DATA_DIR");
    if (data == nullptr) {
        GTEST_SKIP() << "VELMARO_DATA_DIR is not set";
    }
    const std::filesystem::path data_dir = data;
    std::vector<const char*> required(std::begin(MEDIA_FILES), std::end(MEDIA_FILES));
    if (needs_pictures()) {
        required.insert(required.end(), std::begin(PICTURE_FILES), std::end(PICTURE_FILES));
    }
    for (const char* name : required) {
        if (!std::filesystem::exists(data_dir / name)) {
            GTEST_SKIP() << "data files not built: " << (data_dir / name).string() << " missing";
        }
    }

    previous_ = std::filesystem::current_path();
    // Built from the old directory, so pictures outlive the temporary one that is current while
    // the test runs.
    screenshots_ = previous_ / "screenshots";
    std::string pattern = (std::filesystem::temp_directory_path() / "velmaro-game-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern itself, so pattern is the real path
    // only after this call has succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir)) {
        if (entry.is_regular_file()) {
            std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
        }
    }
    // Must follow the copying: a relative VELMARO_DATA_DIR would no longer resolve from the new
    // directory.
    std::filesystem::current_path(dir_);

    const std::vector<uint8_t> font_file = read_bytes(dir_ / "MORVELIN.DFT");
    font_reset(&font_);
    ASSERT_TRUE(font_load_bytes(font_file.data(), font_file.size(), "MORVELIN.DFT", &font_));
    reset_media_flags();
}

void GameSession::TearDown() {
    // The program has to end first, while the directory it works in still exists.
    restart();
    if (!dir_.empty()) {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        // The overload with an error code does not throw when something cannot be removed, so
        // leftovers do not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
}

void GameSession::restart() {
    if (headless_ && started_ && !headless_->finished()) {
        headless_->stop();
    }
    // config_ stays, so the next machine has the same hardware unless the test calls hardware()
    // again, which is allowed once headless_ is empty.
    headless_.reset();
    started_ = false;
    reset_media_flags();
}

void GameSession::hardware(const pc::HardwareConfig& config) {
    // machine() hands over config_ only when it builds the machine, so a later change would have
    // no effect on it.
    ASSERT_FALSE(headless_) << "hardware() must come before any input or start";
    config_ = config;
}

pc::Headless& GameSession::machine() {
    if (!headless_) {
        headless_ = std::make_unique<pc::Headless>(config_);
    }
    return *headless_;
}

void GameSession::start_game() {
    // Queued before the start, because starting returns only once the program waits for input.
    machine().wait_ms(INTRO_PASSED_MS).key(pc::KEY_ENTER);
    park_pointer();
    start_game_raw();
}

void GameSession::start_game_unparked() {
    machine().wait_ms(INTRO_PASSED_MS).key(pc::KEY_ENTER);
    start_game_raw();
}

void GameSession::park_pointer() {
    // A mouse step waits in the script until the program reads the mouse; on a machine without one
    // it could hold back the keys queued after it.
    if (config_.mouse) {
        machine().mouse(PARKED_X, PARKED_Y, 0);
        last_x_ = PARKED_X;
        last_y_ = PARKED_Y;
    }
}

void GameSession::start_game_raw() {
    started_ = true;
    machine().start(velmaro_main);
}

void GameSession::start_program(std::function<void()> body) {
    if (config_.mouse) {
        last_x_ = PARKED_X;
        last_y_ = PARKED_Y;
    }
    started_ = true;
    // body is captured by value: the program goes on in later resumes, after start_program() has
    // returned and its parameter is gone.
    machine().start([body] {
        start_up_without_intro();
        find_mouse();
        if (mouse_present) {
            // As if the player had moved it there: a scripted move would wait in the script
            // for a program that never reads the mouse.
            pc::current_machine()->move_mouse(PARKED_X, PARKED_Y);
        }
        body();
        shut_down();
        return 0;
    });
}

void GameSession::run_until_waiting() {
    // started_ is set only together with a machine, so past this check headless_ is not null. A
    // failed ASSERT leaves just this method, and the test that called it goes on.
    ASSERT_TRUE(started_) << "start the game first";
    headless_->resume();
}

bool GameSession::resume() {
    // With no machine this returns false, where run_until_waiting() would fail the test.
    return headless_ && headless_->resume();
}

void GameSession::press(uint16_t bios_code) {
    machine().key(bios_code);
    run_until_waiting();
}

void GameSession::press(char c) {
    press(pc::bios_key_for_char(c));
}

void GameSession::type(std::string_view text) {
    // The whole text is queued before one run, so the test gets no look at the screen between
    // characters.
    machine().keys(text);
    run_until_waiting();
}

void GameSession::hover(int x, int y) {
    machine().mouse(x, y, 0);
    last_x_ = x;
    last_y_ = y;
    run_until_waiting();
}

// The button stays down until the next mouse input: a release queued now would sit in the
// script while a message box (which reads no mouse) waits, and the box would time out.
void GameSession::click(int x, int y) {
    click_held(x, y);
}

void GameSession::click_held(int x, int y) {
    // Moves with the buttons up before pressing. As click() leaves the button down, this first
    // step is also the release of the previous click; without it a second click would be no new
    // press.
    machine().mouse(x, y, 0).mouse(x, y, 1);
    last_x_ = x;
    last_y_ = y;
    run_until_waiting();
}

void GameSession::release() {
    // The position comes from the last helper that moved the pointer. Mouse steps a test queues
    // directly on machine() do not update it.
    machine().mouse(last_x_, last_y_, 0);
    run_until_waiting();
}

void GameSession::wait_ms(int64_t ms) {
    machine().wait_ms(ms).then([] {});
    run_until_waiting();
}

void GameSession::dismiss_message() {
    // KEY_NOTHING adds 9 to the scan code in the high byte of F1, which is F10. With no box on
    // screen the key goes to whatever else reads the keyboard.
    press(KEY_NOTHING);
}

bool GameSession::finished() const {
    return headless_ && headless_->finished();
}

int GameSession::exit_code() const {
    // restart() drops the machine and its exit code with it, so read the code before calling that.
    return headless_ ? headless_->exit_code() : pc::Headless::STOPPED;
}

uint8_t GameSession::pixel(int x, int y) const {
    return headless_ ? headless_->pixel(x, y) : 0;
}

bool GameSession::glyph_at(int x, int y, uint8_t code, uint8_t colour) const {
    // The frame once per glyph: searches for a text try every place on the screen.
    const uint8_t* frame = headless_ ? headless_->vga() : nullptr;
    for (int row = 0; row < font_.glyph_height; ++row) {
        for (int column = 0; column < font_.glyph_width; ++column) {
            const bool lit = in_colour(frame, x + column, y + row, colour);
            const bool set = font_glyph_pixel(&font_, code, static_cast<int16_t>(column),
                                              static_cast<int16_t>(row)) != 0;
            // Both directions count: a missing pixel fails, and so does an extra one in the same
            // colour. Other colours are background, so text over a picture can be read, and a
            // space matches any cell free of the colour.
            if (lit != set) {
                return false;
            }
        }
    }
    return true;
}

bool GameSession::text_at(int x, int y, std::string_view text, uint8_t colour) const {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!glyph_at(x + static_cast<int>(i) * font_.glyph_width, y, static_cast<uint8_t>(text[i]),
                      colour)) {
            return false;
        }
    }
    return true;
}

std::string GameSession::read_text(int x, int y, uint8_t colour, int max_chars) const {
    // Four blank cells end a text, so a frame or another text further right is not read.
    constexpr int GAP_CELLS = 4;
    std::string text;
    int blanks = 0;
    for (int i = 0; i < max_chars && blanks < GAP_CELLS; ++i) {
        const int cx = x + i * font_.glyph_width;
        if (cx >= SCREEN_WIDTH) {
            break;
        }
        int found = -1;
        // Space is tried first, so a blank cell is settled at once; if two glyphs looked alike,
        // the lower code would be returned.
        for (int code = ' '; code <= '~' && found < 0; ++code) {
            if (glyph_at(cx, y, static_cast<uint8_t>(code), colour)) {
                found = code;
            }
        }
        if (found < 0) {
            break;
        }
        // Only blanks in a row count. "A  B" with nothing after it takes the count through 0, 1,
        // 2, 0, 1, 2, 3, 4 and stops after eight cells; the four at the end are trimmed below.
        blanks = found == ' ' ? blanks + 1 : 0;
        text.push_back(static_cast<char>(found));
    }
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

bool GameSession::colour_in_cell(int x, int y, uint8_t colour) const {
    const uint8_t* frame = headless_ ? headless_->vga() : nullptr;
    for (int row = 0; row < font_.glyph_height; ++row) {
        for (int column = 0; column < font_.glyph_width; ++column) {
            if (in_colour(frame, x + column, y + row, colour)) {
                return true;
            }
        }
    }
    return false;
}

std::string GameSession::read_centred(int left, int right, int y, uint8_t colour) const {
    for (int x = left; x <= right; ++x) {
        // Every printable glyph has a lit pixel: a cell without the colour holds none of them.
        if (!colour_in_cell(x, y, colour)) {
            continue;
        }
        // Starts after the space, which would match blank cells and begin the text too far left.
        for (int code = '!'; code <= '~'; ++code) {
            if (glyph_at(x, y, static_cast<uint8_t>(code), colour)) {
                // Counts the cells that start no later than right: with glyphs 8 wide, x = 100 and
                // right = 120 give 20 / 8 + 1 = 3, at 100, 108 and 116.
                return read_text(x, y, colour, (right - x) / font_.glyph_width + 1);
            }
        }
    }
    return {};
}

MessageText GameSession::message(MessageStyle style) const {
    const MessageLayout& m = message_layout(style);
    const int left = m.box_x;
    const int right = m.box_x + m.box_width - 1;
    return MessageText{read_centred(left, right, m.title_y, m.title_colour),
                       read_centred(left, right, m.line_y, m.line_colour)};
}

bool GameSession::shows(std::string_view text, uint8_t colour) const {
    // Keeps text[0] below valid and agrees with text_at(), which also accepts an empty text.
    if (text.empty()) {
        return true;
    }
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            if (glyph_at(x, y, static_cast<uint8_t>(text[0]), colour) &&
                text_at(x, y, text, colour)) {
                return true;
            }
        }
    }
    return false;
}

void GameSession::save_png(const std::string& name) const {
    ASSERT_TRUE(headless_);
    std::vector<uint8_t> rgb(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // The frame holds palette indexes, so the picture takes its colours from the palette
            // as it is at this moment.
            const auto colour = headless_->dac(pixel(x, y));
            uint8_t* out = &rgb[(static_cast<size_t>(y) * SCREEN_WIDTH + x) * 3];
            for (int c = 0; c < 3; ++c) {
                out[c] = pc::dac_to_8bit(colour[static_cast<size_t>(c)]);
            }
        }
    }
    std::filesystem::create_directories(screenshots_);
    EXPECT_TRUE(asset_io::write_png_rgb((screenshots_ / (name + ".png")).string(), SCREEN_WIDTH,
                                        SCREEN_HEIGHT, rgb));
}
