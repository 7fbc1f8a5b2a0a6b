// Sets cut between disks wherever the format allows, written by the disk writer and installed
// by QUILMOR on the headless machine: what lands on drive C is the source tree byte for byte.
#include "disk_drive.h"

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

    // The set the disk writer makes of the source tree with `options` (of `disk_count` disks
    // unless 0) installs with success, and what it installs is the tree as it is.
    void expect_installs_whole(const std::string& options, size_t disk_count = 0) {
        fs::remove_all(installed());
        const std::vector<fs::path> disks = make_disks(source(), options);
        if (disk_count != 0) {
            EXPECT_EQ(disks.size(), disk_count) << options;
        }
        EXPECT_EQ(install(disks), 0) << options;
        EXPECT_EQ(differences(tree(installed()), tree(source())), "") << options;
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
            SCOPED_TRACE("after " + kind + " item " + std::to_string(cut));
            expect_installs_whole("--cut-after " + std::to_string(cut), 2);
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
        const auto items = this->items(source());
        size_t stream = 0;
        for (const auto& item : items)
            stream += item.length;
        // Disks filled to random payload sizes (at most about 30 disks), or cut after random
        // items, which reach the places between items that filled disks seldom do.
        std::string options;
        if (random() % 2) {
            const size_t least = std::max<size_t>(64, stream / 30);
            options = "--payload-sizes ";
            for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
                options +=
                    std::to_string(least + random() % (stream + 100 - least)) + (n > 1 ? "," : "");
        } else {
            options = "--cut-after ";
            for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
                options += std::to_string(random() % items.size()) + (n > 1 ? "," : "");
        }
        SCOPED_TRACE("round " + std::to_string(round));
        expect_installs_whole(options);
        if (HasFailure())
            break;
    }
}

} // namespace
