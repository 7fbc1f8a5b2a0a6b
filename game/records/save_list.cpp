#include "save_list.h"

#include <algorithm>
#include <cstring>

#include "files.h"

SavedCaptain read_saved_captain(const char* file_name, uint32_t written) {
    SavedCaptain save{};
    std::strncpy(save.file_name, file_name, sizeof save.file_name - 1);
    save.written = written;
    save.state = read_save_summary(save.file_name, save.summary);
    return save;
}

std::vector<SavedCaptain> list_saved_captains() {
    std::vector<SavedCaptain> saves;
    list_files("*.SAV", [&](const char* name, uint32_t written) {
        saves.push_back(read_saved_captain(name, written));
    });
    // The search gives name order, which stable sorting keeps among saves of the same time.
    std::stable_sort(saves.begin(), saves.end(), [](const SavedCaptain& a, const SavedCaptain& b) {
        return a.written > b.written;
    });
    return saves;
}
