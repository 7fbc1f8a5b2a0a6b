/*
 * Keeps the remembered host settings as an ordered list of lines, read once by the constructor and
 * written back whole. options_for_run lays the remembered values under what was asked for, while
 * the remember functions go through set, which edits the list and notes whether anything really
 * changed. write_changes acts on that note alone, so setting a value to what it already was causes
 * no write.
 */
#include "host_settings.h"

#include "atomic_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>

namespace pc {
namespace {

constexpr std::string_view WIDTH = "window_width", HEIGHT = "window_height", X = "window_x",
                           Y = "window_y", FULL_SCREEN = "full_screen",
                           MUSIC_VOLUME = "music_volume", EFFECTS_VOLUME = "effects_volume",
                           FM_CORE = "fm_core";
constexpr int MAX_WINDOW_SIDE = 16384, MAX_PLACE = 65535;

// Both bounds are inclusive.
struct Range {
    std::string_view key;
    int min, max;
};
constexpr Range NUMBERS[] = {
    {WIDTH, 320, MAX_WINDOW_SIDE}, {HEIGHT, 240, MAX_WINDOW_SIDE},
    {X, -MAX_PLACE, MAX_PLACE},    {Y, -MAX_PLACE, MAX_PLACE},
    {FULL_SCREEN, 0, 1},           {MUSIC_VOLUME, 0, 100},
    {EFFECTS_VOLUME, 0, 100},
};

// The whole text must be one decimal number that fits an int: empty text, "12px", "+5" and
// overflowing values all fail. After a failure value may still hold the digits read before the
// junk, so callers must go by the result.
bool read_int(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

const char* core_name(OplCore core) {
    return core == OplCore::NUKED ? "nuked" : "classic";
}

// Whether a value the game itself knows reads right; other keys take anything.
bool value_fits(std::string_view key, std::string_view value) {
    if (key == FM_CORE)
        return value == "classic" || value == "nuked";
    for (const Range& range : NUMBERS) {
        int number = 0;
        // Text that is no number fails just as one out of range does: "music_volume=100" passes,
        // "music_volume=101" does not.
        if (key == range.key)
            return read_int(value, number) && number >= range.min && number <= range.max;
    }
    return true;
}

void complain(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
}

} // namespace

HostSettingsFile::HostSettingsFile(std::string path) : path_(std::move(path)) {
    if (path_.empty())
        return;
    std::ifstream file(path_, std::ios::binary);
    if (!file)
        return; // nothing remembered yet
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        // getline strips only the "\n", so a file with CRLF line ends would otherwise leave "\r"
        // on each value and make the numbers unreadable.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const size_t equals = text.find('=');
        const size_t first = text.find_first_not_of(" \t");
        // Blank lines and comments are stored whole under an empty key, which tells write_changes
        // to put them back without an "=".
        if (first == std::string::npos || text[first] == '#') {
            lines_.push_back({"", text});
            continue;
        }
        // Without an "=" this is the whole line, which the next test rejects. The key is not
        // trimmed, so leading spaces make it a different, unknown key.
        const std::string key = text.substr(0, equals);
        if (equals == std::string::npos || equals == 0 || text.find('\0') != std::string::npos ||
            !value_fits(key, std::string_view(text).substr(equals + 1))) {
            complain(path_ + ": line " + std::to_string(number) +
                     " is damaged; the window and sound settings it remembers are not used");
            // One bad line drops those already read too, so a run never starts from half a file.
            // changed_ stays false, which leaves the file on disk untouched until a setting
            // changes.
            lines_.clear();
            return;
        }
        lines_.push_back({key, text.substr(equals + 1)});
    }
}

// Searches from the end so that the last of several lines with the same key wins; set searches the
// same way and so edits the line that is read. The pointer leads into lines_ and holds only until
// that list changes.
const std::string* HostSettingsFile::value_of(std::string_view key) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->key == key)
            return &it->text;
    return nullptr;
}

int HostSettingsFile::number_or(std::string_view key, int fallback) const {
    const std::string* value = value_of(key);
    int number = fallback;
    // Checks the result rather than trusting number, which a partly read text may have altered.
    return value && read_int(*value, number) ? number : fallback;
}

WindowOptions HostSettingsFile::options_for_run(WindowOptions asked) const {
    WindowOptions run = std::move(asked);
    // Width and height count only as a pair, so a remembered side is never mixed with a default
    // one.
    if (!run.asked.size && value_of(WIDTH) && value_of(HEIGHT)) {
        run.width = number_or(WIDTH, run.width);
        run.height = number_or(HEIGHT, run.height);
    }
    // A position also needs both halves; unless both are present, placed and the coordinates stay
    // as the caller gave them.
    if (value_of(X) && value_of(Y)) {
        run.placed = true;
        run.x = number_or(X, 0);
        run.y = number_or(Y, 0);
    }
    if (!run.asked.fullscreen)
        run.fullscreen = number_or(FULL_SCREEN, run.fullscreen) != 0;
    if (!run.asked.opl_core)
        if (const std::string* core = value_of(FM_CORE))
            run.opl_core = *core == "nuked" ? OplCore::NUKED : OplCore::CLASSIC;
    // Each volume falls back on its own: with only music_volume remembered, the effects keep the
    // volume passed in.
    if (!run.asked.volume) {
        run.music_volume = number_or(MUSIC_VOLUME, run.music_volume);
        run.effects_volume = number_or(EFFECTS_VOLUME, run.effects_volume);
    }
    return run;
}

// With an empty path nothing is stored, so changed_ stays false and write_changes never tries to
// write.
void HostSettingsFile::set(std::string_view key, const std::string& value) {
    if (path_.empty())
        return;
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (it->key == key) {
            // The "or" keeps an earlier unwritten change alive when this value turns out to be the
            // same.
            changed_ = changed_ || it->text != value;
            it->text = value;
            return;
        }
    }
    lines_.push_back({std::string(key), value});
    changed_ = true;
}

void HostSettingsFile::write_changes() {
    if (!changed_)
        return;
    // Cleared before the attempt, so a failed write is reported once and tried again only after
    // another change.
    changed_ = false;
    std::string text;
    for (const Line& line : lines_)
        text += line.key.empty() ? line.text + "\n" : line.key + "=" + line.text + "\n";
    std::string error;
    if (!write_file_atomically(path_, text, error))
        complain(error);
}

void HostSettingsFile::remember_size(int width, int height) {
    set(WIDTH, std::to_string(width));
    set(HEIGHT, std::to_string(height));
}

void HostSettingsFile::remember_place(int x, int y) {
    set(X, std::to_string(x));
    set(Y, std::to_string(y));
}

void HostSettingsFile::remember_setting(HostSetting which, int value) {
    switch (which) {
    case HOST_FULL_SCREEN:
        set(FULL_SCREEN, value ? "1" : "0");
        break;
    case HOST_MUSIC_VOLUME:
        set(MUSIC_VOLUME, std::to_string(value));
        break;
    case HOST_EFFECTS_VOLUME:
        set(EFFECTS_VOLUME, std::to_string(value));
        break;
    case HOST_OPL_CORE:
        set(FM_CORE, core_name(static_cast<OplCore>(value)));
        break;
    }
    // Also carries out any window size or place that was remembered but not yet written.
    write_changes();
}

} // namespace pc
