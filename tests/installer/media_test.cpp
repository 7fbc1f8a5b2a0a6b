// The disk check, reading across disks and the record loop, on disks in memory.
#include "memory_disks.h"
#include "records.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quilmor;
using namespace quilmor::testing;

namespace {

// One installation with its in-memory drive, scripted user and state, left open to inspection
// after the run. files comes before view because members are built in that order and view's
// constructor is handed files.
struct Session {
    MemoryFiles files;
    ScriptedView view;
    Installation state;
    explicit Session(std::vector<Disk> disks) : view(files, std::move(disks)) {}

    // The installer's flow without its screens: disk 1, header, destination, records.
    Step install(const char* destination = "C:\\GAMES") {
        Step step = ask_for_disk(state, files, view);
        if (step == Step::Ok)
            step = read_header(state, files, view);
        if (step != Step::Ok)
            return step;
        // The copy is unchecked, so a test's destination must fit the field with its terminator.
        std::strcpy(state.destination, destination);
        step = make_directories(state, files, state.destination, true);
        if (step != Step::Ok)
            return step;
        state.copying = true;
        step = run_record_loop(state, files, view);
        // Runs whatever the record loop returned, so tests can expect no open files after damage
        // or a cancelled prompt as well as after success.
        close_all(state, files);
        return step;
    }
};

// For tests that need only the result. The cuts are offsets into the stream where one disk ends
// and the next begins; two cuts make three disks, and none makes a single disk.
Step install(const SetBuilder& set, std::vector<size_t> cuts = {}) {
    Session run(set.disks(cuts));
    return run.install();
}

TEST(InstallerMedia, OneDiskSetInstallsEveryFileAndNeverAsksAgain) {
    const Bytes big = pattern(10000), small = pattern(5, 7);
    SetBuilder set;
    set.header("VELMARO", "C:\\VELMARO", "velmaro")
        .file("VELMARO.EXE", big)
        .file("DATA\\SUB\\A.RAW", small)
        .file("EMPTY.TXT", {})
        .end();
    Session run(set.disks());
    ASSERT_EQ(run.install(), Step::Complete);
    EXPECT_STREQ(run.state.product, "VELMARO");
    EXPECT_STREQ(run.state.default_dir, "C:\\VELMARO");
    EXPECT_STREQ(run.state.program_file, "velmaro");
    EXPECT_EQ(run.view.prompts, std::vector<uint8_t>{1});
    EXPECT_EQ(run.files.installed["C:\\GAMES\\VELMARO.EXE"], big);
    EXPECT_EQ(run.files.installed["C:\\GAMES\\DATA\\SUB\\A.RAW"], small);
    // Looks the name up before indexing, because operator[] would add an empty entry and the next
    // check would pass even if the file had not been created.
    ASSERT_TRUE(run.files.installed.count("C:\\GAMES\\EMPTY.TXT"));
    EXPECT_TRUE(run.files.installed["C:\\GAMES\\EMPTY.TXT"].empty());
    // The empty file counts as started and completed like the others.
    EXPECT_EQ(run.state.files_started, 3);
    EXPECT_EQ(run.state.files_completed, 3);
    EXPECT_EQ(run.files.open_count(), 0);
    EXPECT_EQ(run.view.shown.back(), Shown::ArchiveEnded);
}

// The 9000 bytes are stored as chunks of 4096, 4096 and 808, one to a disk. Disk 2 also ends with
// the tag of the third chunk, whose length opens disk 3: tag and length are separate items, so a
// disk may end between them.
TEST(InstallerMedia, StreamSpansDisksAtItemBoundariesWithEqualSharesOfTheTotalBar) {
    const Bytes content = pattern(9000);
    const Bytes first(content.begin(), content.begin() + 4096);
    const Bytes second(content.begin() + 4096, content.begin() + 8192);
    const Bytes rest(content.begin() + 8192, content.end());
    SetBuilder set;
    set.header().begin("A.DAT", 9000).chunk(first);
    const size_t end_of_disk_1 = set.size();
    set.chunk(second).tag(TAG_FILE_DATA);
    const size_t end_of_disk_2 = set.size(); // a lone tag byte ends disk 2
    // The chunk length goes low byte first: 808 is 0x0328, written as 0x28, 0x03.
    set.raw({static_cast<uint8_t>(rest.size()), static_cast<uint8_t>(rest.size() >> 8)})
        .raw(rest)
        .tag(TAG_FILE_END)
        .end();
    Session run(set.disks({end_of_disk_1, end_of_disk_2}));
    ASSERT_EQ(run.install(), Step::Complete);
    EXPECT_EQ(run.files.installed["C:\\GAMES\\A.DAT"], content);
    EXPECT_EQ(run.view.prompts, (std::vector<uint8_t>{1, 2, 3}));
    // Each disk fills a third of the bar whatever its size: disk 1 read whole is 13 cells,
    // still 13 once disk 2 is in and nothing of it read.
    EXPECT_EQ(run.view.total_at_prompt, (std::vector<uint8_t>{0, 13, 26}));
    EXPECT_EQ(run.view.total_accepted, (std::vector<uint8_t>{0, 13, 26}));
}

TEST(InstallerMedia, RefusedDisksShowTheWrongDiskLineUntilTheRightOneComes) {
    SetBuilder set;
    set.header().file("A.DAT", pattern(100)).end();
    // Leaves just the last byte of the stream for disk 2, so the installer has to ask for that
    // disk to finish.
    const std::vector<Disk> disks = set.disks({set.size() - 1});
    Disk other_set = disks[1], other_count = disks[1], disk_three = disks[1];
    other_set.disk_id = disk_id(2, 2, "ANOTHERSETANOTHERSETANOT");
    other_count.disk_id = disk_id(2, 3);
    disk_three.disk_id = disk_id(3, 2);
    // Here DISK.ID is right and only the archive's own set id differs, so checking DISK.ID alone
    // would let the disk through.
    Disk wrong_archive_set = disks[1];
    wrong_archive_set.archive[8] ^= 1;
    const std::vector<Disk> wrong = {other_set, other_count, disk_three, wrong_archive_set};

    Session run(disks);
    run.view.answer = [&](uint8_t disk, int attempt) {
        // Attempts count from 0: attempts 0 to 3 insert the four wrong disks and attempt 4 the
        // right one, which gives the four refusals expected below.
        if (disk == 2 && attempt < static_cast<int>(wrong.size()))
            run.files.insert(wrong[attempt]);
        else if (disk == 2)
            run.files.insert(disks[1]);
        return true;
    };
    ASSERT_EQ(run.install(), Step::Complete);
    EXPECT_EQ(std::count(run.view.shown.begin(), run.view.shown.end(), Shown::WrongDisk), 4);
    EXPECT_EQ(run.files.open_count(), 0);
}

TEST(InstallerMedia, WrongDiskThenEscCancels) {
    SetBuilder set;
    set.header().end();
    Session run(set.disks());
    run.files.drive.clear();
    // The first answer is Enter with an empty drive, which brings the wrong-disk line once; the
    // second is ESC, which ends the installation.
    run.view.answer = [&](uint8_t, int attempt) {
        run.files.drive.clear(); // nothing in the drive
        return attempt == 0;
    };
    EXPECT_EQ(run.install(), Step::Cancelled);
    EXPECT_EQ(std::count(run.view.shown.begin(), run.view.shown.end(), Shown::WrongDisk), 1);
    EXPECT_EQ(run.files.open_count(), 0);
}

// Changes one thing at a time on a good disk 1 of 1. The cases fix the header layout: magic in
// bytes 0 to 3, version in 4, disk number in 5, disk count in 6, and byte 7 ignored. DISK.ID needs
// at least 32 bytes and may be longer; the archive needs its 16 header bytes, and nothing has to
// follow them.
TEST(InstallerMedia, DiskCheckTable) {
    SetBuilder set;
    set.header().end();
    const Disk good = set.disks()[0];
    struct Case {
        const char* what;
        std::function<void(Disk&)> change;
        bool accepted;
    };
    const Case cases[] = {
        {"as written", [](Disk&) {}, true},
        {"reserved byte of DISK.ID", [](Disk& d) { d.disk_id[7] = 0x5A; }, true},
        {"reserved byte of the archive", [](Disk& d) { d.archive[7] = 0x5A; }, true},
        {"longer DISK.ID", [](Disk& d) { d.disk_id.resize(100, 'x'); }, true},
        {"DISK.ID of 31 bytes", [](Disk& d) { d.disk_id.resize(31); }, false},
        {"DISK.ID magic", [](Disk& d) { d.disk_id[3] = '2'; }, false},
        {"DISK.ID version", [](Disk& d) { d.disk_id[4] = 2; }, false},
        {"DISK.ID disk number", [](Disk& d) { d.disk_id[5] = 2; }, false},
        {"disk count 0", [](Disk& d) { d.disk_id[6] = 0; }, false},
        {"archive magic", [](Disk& d) { d.archive[0] = 'X'; }, false},
        {"archive version", [](Disk& d) { d.archive[4] = 0; }, false},
        {"archive disk number", [](Disk& d) { d.archive[5] = 3; }, false},
        {"archive disk count", [](Disk& d) { d.archive[6] = 2; }, false},
        {"archive set_id", [](Disk& d) { d.archive[15] ^= 0x20; }, false},
        {"archive of 15 bytes", [](Disk& d) { d.archive.resize(15); }, false},
        {"archive of 16 bytes", [](Disk& d) { d.archive.resize(16); }, true},
    };
    for (const Case& c : cases) {
        // Works on a fresh copy, so that one case's change does not carry over into the next.
        Disk disk = good;
        c.change(disk);
        MemoryFiles files;
        files.insert(disk);
        Installation state;
        EXPECT_EQ(disk_check(state, files, 1), c.accepted) << c.what;
        // An accepted disk leaves its archive open for the reads that follow; a refused one must
        // leave nothing open, or each wrong disk would cost a file handle.
        EXPECT_EQ(files.open_count(), c.accepted ? 1 : 0) << c.what;
    }
    // A valid DISK.ID without any archive file beside it is refused too.
    MemoryFiles no_archive;
    no_archive.drive[DISK_ID_NAME] = good.disk_id;
    Installation state;
    EXPECT_FALSE(disk_check(state, no_archive, 1));
}

TEST(InstallerMedia, EmptyArchiveAsksForTheNextDiskOrIsDamageOnTheLast) {
    SetBuilder set;
    set.header().end();
    // A cut at 0 gives disk 1 a header with no payload and puts the whole stream on disk 2. The
    // header read must therefore move on to the next disk by itself.
    Session spanning(set.disks({0}));
    EXPECT_EQ(spanning.install(), Step::Complete);
    EXPECT_EQ(spanning.view.prompts, (std::vector<uint8_t>{1, 2}));

    // The same empty payload on a set of one disk has no next disk to turn to, so the header read
    // ends in damage.
    SetBuilder empty;
    EXPECT_EQ(install(empty), Step::Damaged);
}

// Each stream breaks one rule, apart from the first case, which shows that a chunk of exactly 4096
// bytes is allowed. Sizes are checked both ways: 3 bytes for an announced 2 are too many, and 3
// for an announced 4 are too few once the file's end tag comes. The 4097-byte chunk belongs to a
// file of 5000, so the announced size is not what refuses it.
TEST(InstallerMedia, GrammarAndSizeChecksMakeDamage) {
    const Bytes k4096 = pattern(4096);
    struct Case {
        const char* what;
        std::function<void(SetBuilder&)> build;
        Step expected;
    };
    const Case cases[] = {
        {"chunk of 4096",
         [&](SetBuilder& s) { s.begin("A", 4096).chunk(k4096).tag(TAG_FILE_END).end(); },
         Step::Complete},
        {"chunk of 4097", [](SetBuilder& s) { s.begin("A", 5000).chunk(pattern(4097)); },
         Step::Damaged},
        {"chunk of 0", [](SetBuilder& s) { s.begin("A", 5).chunk_length(0).raw(pattern(5)); },
         Step::Damaged},
        {"unknown tag", [](SetBuilder& s) { s.tag(0x13); }, Step::Damaged},
        {"header tag again", [](SetBuilder& s) { s.tag(TAG_PRODUCT).text("X", 40).end(); },
         Step::Damaged},
        {"begin while open", [](SetBuilder& s) { s.begin("A", 0).begin("B", 0); }, Step::Damaged},
        {"data with no file", [](SetBuilder& s) { s.chunk(pattern(3)); }, Step::Damaged},
        {"end with no file", [](SetBuilder& s) { s.tag(TAG_FILE_END); }, Step::Damaged},
        {"more data than announced", [](SetBuilder& s) { s.begin("A", 2).chunk(pattern(3)); },
         Step::Damaged},
        {"less data than announced",
         [](SetBuilder& s) { s.begin("A", 4).chunk(pattern(3)).tag(TAG_FILE_END); }, Step::Damaged},
        {"archive end inside a file", [](SetBuilder& s) { s.begin("A", 0).end(); }, Step::Damaged},
        {"stream ends without its end", [](SetBuilder& s) { s.file("A", pattern(3)); },
         Step::Damaged},
        {"stream ends inside an item", [](SetBuilder& s) { s.tag(TAG_FILE_BEGIN).raw({'A'}); },
         Step::Damaged},
    };
    for (const Case& c : cases) {
        SetBuilder set;
        // A good header comes first in every case, so the damage can only come from the records
        // after it.
        set.header();
        c.build(set);
        EXPECT_EQ(install(set), c.expected) << c.what;
    }

    // Product and program file are there but the default directory is not, so the header itself is
    // damaged.
    SetBuilder no_header;
    no_header.tag(TAG_PRODUCT).text("VELMARO", 40).tag(TAG_PROGRAM_FILE).text("X", 64).end();
    EXPECT_EQ(install(no_header), Step::Damaged);
}

TEST(InstallerMedia, DiskEndingInsideAChunkIsDamageEvenIfTheNextDiskHasTheRest) {
    SetBuilder set;
    set.header().file("A.DAT", pattern(100)).end();
    // Only closing tags follow the 100 data bytes, so 40 bytes before the end lies inside the
    // data. An item must lie whole on one disk; only between items may the stream go on to the
    // next.
    EXPECT_EQ(install(set, {set.size() - 40}), Step::Damaged);
}

// One leading drive and any leading slashes of either kind are dropped, and the remaining slashes
// become backslashes. Only a component that is exactly two dots is refused, so "." and "..." stay.
// The test for it must come after the drive is dropped, as "C:..\X" shows, and a colon left after
// that is damage.
TEST(InstallerMedia, NamesAreMadeRelativeAndParentComponentsAreDamage) {
    struct Case {
        const char* stored;
        const char* relative; // null: damage
    };
    const Case cases[] = {
        {"C:\\GAME\\X.DAT", "GAME\\X.DAT"},
        {"/A/B", "A\\B"},
        {"\\\\/X", "X"},
        {"A\\.\\B", "A\\.\\B"},
        {"...\\X..", "...\\X.."},
        {"GAME\\..\\..\\X.DAT", nullptr},
        {"..", nullptr},
        {"C:..\\X", nullptr},
        {"A/../B", nullptr},
        {"C:D:\\X", nullptr},
        {"A\\D:X", nullptr},
    };
    for (const Case& c : cases) {
        char out[PATH_FIELD_SIZE];
        const bool ok = make_relative(c.stored, out);
        EXPECT_EQ(ok, c.relative != nullptr) << c.stored;
        // The output is compared only on success; nothing is expected of it for a refused name.
        if (ok && c.relative) {
            EXPECT_STREQ(out, c.relative) << c.stored;
        }
    }
}

TEST(InstallerMedia, AStopLeavesTheFileAsFarAsItWasWritten) {
    const Bytes content = pattern(10000);
    const Bytes first(content.begin(), content.begin() + 4096);
    const Bytes second(content.begin() + 4096, content.begin() + 8192);

    SetBuilder damaged;
    // Two chunks make 8192 of the announced 10000 bytes before the zero length stops the run. The
    // partial file stays on the disk: it is neither deleted nor filled up to its announced size.
    damaged.header().begin("A.DAT", 10000).chunk(first).chunk(second).chunk_length(0);
    Session stopped(damaged.disks());
    EXPECT_EQ(stopped.install(), Step::Damaged);
    EXPECT_EQ(stopped.files.installed["C:\\GAMES\\A.DAT"],
              Bytes(content.begin(), content.begin() + 8192));

    // ESC at the prompt for the disk with the rest of the file.
    SetBuilder spanning;
    spanning.header().begin("A.DAT", 10000).chunk(first);
    const size_t cut = spanning.size();
    // This goes on disk 2, which the user declines, so the file must end with the first chunk's
    // 4096 bytes.
    spanning.chunk(second).end();
    Session cancelled(spanning.disks({cut}));
    cancelled.view.answer = [](uint8_t disk, int) { return disk == 1; };
    EXPECT_EQ(cancelled.install(), Step::Cancelled);
    EXPECT_EQ(cancelled.files.installed["C:\\GAMES\\A.DAT"], first);
    EXPECT_EQ(cancelled.files.open_count(), 0);
}

// The good file before the bad name stays installed. The creation list has no GAME directory, so
// the whole name must be checked before the first of its directories is made.
TEST(InstallerMedia, TraversalNameWritesNothing) {
    SetBuilder set;
    set.header().file("OK.DAT", pattern(10)).file("GAME\\..\\..\\X.DAT", pattern(10)).end();
    Session run(set.disks());
    EXPECT_EQ(run.install(), Step::Damaged);
    EXPECT_EQ(run.files.created_order,
              (std::vector<std::string>{"C:\\GAMES", "C:\\GAMES\\OK.DAT"}));
}

TEST(InstallerMedia, DriveAndLeadingSlashesLandBelowTheDestination) {
    SetBuilder set;
    set.header().file("C:\\GAME\\X.DAT", pattern(4)).file("/A/B", pattern(5)).end();
    Session run(set.disks());
    // The destination already ends in a backslash, so joining must not add a second one: the file
    // is D:\GAME\X.DAT.
    ASSERT_EQ(run.install("D:\\"), Step::Complete);
    EXPECT_EQ(run.files.installed["D:\\GAME\\X.DAT"], pattern(4));
    EXPECT_EQ(run.files.installed["D:\\A\\B"], pattern(5));
    // The drive root is never made.
    EXPECT_EQ(run.files.directories, (std::set<std::string>{"D:\\GAME", "D:\\A"}));
}

// C:\ONE exists beforehand and must not stop the run. Either slash separates the parents to be
// made, but the destination is kept as typed, so the file's path still holds the forward slash.
TEST(InstallerMedia, DestinationParentsAreMadeAndExistingOnesAccepted) {
    SetBuilder set;
    set.header().file("X", pattern(1)).end();
    Session run(set.disks());
    run.files.directories.insert("C:\\ONE");
    ASSERT_EQ(run.install("C:\\ONE\\TWO/THREE"), Step::Complete);
    EXPECT_TRUE(run.files.directories.count("C:\\ONE\\TWO"));
    EXPECT_TRUE(run.files.directories.count("C:\\ONE\\TWO/THREE"));
    EXPECT_TRUE(run.files.installed.count("C:\\ONE\\TWO/THREE\\X"));
}

TEST(InstallerMedia, SystemErrorsStopWithTheirCode) {
    SetBuilder set;
    set.header().file("A\\B.DAT", pattern(5000)).end();

    Session full(set.disks());
    // The first chunk's 4096 bytes fit and only 10 of the remaining 904 do. The write comes up
    // short, and the 4106 bytes that got through stay in the file.
    full.files.write_room = 4096 + 10;
    EXPECT_EQ(full.install(), Step::DosError);
    EXPECT_EQ(full.state.last_error, ERROR_SHORT_WRITE);
    EXPECT_EQ(full.files.installed["C:\\GAMES\\A\\B.DAT"].size(), 4096u + 10);
    EXPECT_EQ(full.files.open_count(), 0);

    Session unreadable(set.disks());
    unreadable.view.answer = [&](uint8_t, int) {
        unreadable.files.read_error = 0;
        return true;
    };
    // Reads must work while the disk is being checked; the error is switched on only afterwards,
    // so that it strikes the first item read from the stream and not the disk check.
    unreadable.files.read_error = 0;
    ASSERT_EQ(ask_for_disk(unreadable.state, unreadable.files, unreadable.view), Step::Ok);
    unreadable.files.read_error = 0x1E;
    uint8_t tag;
    EXPECT_EQ(read_item(unreadable.state, unreadable.files, unreadable.view, &tag, 1),
              Step::DosError);
    EXPECT_EQ(unreadable.state.last_error, 0x1E);

    Session no_dirs(set.disks());
    // This stops the run at the destination directory, before any record is read.
    no_dirs.files.mkdir_error = 3;
    EXPECT_EQ(no_dirs.install(), Step::DosError);
    EXPECT_EQ(no_dirs.state.last_error, 3);
}

// Each continuation would end the run differently by itself, in damage or at a prompt for disk 2.
// Getting the write error instead shows that a chunk's write is settled before the next item is
// read or another disk is asked for.
TEST(InstallerMedia, AFailedWriteStopsBeforeWhatFollowsItsChunk) {
    const Bytes first = pattern(4096);
    struct Case {
        const char* what;
        std::function<void(SetBuilder&)> rest;
        bool next_disk; // the rest goes on a second disk
    };
    const Case cases[] = {
        {"damage after the chunk", [](SetBuilder& s) { s.chunk_length(0); }, false},
        {"an unknown tag", [](SetBuilder& s) { s.tag(0x13); }, false},
        {"the archive's end inside the file", [](SetBuilder& s) { s.end(); }, false},
        {"the stream ending on the last disk", [](SetBuilder&) {}, false},
        {"the next disk needed", [&](SetBuilder& s) { s.chunk(first).tag(TAG_FILE_END).end(); },
         true},
    };
    for (const Case& c : cases) {
        SetBuilder set;
        // The file announces 8192 bytes and gets 4096 here, so it is still open when the rest of
        // the stream begins.
        set.header().begin("A.DAT", 8192).chunk(first);
        const size_t cut = set.size();
        c.rest(set);
        Session run(set.disks(c.next_disk ? std::vector<size_t>{cut} : std::vector<size_t>{}));
        run.files.write_room = 100; // the hard disk fills up during the first chunk
        // Were disk 2 asked for, the result would be Cancelled and the prompt list would hold 1
        // and 2, so both checks below would notice.
        run.view.answer = [](uint8_t disk, int) { return disk == 1; }; // ESC for disk 2
        EXPECT_EQ(run.install(), Step::DosError) << c.what;
        EXPECT_EQ(run.state.last_error, ERROR_SHORT_WRITE) << c.what;
        EXPECT_EQ(run.view.prompts, std::vector<uint8_t>{1}) << c.what;
        EXPECT_EQ(run.files.installed["C:\\GAMES\\A.DAT"],
                  Bytes(first.begin(), first.begin() + 100))
            << c.what;
    }
}

// Trailing slashes of both kinds go, but a drive's root keeps one backslash, since "C:" without it
// means the current directory of that drive. That exception is for the backslash alone: "C:/"
// becomes "C:". A text of nothing but slashes becomes empty.
TEST(InstallerMedia, TrimmingTheDestination) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\GAMES\\", "C:\\GAMES"},
        {"C:\\", "C:\\"},
        {"D:\\\\", "D:\\"},
        {"GAMES//\\", "GAMES"},
        {"\\/\\", ""},
        {"C:", "C:"},
        {"C:/", "C:"},
        {"/home/me/", "/home/me"},
    };
    for (const auto& [typed, trimmed] : cases) {
        char text[PATH_FIELD_SIZE];
        std::strcpy(text, typed);
        trim_destination(text);
        EXPECT_STREQ(text, trimmed) << typed;
    }
}

