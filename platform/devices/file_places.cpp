/*
 * Decides where the read-only data and the user's files live and writes both into the DOS options.
 * A directory asked for is kept; otherwise the data is sought beside the program, then in two
 * directories next to the program's own. The user's files join data found beside the program, and
 * otherwise go under the XDG data home.
 */
#include "file_places.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pc {
namespace {

bool holds(const fs::path& dir, const char* file) {
    // The error code keeps a missing or unreadable directory from throwing; it counts as not
    // holding the file.
    std::error_code ignored;
    return fs::is_regular_file(dir / file, ignored);
}

// $HOME, else the password file's entry of the user; empty when neither names one.
std::string home_directory() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// XDG's rule: a relative $XDG_DATA_HOME is to be ignored. Without a home the directory the
// program was started in stands for it, and `homeless` says so.
std::string user_data_home(bool& homeless) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return xdg;
    std::string home = home_directory();
    homeless = home.empty();
    if (homeless) {
        std::error_code ignored;
        home = fs::current_path(ignored).string();
    }
    return home + "/.local/share";
}

} // namespace

void place_files(const FilePlaces& asked, const std::string& program_dir, const char* data_file,
                 DosOptions& dos) {
    dos.data_dir = asked.data_dir;
    dos.user_dir = asked.user_dir;
    const fs::path program(program_dir);
    // False whenever a data directory was asked for, so the user's files then go to the data home
    // even if the program's directory holds the data file too.
    const bool beside_program = dos.data_dir.empty() && holds(program, data_file);
    if (beside_program) {
        dos.data_dir = program_dir;
    } else if (dos.data_dir.empty()) {
        // For a program in /opt/x/bin these are /opt/x/data and /opt/x/share/velmaro. When neither
        // holds the file, data_dir stays empty.
        for (const fs::path& dir :
             {program.parent_path() / "data", program.parent_path() / "share" / "velmaro"}) {
            if (holds(dir, data_file)) {
                dos.data_dir = dir.string();
                break;
            }
        }
    }
    if (dos.user_dir.empty() && beside_program) {
        dos.user_dir = program_dir;
    } else if (dos.user_dir.empty()) {
        bool homeless = false;
        dos.user_dir = user_data_home(homeless) + "/velmaro";
        if (homeless)
            std::fprintf(stderr,
                         "%s: no home directory (HOME is not set and the password file has no "
                         "entry for this user): your files are kept in %s\n",
                         program_invocation_short_name, dos.user_dir.c_str());
    }
}

std::string program_directory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

} // namespace pc
