/*
 * Shows the text screen through curses, turns terminal input into BIOS key codes and gives the
 * terminal back on normal exits and on the signals handled here. present keeps a copy of the cells
 * and cursor, and draw_cells works from that copy alone, so a resize noticed in poll_input can be
 * redrawn without a new screen. The destructor, the exit hook and the signal handlers share
 * terminal_taken: whichever finds it set clears it and restores the terminal, and the others then
 * leave it alone. Program output is gathered in memory and printed once curses has ended.
 */
#include "terminal_frontend.h"

#include "cp437.h"
#include "host_keys.h"
#include "keys.h"
#include "machine.h"

// curses.h defines KEY_UP and its kin as macros, so the BIOS codes get their names here first.
namespace {
constexpr uint16_t BIOS_UP = pc::KEY_UP, BIOS_DOWN = pc::KEY_DOWN, BIOS_LEFT = pc::KEY_LEFT,
                   BIOS_RIGHT = pc::KEY_RIGHT, BIOS_HOME = pc::KEY_HOME, BIOS_END = pc::KEY_END,
                   BIOS_PAGE_UP = pc::KEY_PAGE_UP, BIOS_PAGE_DOWN = pc::KEY_PAGE_DOWN,
                   BIOS_INSERT = pc::KEY_INSERT, BIOS_DELETE = pc::KEY_DELETE,
                   BIOS_ENTER = pc::KEY_ENTER, BIOS_ESC = pc::KEY_ESC,
                   BIOS_BACKSPACE = pc::KEY_BACKSPACE, BIOS_TAB = pc::KEY_TAB, BIOS_F1 = pc::KEY_F1;
} // namespace

