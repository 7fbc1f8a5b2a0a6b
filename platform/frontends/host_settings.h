// What the host remembers for the game from run to run, apart from the DOS files the programs
// see (VELMARO.CFG stays the set-up program's): the window's size, place and full screen, the
// music's and the effects' volume and the FM core, as plain "key=value" lines in a file of its
// own in the user's directory. Keys it does not know are kept as they stand; a damaged file is
// ignored (and replaced at the next change) after a line on standard error.
#pragma once

#include "run.h"

#include <string>
#include <string_view>
#include <vector>

namespace pc {

class HostSettingsFile {
  public:
    // Reads the file at path; an empty path remembers nothing and writes nothing.
    explicit HostSettingsFile(std::string path = {});

    // The options a run starts with: what was asked for, the rest as remembered.
    WindowOptions options_for_run(WindowOptions asked) const;

    // The window's size and place change often while it is dragged: they are written with the
    // next setting or by write_changes.
    void remember_size(int width, int height);
    void remember_place(int x, int y);
    // Written at once.
    void remember_setting(HostSetting which, int value);
    // Writes the file when anything changed since it was last written. A file that cannot be
    // written is said on standard error, and the game goes on.
    void write_changes();

  private:
    struct Line {
        std::string key; // empty for a blank line or a comment, kept as it stands
        std::string text;
    };
    const std::string* value_of(std::string_view key) const;
    int number_or(std::string_view key, int fallback) const;
    void set(std::string_view key, const std::string& value);

    std::string path_;
    std::vector<Line> lines_;
    bool changed_ = false;
};

} // namespace pc
