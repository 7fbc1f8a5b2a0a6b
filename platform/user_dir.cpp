#include "platform/user_dir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace pc {
namespace {

// Relative paths in XDG variables are to be ignored, as the base directory rules say.
const char* absolute_setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

std::filesystem::path home_dir() {
    if (const char* home = absolute_setting("HOME"))
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

} // namespace

std::filesystem::path user_dir() {
    if (const char* own = std::getenv("VELMARO_USER_DIR"); own != nullptr && own[0] != '\0')
        return std::filesystem::absolute(own);
    if (const char* data_home = absolute_setting("XDG_DATA_HOME"))
        return std::filesystem::path(data_home) / "velmaro";
    return home_dir() / ".local" / "share" / "velmaro";
}

} // namespace pc