#include <curses.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace pc {
namespace {

// ---- Giving the terminal back from a signal handler -------------------------------------------

// What endwin would send, worked out while curses is up so a signal handler can write it with
// nothing but write(2) and tcsetattr(3), which are safe there.
char restore_sequence[256];
size_t restore_length = 0;
struct termios saved_termios;
bool have_saved_termios = false;
volatile sig_atomic_t terminal_taken = 0;

constexpr int quit_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_actions[NSIG];

void give_back_from_signal() {
    if (!terminal_taken)
        return;
    // Cleared first, so a second signal arriving during the write does not send the sequence
    // again.
    terminal_taken = 0;
    ssize_t written = write(STDOUT_FILENO, restore_sequence, restore_length);
    (void)written;
    if (have_saved_termios)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
}

void on_quit_signal(int signal_number) {
    give_back_from_signal();
    // _exit runs no destructors or exit hooks, which must not run inside a signal handler. The
    // status follows the shell's custom: SIGINT, number 2, gives 130.
    _exit(128 + signal_number);
}

// Crashes still end as crashes (core dump, sanitizer report) once the terminal is back.
void on_crash_signal(int signal_number) {
    give_back_from_signal();
    // The signal is blocked while its own handler runs, so the raised one reaches the restored
    // action only after this function returns.
    sigaction(signal_number, &previous_actions[signal_number], nullptr);
    raise(signal_number);
}

void add_capability(const char* name) {
    char* value = tigetstr(name);
    // tigetstr answers null for a capability the terminal lacks and -1 for a name that is no
    // string capability.
    if (value == nullptr || value == reinterpret_cast<char*>(-1))
        return;
    size_t length = std::strlen(value);
    // A sequence that does not fit is left out whole, since half an escape sequence would garble
    // the terminal.
    if (restore_length + length > sizeof restore_sequence)
        return;
    std::memcpy(restore_sequence + restore_length, value, length);
    restore_length += length;
}

void install_signal_handlers() {
    restore_length = 0;
    // Needs the terminal description that newterm loads. Attributes, cursor and keypad mode are
    // reset before rmcup leaves the alternate screen.
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
        add_capability(name);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_quit_signal;
    for (int signal_number : quit_signals)
        sigaction(signal_number, &action, &previous_actions[signal_number]);
    action.sa_handler = on_crash_signal;
    for (int signal_number : crash_signals)
        sigaction(signal_number, &action, &previous_actions[signal_number]);
}

void remove_signal_handlers() {
    for (int signal_number : quit_signals)
        sigaction(signal_number, &previous_actions[signal_number], nullptr);
    for (int signal_number : crash_signals)
        sigaction(signal_number, &previous_actions[signal_number], nullptr);
}

// A program that leaves through exit() skips destructors; the terminal still comes back.
void give_back_at_exit() {
    if (terminal_taken) {
        terminal_taken = 0;
        endwin();
    }
}

// ---- Keys -------------------------------------------------------------------------------------

uint16_t bios_key_for_curses(int key) {
    switch (key) {
    case KEY_UP:
        return BIOS_UP;
    case KEY_DOWN:
        return BIOS_DOWN;
    case KEY_LEFT:
        return BIOS_LEFT;
    case KEY_RIGHT:
        return BIOS_RIGHT;
    case KEY_HOME:
        return BIOS_HOME;
    case KEY_END:
        return BIOS_END;
    case KEY_PPAGE:
        return BIOS_PAGE_UP;
    case KEY_NPAGE:
        return BIOS_PAGE_DOWN;
    case KEY_IC:
        return BIOS_INSERT;
    case KEY_DC:
        return BIOS_DELETE;
    case KEY_ENTER:
        return BIOS_ENTER;
    case KEY_BACKSPACE:
        return BIOS_BACKSPACE;
    default:
        break;
    }
    // BIOS codes carry the scan code in the high byte, and F1 to F10 are consecutive: F3 adds 2 <<
    // 8 = 0x200 to F1.
    if (key >= KEY_F(1) && key <= KEY_F(10))
        return static_cast<uint16_t>(BIOS_F1 + ((key - KEY_F(1)) << 8));
    return 0;
}

uint16_t bios_key_for_typed(wint_t c) {
    switch (c) {
    case '\r':
    case '\n':
        return BIOS_ENTER;
    case 27:
        return BIOS_ESC;
    case 8:
    case 127:
        return BIOS_BACKSPACE;
    case '\t':
        return BIOS_TAB;
    default:
        break;
    }
    // Ctrl with a letter arrives as 1 to 26: 24 gives 'a' + 23 = 'x'. Codes 8, 9, 10 and 13 were
    // taken above, so Ctrl+H, I, J and M act as Backspace, Tab and Enter.
    if (c >= 1 && c <= 26)
        return bios_key_ctrl_letter(static_cast<char>('a' + c - 1));
    if (c < 0x20)
        return 0;
    return bios_key_for_unicode(static_cast<char32_t>(c));
}

// ---- Drawing ----------------------------------------------------------------------------------

// The PC's colour order (blue before red) in curses colour numbers.
constexpr short curses_colour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Line drawing for terminals that cannot show Unicode: the nearest single-line piece.
chtype line_drawing_fallback(uint8_t character) {
    // For 0xB3..0xDA: | vertical, - horizontal, + cross, and the corners and tees by position.
    static constexpr char shapes[] = "|]]]77]|7JJJ7LWTE-+EELFWTE-+WWTTLLFF++JF";
    if (character >= 0xB0 && character <= 0xB2)
        return ACS_CKBOARD;
    if ((character >= 0xDB && character <= 0xDF) || character == 0xFE)
        return ACS_BLOCK;
    if (character < 0xB3 || character > 0xDA)
        return character >= 0x20 && character < 0x7F ? character : '?';
    // One shape letter per character: 0xC9, the double upper left corner, has index 22, an F,
    // which falls to the default.
    switch (shapes[character - 0xB3]) {
    case '|':
        return ACS_VLINE;
    case '-':
        return ACS_HLINE;
    case '+':
        return ACS_PLUS;
    case ']':
        return ACS_RTEE;
    case 'E':
        return ACS_LTEE;
    case 'T':
        return ACS_TTEE;
    case 'W':
        return ACS_BTEE;
    case '7':
        return ACS_URCORNER;
    case 'J':
        return ACS_LRCORNER;
    case 'L':
        return ACS_LLCORNER;
    default:
        return ACS_ULCORNER;
    }
}

// Rows cut off would hide parts of forms and prompts, so a small terminal shows only this
// until it grows.
void draw_too_small_notice() {
    erase();
    curs_set(0);
    char line[80];
    std::snprintf(line, sizeof line, "The terminal is %d x %d.", COLS, LINES);
    mvaddnstr(0, 0, line, COLS);
    std::snprintf(line, sizeof line, "Make it at least %d x %d.", TEXT_COLUMNS, TEXT_ROWS);
    mvaddnstr(1, 0, line, COLS);
    refresh();
}

} // namespace