// The bars have 40 cells and round down: 1 of 3 gives 40 / 3 = 13. An empty file counts as full,
// which also avoids a division by zero.
TEST(InstallerMedia, ProgressValues) {
    EXPECT_EQ(file_progress(0, 0), 40);
    EXPECT_EQ(file_progress(3, 1), 13);
    EXPECT_EQ(file_progress(3, 3), 40);
    EXPECT_EQ(file_progress(100000, 50000), 20); // halved until it fits 16 bits
    EXPECT_EQ(file_progress(0xFFFFFFFF, 0xFFFFFFFF), 40);
    // One halving turns 131071 into 65535 and the single byte into 0, so the bar stays empty.
    EXPECT_EQ(file_progress(131071, 1), 0);

    Installation state;
    EXPECT_EQ(total_progress(state), 0); // count not known yet
    state.disk_count = 3;
    state.disk = 2;
    state.payload_size = 1000;
    state.consumed = 0;
    // One of three disks is done: 40 / 3 = 13. With disk 2 read whole it is 80 / 3 = 26.
    EXPECT_EQ(total_progress(state), 13);
    state.consumed = 1000;
    EXPECT_EQ(total_progress(state), 26);
    state.disk = 3;
    // A disk without payload counts as read whole, so the last one fills the bar.
    state.payload_size = 0;
    EXPECT_EQ(total_progress(state), 40);
}

} // namespace
