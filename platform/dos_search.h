// The DOS directory search (find first, find next) over the host directories that DosFiles
// maps the DOS names to.
#pragma once

#include "platform/dos_files.h"
#include "platform/pc.h"

#include <array>
#include <vector>

namespace pc {

class DosSearches {
  public:
    explicit DosSearches(DosFiles& files) : files_(files) {}

    uint16_t first(const char* pattern, uint8_t attributes, DosFindData& found);
    uint16_t next(DosFindData& found);

  private:
    // The matches of one search, taken when it starts. DOS keeps a search's place in the
    // caller's find data; here that holds the slot, its serial number and the next match.
    struct Search {
        uint16_t serial = 0;
        std::vector<DosFindData> matches;
    };
    static constexpr size_t SEARCH_SLOTS = 8; // the oldest search is forgotten first

    DosFiles& files_;
    std::array<Search, SEARCH_SLOTS> searches_{};
    uint16_t last_serial_ = 0;
};

} // namespace pc