TerminalFrontend::TerminalFrontend() {
    // Only the character set: number formats stay the C library's, as the programs expect.
    std::setlocale(LC_CTYPE, "");
    // Valid only after setlocale, which selects the codeset. Curses too needs the locale set
    // before newterm to handle wide characters.
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // Saved before newterm, because curses changes the modes that a signal handler may have to put
    // back.
    have_saved_termios = tcgetattr(STDIN_FILENO, &saved_termios) == 0;
    // newterm returns null on failure, where initscr would end the program. The throw comes before
    // terminal_taken is set, so there is nothing to give back.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) ||
        newterm(nullptr, stdout, stdin) == nullptr)
        throw std::runtime_error("needs a terminal (standard input and output)");
    terminal_taken = 1;
    static bool exit_hook = false;
    if (!exit_hook)
        exit_hook = std::atexit(give_back_at_exit) == 0;
    install_signal_handlers();

    cbreak(); // Ctrl+C still interrupts
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // get_wch now returns ERR at once when no input is waiting, which ends the loop in poll_input;
    // sleeping is left to wait_for_events.
    nodelay(stdscr, TRUE);
    set_escdelay(25); // Esc alone is a key of its own here, not the start of a sequence
    curs_set(0);
    if (has_colors() && start_color() == OK)
        colours_ = COLORS >= 16 ? 16 : 8;
    pairs_.assign(256, 0);
    erase();
}

TerminalFrontend::~TerminalFrontend() {
    if (terminal_taken) {
        terminal_taken = 0;
        endwin();
    }
    remove_signal_handlers();
    std::fwrite(output_.data(), 1, output_.size(), stdout);
    std::fflush(stdout);
    std::fwrite(errors_.data(), 1, errors_.size(), stderr);
}

short TerminalFrontend::colour_pair(int foreground, int background) {
    short& pair = pairs_[static_cast<size_t>(foreground + 16 * background)];
    // Pairs are made on first use, as a terminal may offer fewer than the 256 combinations. When
    // they run out the answer is 0, the default colours.
    if (pair == 0 && next_pair_ < COLOR_PAIRS) {
        auto curses = [](int pc_colour) {
            // Bit 3 is brightness and is kept, the rest is translated: the PC's light red, 12,
            // becomes COLOR_RED + 8 = 9.
            return static_cast<short>(curses_colour[pc_colour & 7] + (pc_colour & 8));
        };
        init_pair(next_pair_, curses(foreground), curses(background));
        pair = next_pair_++;
    }
    return pair;
}

void TerminalFrontend::present(const ScreenView& screen) {
    // The terminal shows text cells only; a graphics screen leaves the last text in place.
    if (screen.graphics)
        return;
    std::vector<uint8_t> source(screen.text, screen.text + TEXT_COLUMNS * TEXT_ROWS * 2);
    source.insert(source.end(),
                  {screen.cursor_row, screen.cursor_column, uint8_t{screen.cursor_visible}});
    // The copy ends with the cursor's three bytes, so a cursor move alone also causes a redraw.
    if (source == shown_ && !stale_)
        return;
    shown_ = std::move(source);
    draw_cells();
}

