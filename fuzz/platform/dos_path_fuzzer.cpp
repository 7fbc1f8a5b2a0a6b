// Arbitrary DOS names: a name on a drive always maps below that drive's root directory, with no
// ".." left in it, whatever the program typed.
#include "platform/dos_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pc::DosFiles files({{'C', "/nonexistent/velmaro-fuzz/c"}}, "", "",
                              [](std::string_view) {});
    std::string name(reinterpret_cast<const char*>(data), size);
    name = name.c_str(); // DOS names end at the first NUL
    const auto path = files.host_path(name.c_str());
    if (name.size() >= 2 && name[1] == ':' && (name[0] == 'C' || name[0] == 'c')) {
        const std::string root = "/nonexistent/velmaro-fuzz/c";
        if (!path || path->compare(0, root.size(), root) != 0 ||
            (path->size() > root.size() && (*path)[root.size()] != '/') ||
            (*path + "/").find("/../") != std::string::npos)
            std::abort();
    }
    return 0;
}
