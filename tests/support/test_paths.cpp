// Gives every test program the directories of the build it belongs to, unless the caller's
// environment names others, and keeps the programs it starts out of the tester's own
// ~/.local/share: their default user directory is one under the build tree. Without a session
// bus, SDL's video start-up would have D-Bus launch one and can wait on it for ever.
#include <cstdlib>

namespace {

const bool paths_set = [] {
    setenv("VELMARO_DATA_DIR", VELMARO_TEST_DATA_DIR, 0);
    setenv("VELMARO_BIN_DIR", VELMARO_TEST_BIN_DIR, 0);
    setenv("XDG_DATA_HOME", VELMARO_TEST_BIN_DIR "/../test-home", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    return true;
}();

} // namespace