void TerminalFrontend::draw_cells() {
    stale_ = false;
    if (COLS < TEXT_COLUMNS || LINES < TEXT_ROWS) {
        draw_too_small_notice();
        return;
    }
    for (int row = 0; row < TEXT_ROWS; ++row)
        for (int column = 0; column < TEXT_COLUMNS; ++column) {
            const uint8_t* cell = &shown_[static_cast<size_t>(2 * (row * TEXT_COLUMNS + column))];
            // Attribute 0x1E is foreground 14 on background 1. The top bit is part of the
            // background colour, not a blink flag.
            int foreground = cell[1] & 15, background = cell[1] >> 4;
            attr_t attributes = A_NORMAL;
            short pair = 0;
            if (colours_ == 16) {
                pair = colour_pair(foreground, background);
            } else if (colours_ == 8) {
                pair = colour_pair(foreground & 7, background & 7);
                if (foreground & 8)
                    attributes |= A_BOLD;
            } else {
                if (background != 0)
                    attributes |= A_REVERSE;
                if (foreground & 8)
                    attributes |= A_BOLD;
            }
            if (unicode_) {
                // Character 0 would end the string handed to setcchar, so it is drawn as a space.
                char32_t code_point = cell[0] == 0 ? U' ' : cp437_to_unicode(cell[0]);
                wchar_t text[2] = {static_cast<wchar_t>(code_point), 0};
                cchar_t drawn;
                setcchar(&drawn, text, attributes, pair, nullptr);
                mvadd_wch(row, column, &drawn);
            } else {
                chtype shape = cell[0] < 0x20 ? ' ' : line_drawing_fallback(cell[0]);
                mvaddch(row, column, shape | attributes | COLOR_PAIR(pair));
            }
        }
    size_t tail = static_cast<size_t>(TEXT_COLUMNS * TEXT_ROWS * 2);
    bool cursor_visible = shown_[tail + 2] != 0;
    curs_set(cursor_visible ? 1 : 0);
    // Drawing the cells moved the curses cursor, so its real position is set last, just before the
    // refresh.
    move(std::min<int>(shown_[tail], TEXT_ROWS - 1),
         std::min<int>(shown_[tail + 1], TEXT_COLUMNS - 1));
    refresh();
}

void TerminalFrontend::poll_input(Machine& machine, Poll) {
    wint_t c;
    int kind;
    while ((kind = get_wch(&c)) != ERR) {
        // Key codes and characters overlap, and only `kind` tells them apart: in ncurses 259 is
        // KEY_UP as a key code but the letter U+0103 as a character.
        if (kind == KEY_CODE_YES) {
            if (c == KEY_RESIZE) {
                clear();
                stale_ = true;
            } else if (uint16_t key = bios_key_for_curses(static_cast<int>(c))) {
                machine.press_key(key);
            }
        } else if (uint16_t key = bios_key_for_typed(c)) {
            machine.press_key(key);
        }
    }
    // Redraws once, however many resizes were queued. Before the first present shown_ is empty and
    // draw_cells would have no cells to index.
    if (stale_ && !shown_.empty())
        draw_cells();
}

void TerminalFrontend::wait_for_events(int64_t timeout_ns) {
    // Rounded up to whole milliseconds: 16666667 ns gives 17. At least 1, because with 0 poll
    // would return at once and a waiting caller would spin.
    int timeout_ms =
        static_cast<int>(std::clamp<int64_t>((timeout_ns + 999999) / 1000000, 1, 1000));
    struct pollfd input {
        STDIN_FILENO, POLLIN, 0
    };
    poll(&input, 1, timeout_ms);
}

void TerminalFrontend::write_stdout(std::string_view text) {
    output_.append(text);
}

void TerminalFrontend::write_stderr(std::string_view text) {
    errors_.append(text);
}

void TerminalFrontend::bell() {
    beep();
}

int run_in_terminal(const HardwareConfig& config, const DosOptions& dos, ProgramMain program) {
    // Declared before the machine that uses it, so destroyed after it. The exit code is already
    // settled when the destructor gives the terminal back and prints the gathered text.
    std::unique_ptr<TerminalFrontend> frontend;
    try {
        frontend = std::make_unique<TerminalFrontend>();
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    RealClock clock;
    Machine machine(config, clock, *frontend, dos);
    return machine.run(program);
}

} // namespace pc
