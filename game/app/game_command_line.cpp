/*
 * Extends the file-place options with the window and sound ones and passes the whole table to the
 * platform's command line reader. Each handler added here writes straight into the caller's
 * GameStart and answers whether it accepted its value, after the small parsers have checked syntax
 * and range. The flags in `asked` are kept beside the settings themselves, so a value given for
 * this run can be told from one that was already there.
 */
#include "game_command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr int MAX_WINDOW_SIDE = 16384;

// Decimal digits making a number from min to max; `text` moves past them.
bool read_number(const char*& text, int min, int max, int& value) {
    // strtol would skip leading blanks and take a sign; this test refuses " 5", "+5" and empty
    // text.
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    // strtol reports overflow through errno but never clears it, so an old error would refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || number < min || number > max)
        return false;
    // The range check against two ints has already made this narrowing exact.
    value = static_cast<int>(number);
    text = end;
    return true;
}

bool read_volume(const char* text, int& percent) {
    return read_number(text, 0, 100, percent) && *text == '\0';
}

// "960x720": at least the window's smallest size, 320 x 240.
bool read_window_size(const char* text, pc::WindowOptions& window) {
    int width = 0, height = 0;
    // For "960x720" the first read stops at the 'x' and the second must end at the terminator, so
    // "960x720p" is refused.
    if (!read_number(text, 320, MAX_WINDOW_SIDE, width) || (*text != 'x' && *text != 'X'))
        return false;
    ++text;
    if (!read_number(text, 240, MAX_WINDOW_SIDE, height) || *text != '\0')
        return false;
    // Stored only once both sides have passed: "960x100" leaves the window's size as it was.
    window.width = width;
    window.height = height;
    return true;
}

// Ignores case; an unknown name leaves `core` unchanged.
bool read_opl_core(const char* text, pc::OplCore& core) {
    if (::strcasecmp(text, "classic") == 0)
        core = pc::OplCore::CLASSIC;
    else if (::strcasecmp(text, "nuked") == 0)
        core = pc::OplCore::NUKED;
    else
        return false;
    return true;
}

constexpr const char* SUMMARY = "Velmaro, a trading game: a merchant captain in the Mediterranean "
                                "of 1487.";

constexpr const char* FILES =
    "Files: the game's data (pictures, font, songs, sounds) is read from --data, else from the\n"
    "program's own directory when it holds it (a copy installed with QUILMOR), else from\n"
    "../data beside the program (the build tree) or ../share/velmaro (an installed copy).\n"
    "Saved games (NAME.SAV) and VELMARO.CFG are kept in --user-dir, else beside a copy\n"
    "installed with QUILMOR, else in $XDG_DATA_HOME/velmaro (~/.local/share/velmaro), made\n"
    "when first needed. A file there hides the data file of the same name. settings.conf\n"
    "there remembers the window and the sound mix; these options win over it for one run.\n";

} // namespace

int read_game_command_line(int argc, char** argv, GameStart& start) {
    // The handlers added below hold references into `start`, which belongs to the caller and
    // outlives this local table.
    std::vector<pc::CommandOption> options = pc::file_place_options(start.files);
    pc::WindowOptions& window = start.window;
    options.insert(
        options.end(),
        {
            {"fullscreen", nullptr, "start in full screen (Alt+Enter switches)", nullptr,
             [&window](const char*) { return window.fullscreen = window.asked.fullscreen = true; }},
            {"window", "WxH", "start with a window of W x H pixels (at least 320x240)", nullptr,
             [&window](const char* size) {
                 return window.asked.size = read_window_size(size, window);
             }},
            {"no-sound", nullptr, "play silently this time; VELMARO.CFG stays as it is", nullptr,
             [&start](const char*) { return start.no_sound = true; }},
            {"opl-core", "CORE", "FM synthesis: classic (default, cheaper) or nuked (exact)",
             "VELMARO_OPL_CORE",
             [&window](const char* core) {
                 return window.asked.opl_core = read_opl_core(core, window.opl_core);
             }},
            {"volume", "PERCENT", "music and effects volume from 0 to 100 (default 100)", nullptr,
             [&window](const char* volume) {
                 window.asked.volume = read_volume(volume, window.music_volume);
                 // One percentage sets both volumes.
                 window.effects_volume = window.music_volume;
                 return window.asked.volume;
             }},
        });
    return pc::read_command_line(argc, argv, {"velmaro", SUMMARY, options, FILES});
}
