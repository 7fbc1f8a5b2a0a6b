// QUILMOR as a whole on the headless machine: disks made by the disk writer are swapped in
// the current directory when the program asks, keys are scripted, and the screens, the exit
// code and the installed tree are read back.
#include "disk_drive.h"
#include "headless.h"
#include "keys.h"
#include "pc.h"
#include "quilmor.h"
#include "records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace quilmor;
using namespace quilmor::testing;

namespace {

constexpr uint8_t FULL_BLOCK = 0xDB;

int filled_cells(const uint8_t* text, int row) {
    int filled = 0;
    for (int column = 19; column <= 58; ++column)
        filled += text[(row * 80 + column) * 2] == FULL_BLOCK;
    return filled;
}

// The installer's own screens, plus a note of both bars at the moments the screen alone cannot
// show between two key presses.
class WatchedView final : public ScreenView {
  public:
    struct Bars {
        Shown when;
        int file, total;
    };
    std::vector<Bars> bars;

    void show(Shown what, const Installation& state) override {
        ScreenView::show(what, state);
        if (what == Shown::WaitingForDisk || (what == Shown::DiskAccepted && state.copying) ||
            what == Shown::FileCompleted ||
            (what == Shown::ChunkWritten && state.written == state.file_size)) {
            const uint8_t* text = pc::host_pointer(pc::FarPtr{pc::TEXT_SEGMENT, 0}, 4000);
            bars.push_back({what, filled_cells(text, 16), filled_cells(text, 20)});
        }
    }
};

class Quilmor : public DiskDriveTest {
  protected:
    pc::Headless h;

    void SetUp() override {
        DiskDriveTest::SetUp();
        h.drive('C', drive_c.string());
    }

