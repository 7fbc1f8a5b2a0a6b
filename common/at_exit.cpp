/*
 * Collects release functions in one process-wide list and, at the end, takes the list whole, sorts
 * it by rank and calls the entries that apply.
 */
#include "at_exit.h"

#include <algorithm>
#include <vector>

namespace {

struct Registered {
    Release release;
    int rank;
    bool on_error;
};

std::vector<Registered>& registered() {
    static std::vector<Registered> releases;
    return releases;
}

} // namespace

void at_exit(Release release, int rank, bool on_error) {
    std::vector<Registered>& releases = registered();
    if (std::any_of(releases.begin(), releases.end(),
                    [release](const Registered& r) { return r.release == release; })) {
        return;
    }
    releases.push_back({release, rank, on_error});
}

void run_at_exit(bool after_error) {
    std::vector<Registered> releases;
    // Emptied before the first call, so a release that calls run_at_exit itself finds nothing to
    // run a second time.
    releases.swap(registered());
    // Stable, so equal ranks run in the order they were registered.
    std::stable_sort(releases.begin(), releases.end(),
                     [](const Registered& a, const Registered& b) { return a.rank < b.rank; });
    for (const Registered& r : releases) {
        if (r.on_error || !after_error) {
            r.release();
        }
    }
}
