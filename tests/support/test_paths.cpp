// Gives every test program the directories of the build it belongs to, unless the caller's
// environment names others.
#include <cstdlib>

namespace {

const bool paths_set = [] {
    setenv("VELMARO_DATA_DIR", VELMARO_TEST_DATA_DIR, 0);
    setenv("VELMARO_BIN_DIR", VELMARO_TEST_BIN_DIR, 0);
    return true;
}();

} // namespace