    std::string at(int row, int column, size_t length) const {
        return h.text_row(row).substr(column, length);
    }
};

TEST_F(Quilmor, InstallsAThreeDiskSetWithDiskSwapsAndShowsEveryScreen) {
    const fs::path source = root / "source";
    write_file(source / "PROGRAM.EXE", pattern(9000, 1)); // spans disks 1 and 2
    write_file(source / "DATA" / "PORTS.RAW", pattern(3000, 2));
    write_file(source / "DATA" / "SUB" / "EMPTY.DAT", {});
    write_file(source / "DATA" / "SUB" / "SEA.PAL", pattern(768, 3));
    write_file(source / "EMPTY.TXT", {});
    const std::vector<fs::path> disks = make_disks(source, "--disk-size 6144");
    ASSERT_EQ(disks.size(), 3u);
    for (const fs::path& disk : disks) {
        for (const auto& file : fs::directory_iterator(disk))
            EXPECT_LE(file.file_size(), 6144u - 512u);
    }

    insert(disks[0]);
    DosFileServices files;
    WatchedView view;
    h.start([&]() -> int { run_installer(files, view); });

    // The start-up frame and the first disk prompt, which knows no disk count yet.
    EXPECT_EQ(at(1, 23, 34), "QUILMOR - DOS INSTALLATION PROGRAM");
    EXPECT_EQ(h.text_attribute(1, 23), 0x1E);
    EXPECT_EQ(at(23, 25, 28), "ENTER Confirm     ESC Cancel");
    EXPECT_EQ(h.text_row(0), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(h.text_row(3), "\xCC" + std::string(78, '\xCD') + "\xB9");
    EXPECT_EQ(h.text_row(24), "\xC8" + std::string(78, '\xCD') + "\xBC");
    EXPECT_EQ(at(6, 26, 27), "INSTALLATION MEDIA REQUIRED");
    EXPECT_EQ(at(10, 20, 40), "Insert installation disk 1              ");
    EXPECT_EQ(at(12, 22, 30), "into the current floppy drive.");

    h.key(pc::KEY_ENTER).resume();
    EXPECT_EQ(at(5, 30, 18), "INSTALLATION SETUP");
    EXPECT_EQ(at(8, 8, 26), "Product:           VELMARO");
    EXPECT_EQ(at(11, 8, 29), "Default directory: C:\\VELMARO");
    EXPECT_EQ(h.text_attribute(11, 27), 0x1E);
    EXPECT_EQ(at(13, 8, 26), "Program file:      velmaro");
    EXPECT_EQ(at(18, 8, 56), "Press ENTER without typing to use the default directory.");
    EXPECT_EQ(h.cursor_row(), 20);
    EXPECT_EQ(h.cursor_column(), 8);

    h.keys("C:\\GAMES\\VELMARO\\").key(pc::KEY_ENTER).resume();
    EXPECT_EQ(at(11, 12, 31), "Destination:   C:\\GAMES\\VELMARO");
    EXPECT_EQ(at(17, 14, 51), "Press ENTER to begin installation or ESC to cancel.");

    // Copying runs until disk 1 is used up; the prompt now names the count.
    h.key(pc::KEY_ENTER).resume();
    EXPECT_EQ(at(10, 20, 33), "Insert installation disk 2  of 3 ");
    EXPECT_EQ(h.text_attribute(10, 48), 0x17);
    EXPECT_EQ(h.text_attribute(10, 51), 0x1E);

    h.key(pc::KEY_ENTER).resume(); // disk 1 is still in the drive
    EXPECT_EQ(at(20, 13, 54), "Wrong disk, damaged disk or missing installation data.");
    EXPECT_EQ(h.text_attribute(20, 13), 0x4F);

    insert(disks[1]);
    h.key(pc::KEY_ENTER).resume();
    EXPECT_EQ(at(10, 20, 33), "Insert installation disk 3  of 3 ");
    insert(disks[2]);
    h.key(pc::KEY_ENTER).resume();

    EXPECT_EQ(at(5, 28, 21), "INSTALLATION COMPLETE");
    EXPECT_EQ(at(8, 18, 39), "The program was installed successfully.");
    EXPECT_EQ(at(11, 12, 37), "Installed directory: C:\\GAMES\\VELMARO");
    EXPECT_EQ(at(14, 12, 28), "Main program:        velmaro");
    EXPECT_EQ(at(17, 12, 32), "Number of installed files:     5");
    EXPECT_EQ(at(21, 24, 31), "Press any key to return to DOS.");
    // The fields cleared while copying never reached the frame.
    for (int row = 1; row <= 23; ++row) {
        if (row == 3)
            continue;
        EXPECT_EQ(h.text_row(row)[0], '\xBA') << row;
        EXPECT_EQ(h.text_row(row)[79], '\xBA') << row;
        EXPECT_EQ(h.text_attribute(row, 79), 0x1F) << row;
    }

    // A third of the total bar per disk: 13 cells when disk 2 is asked for and right after it
    // is in, 26 for disk 3. The file bar is full after each file's last chunk.
    std::vector<int> totals;
    for (const auto& b : view.bars) {
        if (b.when == Shown::WaitingForDisk || b.when == Shown::DiskAccepted)
            totals.push_back(b.total);
        else
            EXPECT_EQ(b.file, 40);
    }
    EXPECT_EQ(totals, (std::vector<int>{13, 13, 26, 26}));

    h.key(pc::bios_key_for_char('x'));
    EXPECT_FALSE(h.resume());
    EXPECT_EQ(h.exit_code(), 0);
    EXPECT_EQ(h.text_screen(), std::string(24, '\n')); // text mode set again
    EXPECT_EQ(tree(drive_c / "GAMES" / "VELMARO"), tree(source));
}

struct Destination {
    const char* typed;
    const char* installed_below; // relative to the test's root
};

TEST_F(Quilmor, DestinationsLandWhereTyped) {
    SetBuilder set;
    set.header("VELMARO", "C:\\VELMARO", "velmaro").file("A\\X.DAT", pattern(5)).end();
    const auto disk = set.disks()[0];
    const std::string linux_dest = (root / "linux" / "games").string() + "/";
    const Destination cases[] = {
        {"", "c/VELMARO"},                   // Enter alone: the default directory
        {"C:\\ONE\\TWO/", "c/ONE/TWO"},      // parents made, trailing slash trimmed
        {"D:\\", "d"},                       // a drive root is kept and never made
        {linux_dest.c_str(), "linux/games"}, // a host path
    };
    for (const Destination& c : cases) {
        pc::Headless run;
        run.drive('C', drive_c.string()).drive('D', (root / "d").string());
        insert(disk);
        run.key(pc::KEY_ENTER)
            .keys(c.typed)
            .key(pc::KEY_ENTER)
            .key(pc::KEY_ENTER)
            .key(pc::KEY_ENTER);
        EXPECT_EQ(run.run(quilmor_main), 0) << c.typed;
        EXPECT_EQ(read_file(root / c.installed_below / "A" / "X.DAT"), pattern(5)) << c.typed;
    }
}

TEST_F(Quilmor, CancellingEndsWithCodeZeroAndWritesNothing) {
    SetBuilder set;
    set.header().file("X.DAT", pattern(5)).end();
    insert(set.disks()[0]);
    const std::vector<std::vector<uint16_t>> scripts = {
        {pc::KEY_ESC},                                            // at the disk prompt
        {pc::KEY_ENTER, pc::KEY_ESC},                             // in the line entry
        {pc::KEY_ENTER, pc::KEY_ENTER, pc::KEY_ESC},              // on the confirmation
        {pc::bios_key_for_char('a'), pc::KEY_ENTER, pc::KEY_ESC}, // keys other than ESC do nothing
    };
    for (const auto& keys : scripts) {
        pc::Headless run;
        run.drive('C', drive_c.string());
        for (uint16_t key : keys)
            run.key(key);
        EXPECT_EQ(run.run(quilmor_main), 0);
        EXPECT_TRUE(fs::is_empty(drive_c));
    }

    // A wrong disk, then ESC.
    for (const auto& entry : fs::directory_iterator(floppy))
        fs::remove(entry.path());
    h.key(pc::KEY_ENTER);
    h.start(quilmor_main);
    EXPECT_EQ(at(20, 13, 54), "Wrong disk, damaged disk or missing installation data.");
    h.key(pc::KEY_ESC);
    EXPECT_FALSE(h.resume());
    EXPECT_EQ(h.exit_code(), 0);
}

TEST_F(Quilmor, DamagedArchiveShowsItsScreenAndWritesNothingForATraversalName) {
    SetBuilder traversal;
    traversal.header().file("OK.DAT", pattern(10)).file("GAME\\..\\..\\X.DAT", pattern(10)).end();
    SetBuilder empty; // a 16-byte archive on the only disk: damage before the setup screen
    for (const SetBuilder* set : {&traversal, &empty}) {
        pc::Headless run;
        run.drive('C', drive_c.string());
        insert(set->disks()[0]);
        run.key(pc::KEY_ENTER);
        if (set == &traversal)
            run.keys("C:\\DEST\\SUB").key(pc::KEY_ENTER).key(pc::KEY_ENTER);
        run.start(quilmor_main);
        EXPECT_EQ(run.text_row(7).substr(26, 25), "DAMAGED INSTALLATION DATA");
        EXPECT_EQ(run.text_attribute(7, 26), 0x4F);
        EXPECT_EQ(run.text_row(11).substr(15, 50),
                  "The installation archive has an invalid structure.");
        EXPECT_EQ(run.text_row(14).substr(12, 54),
                  "The media may be damaged or belong to another version.");
        EXPECT_EQ(run.text_row(19).substr(26, 31), "Press any key to return to DOS.");
        run.key(pc::KEY_SPACE);
        EXPECT_FALSE(run.resume());
        EXPECT_EQ(run.exit_code(), 1);
    }
    EXPECT_EQ(read_file(drive_c / "DEST" / "SUB" / "OK.DAT"), pattern(10));
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_NE(entry.path().filename(), "X.DAT") << entry.path();
}

TEST_F(Quilmor, DosErrorsShowTheirCode) {
    SetBuilder set;
    set.header().file("X.DAT", pattern(5000)).end();
    // A full disk: the file lands on a device that takes nothing, a short write.
    fs::create_directories(drive_c / "FULL");
    fs::create_symlink("/dev/full", drive_c / "FULL" / "X.DAT");
    // An unwritable destination: a file stands where a directory must go.
    write_file(drive_c / "PLAIN", {1});
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\FULL", "001Dh"},
        {"C:\\PLAIN\\SUB", "0003h"},
        {"\\/", "0003h"}, // only slashes: an empty name, which no directory has
    };
    for (const auto& [destination, code] : cases) {
        pc::Headless run;
        run.drive('C', drive_c.string());
        insert(set.disks()[0]);
        run.key(pc::KEY_ENTER).keys(destination).key(pc::KEY_ENTER).key(pc::KEY_ENTER);
        run.start(quilmor_main);
        EXPECT_EQ(run.text_row(7).substr(31, 14), "DOS FILE ERROR");
        EXPECT_EQ(run.text_row(11).substr(18, 50),
                  "The installation operation could not be completed.");
        EXPECT_EQ(run.text_row(14).substr(27, 22), std::string("DOS error code:  ") + code)
            << destination;
        EXPECT_EQ(run.text_attribute(14, 44), 0x1E);
        run.key(pc::KEY_ENTER);
        EXPECT_FALSE(run.resume());
        EXPECT_EQ(run.exit_code(), 1);
    }
    EXPECT_FALSE(fs::exists(floppy / "X.DAT")); // never the disk's own directory
}

// The text screen as it stood at given moments of the copying.
class SnapshotView final : public ScreenView {
  public:
    struct Screen {
        std::vector<uint8_t> cells;
        std::string at(int row, int column, size_t length) const {
            std::string text;
            for (size_t i = 0; i < length; ++i)
                text += static_cast<char>(cells[(row * 80 + column + i) * 2]);
            return text;
        }
        uint8_t attribute(int row, int column) const { return cells[(row * 80 + column) * 2 + 1]; }
    };
    std::map<Shown, Screen> first;

