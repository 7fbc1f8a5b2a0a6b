// Sets cut between disks wherever the format allows, written by the disk writer and installed
// by QUILMOR on the headless machine: what lands on drive C is the source tree byte for byte.
#include "disk_drive.h"
#include "disk_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace quilmor::testing;

namespace {

class DiskSets : public DiskDriveTest {
  protected:
    fs::path source() const { return root / "source"; }
    fs::path installed() const { return drive_c / "VELMARO"; } // the disk writer's default

    // The set installs with success, and what it installs is the source tree as it is.
    void expect_installs_whole(const std::vector<fs::path>& set, const std::string& how) {
        fs::remove_all(installed());
        EXPECT_EQ(install(set), 0) << how;
        EXPECT_EQ(differences(tree(installed()), tree(source())), "") << how;
    }

    // The names of the files that are missing, extra or different in `got`.
    static std::string differences(const std::map<std::string, Bytes>& got,
                                   const std::map<std::string, Bytes>& wanted) {
        std::string names;
        for (const auto& [name, content] : wanted) {
            const auto it = got.find(name);
            if (it == got.end() || it->second != content)
                names += name + " ";
        }
        for (const auto& [name, content] : got) {
            if (!wanted.count(name))
                names += name + " ";
        }
        return names;
    }
};

TEST_F(DiskSets, ATwoDiskSetCutAfterAnyItemInstallsTheTreeWhole) {
    // Files of one, three and no chunks, in sorted order as the writer stores them, so that
    // the middle and the last chunk length each follow chunks of their own file.
    write_file(source() / "DATA" / "PORTS.RAW", pattern(4096, 1));
    write_file(source() / "DATA" / "SUB" / "EMPTY.DAT", {});
    write_file(source() / "PROGRAM.EXE", pattern(9000, 2));
    write_file(source() / "ZLAST.DAT", pattern(10000, 3));

    std::map<std::string, std::vector<size_t>> by_kind;
    const auto items = this->items(source());
    for (size_t i = 0; i < items.size(); ++i)
        by_kind[items[i].kind].push_back(i);
    ASSERT_EQ(by_kind.size(), 9u); // every kind of item
    for (const auto& [kind, numbers] : by_kind) {
        const std::set<size_t> cuts = {numbers.front(), numbers[numbers.size() / 2],
                                       numbers.back()};
        for (size_t cut : cuts) {
            const std::string options = "--cut-after " + std::to_string(cut);
            const std::vector<fs::path> set = make_disks(source(), options);
            EXPECT_EQ(set.size(), 2u) << options;
            expect_installs_whole(set, "after " + kind + " item " + std::to_string(cut));
        }
    }
}

// A random tree: a few files in up to two levels of directories, of sizes around the chunk
// size and beyond it as often as small ones.
void write_random_tree(const fs::path& dir, std::mt19937& random) {
    const char* const directories[] = {"", "DATA", "DATA/SUB", "MUSIC", "A/B"};
    const size_t sizes[] = {0, 1, 2, 4095, 4096, 4097, 8192, 12289};
    const int files = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < files; ++i) {
        size_t size = sizes[random() % std::size(sizes)];
        if (random() % 2)
            size = random() % (random() % 8 == 0 ? 70000 : 9000);
        const fs::path name = fs::path(directories[random() % std::size(directories)]) /
                              ("F" + std::to_string(i) + ".DAT");
        write_file(dir / name, pattern(size, static_cast<uint8_t>(random())));
    }
}

TEST_F(DiskSets, RandomTreesOnRandomlyCutSetsInstallByteForByte) {
    std::mt19937 random(1487);
    for (int round = 0; round < 300; ++round) {
        fs::remove_all(source());
        write_random_tree(source(), random);
        disk_writer::SetOptions options;
        options.source = source();
        options.output = disk_set();
        const std::vector<disk_writer::SetItem> items = disk_writer::lay_out_set(options);
        // Disks filled to random payload sizes (at most about 30 disks), or cut after random
        // items, which reach the places between items that filled disks seldom do.
        std::string how;
        if (random() % 2) {
            uint64_t stream = 0;
            for (const auto& item : items)
                stream += item.length;
            const uint64_t least = std::max<uint64_t>(64, stream / 30);
            for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
                options.payload_sizes.push_back(least + random() % (stream + 100 - least));
            how = "payload sizes";
            for (uint64_t size : options.payload_sizes)
                how += " " + std::to_string(size);
        } else {
            how = "cut after items";
            for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
                options.cuts.insert(random() % items.size());
            for (uint64_t cut : options.cuts)
                how += " " + std::to_string(cut);
        }
        disk_writer::write_set(options);
        expect_installs_whole(disks(), "round " + std::to_string(round) + ", " + how);
        if (HasFailure())
            break;
    }
}

} // namespace