    void show(Shown what, const Installation& state) override {
        ScreenView::show(what, state);
        if (!first.count(what) && (state.copying || what == Shown::ArchiveEnded)) {
            const uint8_t* text = pc::host_pointer(pc::FarPtr{pc::TEXT_SEGMENT, 0}, 4000);
            first[what].cells.assign(text, text + 4000);
        }
    }
};

TEST_F(Quilmor, CopyingScreenShowsFieldsBarsAndStatus) {
    SetBuilder set;
    set.header().file("DATA\\FIRST.DAT", pattern(5000)).file("/LAST.DAT", pattern(10, 2));
    const size_t cut = set.size();
    set.end();
    const auto disks = set.disks({cut});
    insert(disks[0]);
    DosFileServices files;
    SnapshotView view;
    h.key(pc::KEY_ENTER).keys("C:\\GAMES").key(pc::KEY_ENTER).key(pc::KEY_ENTER);
    h.start([&]() -> int { run_installer(files, view); });
    insert(disks[1]);
    h.key(pc::KEY_ENTER).resume();
    ASSERT_EQ(at(5, 28, 21), "INSTALLATION COMPLETE");

    auto bar = [](const SnapshotView::Screen& screen, int row) { return screen.at(row, 18, 42); };
    const std::string empty_bar = "[" + std::string(40, '\xB0') + "]";
    const std::string full_bar = "[" + std::string(40, '\xDB') + "]";

    // The first file just created: labels, the disk and file fields, an empty file bar.
    const auto& created = view.first.at(Shown::CreatingFile);
    EXPECT_EQ(created.at(5, 31, 16), "INSTALLING FILES");
    EXPECT_EQ(created.attribute(5, 31), 0x1E);
    EXPECT_EQ(created.at(7, 7, 22), "Destination:  C:\\GAMES");
    EXPECT_EQ(created.attribute(7, 7), 0x17);
    EXPECT_EQ(created.attribute(7, 21), 0x1E);
    EXPECT_EQ(created.at(10, 7, 26), "Installation disk: 1  of 2");
    EXPECT_EQ(created.attribute(10, 26), 0x1E);
    EXPECT_EQ(created.attribute(10, 29), 0x17);
    EXPECT_EQ(created.attribute(10, 32), 0x1E);
    EXPECT_EQ(created.at(11, 7, 12), "File number:");
    EXPECT_EQ(created.at(13, 7, 13), "Current file:");
    EXPECT_EQ(created.at(15, 18, 21), "Current file progress");
    EXPECT_EQ(bar(created, 16), empty_bar);
    EXPECT_EQ(created.at(19, 18, 27), "Total installation progress");
    EXPECT_EQ(created.at(22, 7, 37), "Status:  Creating destination file...");
    EXPECT_EQ(created.attribute(22, 16), 0x1F);

    const auto& started = view.first.at(Shown::FileCreated);
    EXPECT_EQ(started.at(11, 26, 2), "1 ");
    EXPECT_EQ(started.attribute(11, 26), 0x1E);
    EXPECT_EQ(started.at(13, 21, 15), "DATA\\FIRST.DAT ");
    EXPECT_EQ(started.attribute(13, 21), 0x1F);
    EXPECT_EQ(started.at(22, 16, 30), "Writing installation data...  ");
    EXPECT_EQ(started.attribute(16, 18), 0x1F);
    EXPECT_EQ(started.attribute(16, 19), 0x1E);
    EXPECT_EQ(started.attribute(16, 59), 0x1F);

    // Disk 1 used up: half the total bar, the status asks for the next disk.
    const auto& waiting = view.first.at(Shown::WaitingForDisk);
    EXPECT_EQ(waiting.at(22, 16, 38), "Waiting for next installation disk... ");
    EXPECT_EQ(bar(waiting, 20), "[" + std::string(20, '\xDB') + std::string(20, '\xB0') + "]");

    // The end: both bars full, the stored name (not made relative) and the count.
    const auto& ended = view.first.at(Shown::ArchiveEnded);
    EXPECT_EQ(ended.at(10, 26, 7), "2  of 2");
    EXPECT_EQ(ended.at(11, 26, 2), "2 ");
    EXPECT_EQ(ended.at(13, 21, 15), "/LAST.DAT      ");
    EXPECT_EQ(bar(ended, 16), full_bar);
    EXPECT_EQ(bar(ended, 20), full_bar);
    EXPECT_EQ(ended.at(22, 16, 30), "Installation completed.       ");
}

// A whole row of a content screen: the frame at both ends, the texts at their columns, blanks.
std::string framed_row(std::initializer_list<std::pair<size_t, std::string>> texts) {
    std::string row = "\xBA" + std::string(78, ' ') + "\xBA";
    for (const auto& [column, text] : texts)
        row.replace(column, text.size(), text);
    return row;
}

TEST_F(Quilmor, ALongDestinationRingsForEveryKeyPastTheLineAndIsShownShortenedInTheMiddle) {
    SetBuilder set;
    set.header().file("X.DAT", pattern(5)).end();
    insert(set.disks()[0]);
    std::string typed = "C:\\";
    for (int n = 1; typed.size() < 200; ++n)
        typed += "DIR" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "\\";
    typed.resize(200);
    const std::string taken =
        "C:\\DIR01\\DIR02\\DIR03\\DIR04\\DIR05\\DIR06\\DIR07\\DIR08\\DIR09\\DIR10";
    ASSERT_EQ(taken, typed.substr(0, 62)); // the line input holds 62 characters
    DosFileServices files;
    SnapshotView view;
    h.key(pc::KEY_ENTER).keys(typed).key(pc::KEY_TAB).key(pc::KEY_ENTER);
    h.start([&]() -> int { run_installer(files, view); });
    EXPECT_EQ(h.bells(), 200 - 62 + 1) << "every character past the line, and the Tab";

    // Each screen shows both ends of the path and ends a blank short of the frame.
    EXPECT_EQ(h.text_row(11),
              framed_row({{12, "Destination:"},
                          {27, "C:\\DIR01\\DIR02\\DIR03\\DIR...\\DIR07\\DIR08\\DIR09\\DIR10"}}));
    h.key(pc::KEY_ENTER).resume();
    EXPECT_EQ(view.first.at(Shown::CreatingFile).at(7, 7, 72),
              "Destination:  C:\\DIR01\\DIR02\\DIR03\\DIR04\\...R06\\DIR07\\DIR08\\DIR09\\DIR10 ");

    ASSERT_EQ(at(5, 28, 21), "INSTALLATION COMPLETE");
    EXPECT_EQ(h.text_row(11),
              framed_row({{12, "Installed directory:"},
                          {33, "C:\\DIR01\\DIR02\\DIR03\\...R07\\DIR08\\DIR09\\DIR10"}}));
    // The Linux directory the DOS path landed in, on a line of its own.
    std::string host = (drive_c / "DIR01").string();
    for (int n = 2; n <= 10; ++n)
        host += "/DIR" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    ASSERT_GT(host.size(), 45u);
    EXPECT_EQ(h.text_row(12),
              framed_row({{12, "Linux directory:"},
                          {33, host.substr(0, 21) + "..." + host.substr(host.size() - 21)}}));
    EXPECT_EQ(h.text_attribute(12, 33), 0x1E);
    EXPECT_EQ(h.text_row(13), framed_row({}));
    EXPECT_EQ(read_file(fs::path(host) / "X.DAT"), pattern(5));
}

} // namespace
