// BIOS, mouse driver, DOS and the common services, as the programs call them.
#include "console.h"
#include "dos_files.h"
#include "files.h"
#include "headless.h"
#include "host_files.h"
#include "keys.h"
#include "pc.h"
#include "services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pc::Headless;

using host_files::read_file;
using host_files::TempDir;
using pc::HostQuit;

// ---- Keyboard -----------------------------------------------------------------------------

TEST(Keyboard, ExtendedKeysArriveAsZeroThenTheScanCode) {
    Headless h;
    h.key(pc::KEY_UP).key(pc::KEY_LEFT).keys("a").key(pc::KEY_RIGHT).key(pc::KEY_DOWN);
    h.key(pc::KEY_ENTER).key(pc::KEY_ESC).key(pc::KEY_BACKSPACE).key(pc::KEY_TAB);
    std::vector<int> codes;
    h.run([&] {
        // An extended key takes two reads, so the nine keys take thirteen: four arrows twice, a
        // letter and four control keys once.
        for (int i = 0; i < 13; ++i)
            codes.push_back(read_key());
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 72, 0, 75, 'a', 0, 77, 0, 80, 13, 27, 8, 9}));
}

TEST(Keyboard, KeyWaitingDoesNotTakeTheKey) {
    Headless h;
    h.key(pc::KEY_DOWN);
    std::vector<int> seen;
    h.run([&] {
        // Waits until the scripted key has arrived, so that the first answer below does not depend
        // on when the script runs.
        while (!key_waiting()) {
        }
        // Evaluated from left to right. After the 0 is read, the scan code is still owed, so
        // key_waiting() answers 1 until that is taken as well.
        seen = {key_waiting(), read_key(), key_waiting(), read_key(), key_waiting()};
        return 0;
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 80, 0}));
}

TEST(Keyboard, BiosBufferKeepsFifteenKeysAndTheRestWaitsBehindIt) {
    Headless h;
    size_t kept = 0;
    int read = 0;
    h.run([&] {
        // Pressed from inside the program, so that no read comes between the twenty keys: fifteen
        // fill the BIOS buffer and five wait behind it.
        for (int i = 0; i < 20; ++i)
            h.machine().press_key(pc::bios_key_for_char('x'));
        kept = h.machine().keys_waiting();
        for (; key_waiting(); ++read)
            read_key();
        return 0;
    });
    EXPECT_EQ(kept, 15u);
    EXPECT_EQ(read, 20);
    EXPECT_EQ(h.bells(), 0);
}

// Every printable character in turn, as much text as asked for.
std::string typed_text(size_t length) {
    std::string text;
    // Runs through the 94 characters from ! to ~ and starts over, so a lost or swapped key shows
    // up as a mismatch in the text.
    for (size_t i = 0; i < length; ++i)
        text.push_back(static_cast<char>('!' + i % 94));
    return text;
}

// The program reads one key at a time, with time passing between the reads.
std::string read_slowly(Headless& h, size_t count) {
    std::string seen;
    h.run([&] {
        while (seen.size() < count) {
            seen.push_back(static_cast<char>(read_key()));
            pc::delay_ms(5);
        }
        return 0;
    });
    return seen;
}

TEST(Keyboard, TwoHundredKeysAtOnceArriveWholeAndInOrder) {
    Headless h;
    const std::string pasted = typed_text(200);
    h.paste(pasted);
    EXPECT_EQ(read_slowly(h, pasted.size()), pasted);
    EXPECT_EQ(h.bells(), 0);
}

TEST(Keyboard, AFullQueueRingsTheBellAndLosesOnlyTheNewestKeys) {
    Headless h;
    // The BIOS buffer's 15 keys and the 4096 queued behind it. The paste is three longer, so its
    // last three keys are dropped with one bell each, while the # comes after reads have made room
    // again.
    const size_t room = 15 + 4096;
    const std::string pasted = typed_text(room + 3);
    h.paste(pasted).keys("#");
    EXPECT_EQ(read_slowly(h, room + 1), pasted.substr(0, room) + "#");
    EXPECT_EQ(h.bells(), 3);
}

TEST(Keyboard, AFlushTakesTheQueuedKeysToo) {
    // A program flushes what was typed before it asks: keys queued behind the BIOS buffer
    // were typed before too.
    Headless h;
    h.paste(typed_text(100)).keys("!");
    int after_flush = 0;
    h.run([&] {
        while (!key_waiting()) {
        }
        while (key_waiting())
            read_key();
        // Of the hundred keys, 15 are in the buffer and 85 behind it. A flush that emptied only
        // the buffer would leave the sixteenth, the character 0, to be read here in place of the
        // !.
        after_flush = read_key();
        return 0;
    });
    EXPECT_EQ(after_flush, '!');
}

// ---- Mouse --------------------------------------------------------------------------------

using pc::mouse_call;

TEST(Mouse, ResetAnswersOnlyWhenAMouseIsConfigured) {
    pc::HardwareConfig none;
    none.mouse = false;
    Headless without(none), with;
    uint16_t ax_without = 1, ax_with = 0;
    without.run([&] {
        ax_without = mouse_call(0).ax;
        return 0;
    });
    with.run([&] {
        ax_with = mouse_call(0).ax;
        return 0;
    });
    EXPECT_EQ(ax_without, 0);
    EXPECT_NE(ax_with, 0);
}

TEST(Mouse, RangesScaleThePointerAndButtonsReadBack) {
    Headless h;
    h.mouse(160, 100).mouse(319, 199).mouse(160, 100, 1).mouse(0, 0, 0).mouse(100, 50, 2);
    std::vector<std::vector<int>> reads;
    h.run([&] {
        mouse_call(0);
        auto read = [&] {
            const pc::MouseRegs r = mouse_call(3);
            reads.push_back({r.cx, r.dx, r.bx});
        };
        read(); // default range 0..639: the screen's middle is x 320
        // Function 7 sets the horizontal range and 8 the vertical one. With 0..319 and 0..199 the
        // driver's units are the screen's pixels, and the later reads give the scripted numbers
        // back unscaled.
        mouse_call(7, 0, 319);
        mouse_call(8, 0, 199);
        mouse_call(2);
        for (int i = 0; i < 4; ++i)
            read();
        return 0;
    });
    ASSERT_EQ(reads.size(), 5u);
    EXPECT_EQ(reads[0], (std::vector<int>{320, 100, 0}));
    EXPECT_EQ(reads[1], (std::vector<int>{319, 199, 0}));
    EXPECT_EQ(reads[2], (std::vector<int>{160, 100, 1}));
    EXPECT_EQ(reads[3], (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(reads[4], (std::vector<int>{100, 50, 2}));
}

TEST(Mouse, AClickBetweenTwoReadsReadsAsDownThenUp) {
    Headless h;
    // The first tap's release gets no read of its own, because the next step already presses
    // again, so its 1 runs into the two of the held press. Nothing follows the second tap, and it
    // reads 1, then 0.
    h.tap(40, 30).mouse(40, 30, 1).mouse(40, 30, 1).mouse(40, 30, 0).tap(50, 60);
    std::vector<int> buttons;
    h.run([&] {
        mouse_call(0);
        mouse_call(7, 0, 319);
        mouse_call(8, 0, 199);
        for (int i = 0; i < 7; ++i)
            buttons.push_back(mouse_call(3).bx);
        return 0;
    });
    // The tap, then a press held over two reads, then the second tap.
    EXPECT_EQ(buttons, (std::vector<int>{1, 1, 1, 0, 1, 0, 0}));
}

TEST(Mouse, TheWheelReadsInBhOnceTheProgramAsksForIt) {
    Headless h;
    h.wheel(2).wheel(-3).wheel(500).mouse(0, 0, 1);
    std::vector<int> high;
    pc::MouseRegs asked;
    h.run([&] {
        mouse_call(0);
        // This read also uses up the two notches of the first step; they do not turn up in the
        // reads after function 0x11.
        high.push_back(mouse_call(3).bx >> 8); // not asked: an old program sees no wheel
        // From this call on the high byte of bx carries the wheel; 0x574D in ax and bit 0 of cx
        // say that there is one.
        asked = mouse_call(0x11);
        // -3 as a signed byte is 0xFD, and the burst of 500 stops at 127, 0x7F. The last read has
        // no notches left, only the left button in bit 0.
        for (int i = 0; i < 3; ++i)
            high.push_back(mouse_call(3).bx);
        return 0;
    });
    EXPECT_EQ(asked.ax, 0x574D);
    EXPECT_EQ(asked.cx & 1, 1);
    // Notches since the last read, towards the user positive, as a signed byte above the
    // buttons; a burst larger than a byte holds stops at its edge.
    EXPECT_EQ(high, (std::vector<int>{0, 0xFD00, 0x7F00, 0x0001}));
}

TEST(Mouse, AResetForgetsATapNotYetRead) {
    Headless h;
    h.then([&] {
        h.machine().set_mouse_buttons(1);
        h.machine().set_mouse_buttons(0);
    });
    int after_reset = -1;
    h.run([&] {
        // Lets the scripted step happen first; if the reset came before it, the tap would still be
        // there to report.
        pc::delay_ms(1);
        mouse_call(0);
        after_reset = mouse_call(3).bx;
        return 0;
    });
    EXPECT_EQ(after_reset, 0);
}

// ---- Breaking into a program ---------------------------------------------------------------

void exits_with_five() {
    pc::dos_exit(5);
}

TEST(CtrlBreak, ClosingEndsTheProgramThroughItsHandlerOrWithCodeZero) {
    auto wait_for_a_key = [] {
        read_key();
        return 7;
    };
    Headless plain;
    plain.wait_ms(10).quit();
    EXPECT_EQ(plain.run(wait_for_a_key), 0);

    Headless with_handler;
    with_handler.wait_ms(10).quit();
    EXPECT_EQ(with_handler.run([&] {
        set_break_handler(exits_with_five);
        return wait_for_a_key();
    }),
              5);
    // DOS takes the handler back when the program ends.
    with_handler.wait_ms(10).quit();
    // The same Headless without a new handler: a 5 here would mean that the first run's handler
    // outlived its program.
    EXPECT_EQ(with_handler.run(wait_for_a_key), 0);
}

// A program that holds unsaved changes from the start: told of a close, it asks its user, who
// answers with a key (y ends it with code 3); q ends it with code 9.
int holds_work_and_asks() {
    pc::host_set_unsaved_changes(true);
    for (;;) {
        // With unsaved changes declared, a close does not end the program but only raises this
        // request, which the loop has to poll.
        if (pc::host_close_requested()) {
            write_stdout("asked;");
            if (read_key() == 'y')
                return 3;
            // Withdraws the request; the loop goes round again and asks no more until the next
            // close.
            pc::host_close_declined();
        }
        // key_waiting() comes first, so that the loop does not block here and keeps seeing close
        // requests.
        if (key_waiting() && read_key() == 'q')
            return 9;
    }
}

TEST(CtrlBreak, AProgramWithUnsavedWorkIsAskedAndASecondCloseEndsIt) {
    Headless declines;
    // The first n declines the first close; of the last two keys, n declines the second and q then
    // ends the loop with 9.
    declines.wait_ms(10).quit().keys("n").wait_ms(10).quit().keys("nq");
    EXPECT_EQ(declines.run(holds_work_and_asks), 9);
    EXPECT_EQ(declines.stdout_text(), "asked;asked;") << "each close asked once";
    EXPECT_TRUE(declines.unsaved_changes());

    Headless agrees;
    agrees.wait_ms(10).quit().keys("y");
    EXPECT_EQ(agrees.run(holds_work_and_asks), 3);

    // Closed again while it asks: it ends, through its handler, as any close does.
    Headless insists;
    // The second close comes while read_key() waits for the answer. No handler is set here, so the
    // code is 0, and the question is written only once.
    insists.wait_ms(10).quit().wait_ms(10).quit();
    EXPECT_EQ(insists.run(holds_work_and_asks), 0);
    EXPECT_EQ(insists.stdout_text(), "asked;");
}

HostQuit seen_reason = pc::HOST_QUIT_CLOSE;

void note_reason() {
    seen_reason = pc::host_quit_reason();
}

TEST(CtrlBreak, TheHostGoingAwayEndsEvenUnsavedWorkAndSaysWhy) {
    for (const bool terminate : {true, false}) {
        Headless h;
        h.wait_ms(10);
        if (terminate)
            h.terminate();
        else
            h.quit();
        // Set to the reason not expected, so the check passes only if the handler ran and saw the
        // right one.
        seen_reason = terminate ? pc::HOST_QUIT_CLOSE : pc::HOST_QUIT_TERMINATE;
        EXPECT_EQ(h.run([&] {
            set_break_handler(note_reason);
            pc::host_set_unsaved_changes(!terminate);
            if (!terminate)
                pc::host_set_unsaved_changes(false);
            read_key();
            return 7;
        }),
                  0);
        EXPECT_EQ(seen_reason, terminate ? pc::HOST_QUIT_TERMINATE : pc::HOST_QUIT_CLOSE);
    }
}

TEST(HostSettings, TheProgramChangesWhatTheHostHolds) {
    Headless h;
    std::vector<int> seen;
    h.run([&] {
        for (const pc::HostSetting which : {pc::HOST_FULL_SCREEN, pc::HOST_MUSIC_VOLUME,
                                            pc::HOST_EFFECTS_VOLUME, pc::HOST_OPL_CORE})
            seen.push_back(pc::host_setting(which));
        pc::host_change_setting(pc::HOST_FULL_SCREEN, 1);
        pc::host_change_setting(pc::HOST_MUSIC_VOLUME, 130);
        pc::host_change_setting(pc::HOST_EFFECTS_VOLUME, 40);
        pc::host_change_setting(pc::HOST_OPL_CORE, static_cast<int>(pc::OplCore::CLASSIC));
        pc::host_change_setting(pc::HOST_OPL_CORE, 7); // no such core: nothing changes
        for (const pc::HostSetting which : {pc::HOST_FULL_SCREEN, pc::HOST_MUSIC_VOLUME,
                                            pc::HOST_EFFECTS_VOLUME, pc::HOST_OPL_CORE})
            seen.push_back(pc::host_setting(which));
        return 0;
    });
    const int nuked = static_cast<int>(pc::OplCore::NUKED);
    const int classic = static_cast<int>(pc::OplCore::CLASSIC);
    EXPECT_EQ(seen, (std::vector<int>{0, 100, 100, nuked, 1, 100, 40, classic}));
    EXPECT_TRUE(h.full_screen());
}

// ---- DOS files ------------------------------------------------------------------------------

TEST(DosFiles, ErrorCodesOfOpenMkdirAndFriends) {
    TempDir dir;
    fs::create_directory(dir.path / "GAMES");
    std::ofstream(dir.file("GAMES/SAVE.DAT")) << "x";
    Headless h;
    h.drive('C', dir.path.string());
    std::vector<uint16_t> codes;
    h.run([&] {
        uint16_t handle = 0;
        // The calls run in this order, and each code stands at the same place in the list checked
        // below: 2 is a missing file, 3 a missing directory on the way, 5 a directory where a file
        // is needed or a name already taken, 12 an unknown access mode, 6 a handle that is not
        // open.
        codes = {
            pc::dos_open("C:\\GAMES\\MISSING.DAT", pc::DOS_READ, handle),
            pc::dos_open("C:\\NODIR\\SAVE.DAT", pc::DOS_READ, handle),
            pc::dos_open("C:\\GAMES", pc::DOS_READ, handle),
            pc::dos_open("C:\\GAMES\\SAVE.DAT", static_cast<pc::DosAccess>(3), handle),
            pc::dos_mkdir("C:\\GAMES"),
            pc::dos_mkdir("C:\\NODIR\\SUB"),
            pc::dos_mkdir("C:\\NEW"),
            pc::dos_delete("C:\\GAMES\\MISSING.DAT"),
            pc::dos_delete("C:\\GAMES"),
            pc::dos_create("C:\\NODIR\\FILE", handle),
            pc::dos_close(17),
            pc::dos_open("C:\\GAMES\\SAVE.DAT", pc::DOS_READ, handle),
        };
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<uint16_t>{2, 3, 5, 12, 5, 3, 0, 2, 5, 3, 6, 0}));
    EXPECT_TRUE(fs::is_directory(dir.path / "NEW"));
}

TEST(DosFiles, HandlesRunOutAtTwentyAndProgramEndClosesThem) {
    TempDir dir;
    std::ofstream(dir.file("A")) << "x";
    Headless h;
    h.drive('C', dir.path.string());
    std::vector<uint16_t> codes;
    h.run([&] {
        uint16_t handle = 0;
        // Nothing is closed, on purpose. Five of the twenty handles are taken before the program
        // opens a file, so fifteen opens succeed and the sixteenth, codes[15], fails.
        for (int i = 0; i < 16; ++i)
            codes.push_back(pc::dos_open("C:\\A", pc::DOS_READ, handle));
        return 0;
    });
    EXPECT_EQ(codes[14], 0);
    EXPECT_EQ(codes[15], pc::DOS_TOO_MANY_FILES);
    uint16_t again = 1;
    // A second program on the same machine: it can open the file only because the end of the first
    // gave its fifteen handles back.
    h.run([&] {
        uint16_t handle = 0;
        again = pc::dos_open("C:\\A", pc::DOS_READ, handle);
        return 0;
    });
    EXPECT_EQ(again, 0);
}

TEST(DosFiles, ReadWriteSeekAndRename) {
    TempDir dir;
    Headless h;
    h.drive('c', dir.path.string());
    std::string read_back;
    uint32_t end = 0;
    uint16_t read_only_write = 0;
    h.run([&] {
        uint16_t handle = 0, done = 0;
        pc::dos_create("c:\\DATA.BIN", handle);
        pc::dos_write(handle, "hello world", 11, done);
        // Back to position 5, where the empty write cuts the file: hello world becomes hello.
        pc::dos_seek(handle, 5, pc::DOS_SEEK_SET, end);
        pc::dos_write(handle, "", 0, done); // a write of nothing truncates here
        pc::dos_close(handle);
        pc::dos_rename("C:\\DATA.BIN", "C:\\OTHER.BIN");
        pc::dos_open("C:\\OTHER.BIN", pc::DOS_READ, handle);
        pc::dos_seek(handle, 0, pc::DOS_SEEK_END, end);
        // From the end, 5, three back gives 2. end holds what the last seek answered, and the read
        // from there gives llo.
        pc::dos_seek(handle, -3, pc::DOS_SEEK_CUR, end);
        char buffer[16] = {};
        pc::dos_read(handle, buffer, sizeof buffer, done);
        read_back.assign(buffer, done);
        read_only_write = pc::dos_write(handle, "x", 1, done);
        return 0;
    });
    EXPECT_EQ(end, 2u);
    EXPECT_EQ(read_back, "llo");
    EXPECT_EQ(read_only_write, pc::DOS_ACCESS_DENIED);
    EXPECT_FALSE(fs::exists(dir.path / "DATA.BIN"));
}

// A frontend that keeps files elsewhere (the browser's storage) is told after each change that
// must last, and only then: reads and failed calls change nothing.
TEST(DosFiles, ReportsChangesThatMustLast) {
    TempDir dir;
    fs::create_directories(dir.path / "user");
    fs::create_directories(dir.path / "data");
    std::ofstream(dir.file("user/OLD.SAV")) << "x";
    std::ofstream(dir.file("data/WORLD.DAT")) << "w";
    int changes = 0;
    // Used directly, without a machine, so that the last argument, called for each change that
    // must last, can count.
    pc::DosFiles files({}, dir.file("user"), dir.file("data"), nullptr, [&] { ++changes; });
    uint16_t handle = 0, done = 0;
    std::vector<int> after;
    files.open("OLD.SAV", pc::DOS_READ, handle);
    files.commit(handle);
    files.close(handle);
    after.push_back(changes);
    // Create, write and commit together count once; the close counts again.
    files.create("NEW.SAV", handle);
    files.write(handle, "data", 4, done);
    files.commit(handle);
    after.push_back(changes);
    files.close(handle);
    after.push_back(changes);
    // Each of these takes effect at once and counts on its own: 2 becomes 5.
    files.rename("NEW.SAV", "KEPT.SAV");
    files.remove("OLD.SAV");
    files.mkdir("SAVES");
    after.push_back(changes);
    // Failures change nothing; neither does refusing to touch a data file.
    files.remove("MISSING.SAV");
    files.rename("MISSING.SAV", "OTHER.SAV");
    files.remove("WORLD.DAT");
    after.push_back(changes);
    // A data file opened for writing is copied to the user's side: its close must last.
    files.open("WORLD.DAT", pc::DOS_READ_WRITE, handle);
    // Counts like a close: 5 becomes 6, though nothing was written to the copy.
    files.close_all();
    after.push_back(changes);
    EXPECT_EQ(after, (std::vector<int>{0, 1, 2, 5, 5, 6}));
    EXPECT_TRUE(fs::exists(dir.path / "user" / "WORLD.DAT"));
}

TEST(DosFiles, RenameDoesNotReplaceAReadOnlyFile) {
    TempDir dir;
    std::ofstream(dir.file("OLD.SAV")) << "kept";
    std::ofstream(dir.file("NEW.TMP")) << "new";
    // On the host a rename needs write permission for the directory, not for the file it replaces,
    // so the read-only mode alone would not stop it; the DOS side has to refuse by itself.
    fs::permissions(dir.path / "OLD.SAV", fs::perms::owner_read | fs::perms::group_read);
    Headless h;
    h.drive('C', dir.path.string());
    uint16_t code = 0;
    h.run([&] {
        code = pc::dos_rename("C:\\NEW.TMP", "C:\\OLD.SAV");
        return 0;
    });
    EXPECT_EQ(code, pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(read_file(dir.file("OLD.SAV")), "kept");
    EXPECT_EQ(fs::status(dir.path / "OLD.SAV").permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(read_file(dir.file("NEW.TMP")), "new");
}

TEST(DosFiles, TheHostsReasonAndPathStandBesideTheDosAnswer) {
    TempDir dir;
    fs::create_directory(dir.path / "GAMES");
    std::ofstream(dir.file("GAMES/SAVE.DAT")) << "x";
    std::ofstream(dir.file("NEW.TMP")) << "new";
    // /dev/full opens like a file but fails each write as a full disk does, which gives that error
    // without filling one.
    fs::create_symlink("/dev/full", dir.path / "FULL.DAT");
    Headless h;
    h.drive('C', dir.path.string());
    struct Seen {
        uint16_t code;
        std::string reason;
    };
    std::vector<Seen> seen;
    std::vector<std::string> paths;
    h.run([&] {
        uint16_t handle = 0, done = 0;
        // Called right after each DOS call, because the reason belongs to the last one: null, kept
        // here as -, after a call without a host error.
        auto note = [&](uint16_t code) {
            const char* reason = pc::dos_host_reason();
            seen.push_back({code, reason ? reason : "-"});
        };
        note(pc::dos_open("C:\\GAMES\\MISSING.DAT", pc::DOS_READ, handle));
        note(pc::dos_create("C:\\GAMES\\SAVE.DAT\\INSIDE", handle));
        note(pc::dos_rename("C:\\NEW.TMP", "C:\\GAMES"));
        note(pc::dos_create("C:\\FULL.DAT", handle));
        note(pc::dos_write(handle, "abc", 3, done)); // a full disk: short, with its reason
        note(pc::dos_close(handle));
        // Names are turned into host paths in the spelling on the disk; GAMES\NEW need not exist,
        // and an empty name stays empty.
        paths = {pc::dos_host_path("c:\\games\\save.dat"), pc::dos_host_path("C:\\GAMES\\NEW"),
                 pc::dos_host_path("")};
        return 0;
    });
    // A full disk is no error code in DOS: the write answers DOS_OK with a short count, and only
    // the host's reason tells what happened. The create and close around it succeed and leave no
    // reason.
    const std::vector<std::pair<uint16_t, std::string>> expected = {
        {pc::DOS_FILE_NOT_FOUND, "No such file or directory"},
        {pc::DOS_PATH_NOT_FOUND, "Not a directory"},
        {pc::DOS_ACCESS_DENIED, "Is a directory"},
        {pc::DOS_OK, "-"},
        {pc::DOS_OK, "No space left on device"},
        {pc::DOS_OK, "-"},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].code, expected[i].first) << i;
        EXPECT_EQ(seen[i].reason, expected[i].second) << i;
    }
    const auto host = [&](const char* name) {
        return (dir.path / name).lexically_normal().string();
    };
    EXPECT_EQ(paths, (std::vector<std::string>{host("GAMES/SAVE.DAT"), host("GAMES/NEW"), ""}));
}

// The names a search finds, with its last answer after them.
std::vector<std::string> found_names(const char* pattern, uint8_t attributes = 0) {
    std::vector<std::string> names;
    pc::DosFindData found{};
    // The same found goes into every call, as dos_find_next() is given nothing else to go on from.
    // The closing entry is =18 when the names ran out and =3 when the directory does not exist.
    uint16_t code = pc::dos_find_first(pattern, attributes, found);
    for (; code == pc::DOS_OK; code = pc::dos_find_next(found))
        names.push_back(found.name);
    names.push_back("=" + std::to_string(code));
    return names;
}

TEST(DosFiles, FindFirstAndNextMatchEightThreeNamesWithWildcards) {
    TempDir dir;
    // LONGERNAME.SAV and X.SAVE do not fit eight letters and three, so no pattern finds them;
    // ada.sav does and is answered in capitals.
    for (const char* name : {"JOHN.SAV", "ada.sav", "LONGERNAME.SAV", "X.SAVE", "NOEXT", "B.TXT"})
        std::ofstream(dir.file(name)) << "12345";
    // Matches *.SAV by name, but a search without the directory attribute passes over it.
    fs::create_directory(dir.path / "SUB.SAV");
    std::ofstream(dir.file("SUB.SAV/IN.SAV")) << "x";
    Headless h;
    h.drive('C', dir.path.string());
    using Names = std::vector<std::string>;
    std::vector<Names> seen;
    pc::DosFindData ada{};
    h.run([&] {
        for (const char* pattern : {"C:\\*.SAV", "C:\\?OHN.*", "C:\\*", "C:\\*.*", "C:\\*.TMP",
                                    "C:\\SUB.SAV\\*.SAV", "C:\\MISSING\\*.SAV"})
            seen.push_back(found_names(pattern));
        seen.push_back(found_names("C:\\S*.SAV", pc::DOS_ATTR_DIRECTORY));
        pc::dos_find_first("C:\\A*.SAV", 0, ada);
        return 0;
    });
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0], (Names{"ADA.SAV", "JOHN.SAV", "=18"}));
    EXPECT_EQ(seen[1], (Names{"JOHN.SAV", "=18"}));
    EXPECT_EQ(seen[2], (Names{"NOEXT", "=18"})) << "a star without a dot: no extension";
    EXPECT_EQ(seen[3], (Names{"ADA.SAV", "B.TXT", "JOHN.SAV", "NOEXT", "=18"}));
    EXPECT_EQ(seen[4], (Names{"=18"}));
    EXPECT_EQ(seen[5], (Names{"IN.SAV", "=18"}));
    EXPECT_EQ(seen[6], (Names{"=3"}));
    EXPECT_EQ(seen[7], (Names{"SUB.SAV", "=18"}));
    EXPECT_EQ(ada.size, 5u);
    EXPECT_EQ(ada.attribute, pc::DOS_ATTR_ARCHIVE);
    struct stat st {};
    ASSERT_EQ(stat(dir.file("ada.sav").c_str(), &st), 0);
    std::tm local{};
    // DOS stamps files in local time, so the host's time goes through localtime_r() before it is
    // compared.
    localtime_r(&st.st_mtime, &local);
    // A DOS date has the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day
    // below. The time packs hours, minutes and halved seconds in a similar way: 13:45:30 is 13 <<
    // 11 | 45 << 5 | 15 = 28079.
    EXPECT_EQ(ada.date >> 9, local.tm_year + 1900 - 1980);
    EXPECT_EQ(ada.date & 0x1FF, (local.tm_mon + 1) << 5 | local.tm_mday);
    EXPECT_EQ(ada.time, local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

TEST(DosFiles, DrivePathsStayUnderTheDriveAndMatchCase) {
    TempDir dir;
    fs::create_directories(dir.path / "c" / "Games");
    std::ofstream(dir.file("c/Games/velmaro.cfg")) << "cfg";
    // The drive's root is c, one level below the temporary directory, so a path that climbed out
    // of it could meet this file.
    std::ofstream(dir.file("outside")) << "secret";
    Headless h;
    h.drive('C', dir.file("c"));
    std::vector<uint16_t> codes;
    h.run([&] {
        uint16_t handle = 0;
        // A .. at the root stays at the root, so the second name means C:\outside, which is not
        // there, and ESCAPE is made inside c.
        codes = {pc::dos_open("C:\\GAMES\\VELMARO.CFG", pc::DOS_READ, handle),
                 pc::dos_open("C:\\..\\..\\outside", pc::DOS_READ, handle),
                 pc::dos_mkdir("C:\\..\\ESCAPE")};
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<uint16_t>{0, 2, 0}));
    EXPECT_TRUE(fs::is_directory(dir.path / "c" / "ESCAPE"));
    EXPECT_FALSE(fs::exists(dir.path / "ESCAPE"));
}

TEST(DosFiles, BadArgumentsComeBackAsErrors) {
    Headless h;
    std::vector<uint16_t> codes;
    h.run([&] {
        uint16_t handle = 0, done = 0;
        uint32_t position = 0;
        // A null or empty name answers 3. Of the calls on handles that are not open, read and seek
        // answer 6 and write answers 0x1D.
        codes = {pc::dos_open(nullptr, pc::DOS_READ, handle),
                 pc::dos_open("", pc::DOS_READ, handle),
                 pc::dos_read(99, nullptr, 10, done),
                 pc::dos_write(7, nullptr, 10, done),
                 pc::dos_seek(5, 0, pc::DOS_SEEK_SET, position),
                 pc::dos_mkdir(nullptr),
                 pc::dos_rename(nullptr, "X")};
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<uint16_t>{3, 3, 6, 0x1D, 6, 3, 3}));
}

// ---- Common file services -----------------------------------------------------------------

TEST(CommonFiles, TextModeWritesCrLfAndReadsLinesBack) {
    TempDir dir;
    Headless h;
    h.drive('C', dir.path.string());
    std::vector<std::string> lines;
    h.run([&] {
        File f;
        file_open(f, "C:\\T.CFG", FileMode::WRITE, true);
        file_write_text(f, "VELMARO\nSOUND=1\n");
        file_close(f);
        file_open(f, "C:\\B.BIN", FileMode::WRITE);
        file_write_text(f, "a\nb");
        file_close(f);
        file_open(f, "C:\\L.TXT", FileMode::WRITE, true);
        // 85 letters do not fit the 80-byte line below: with its closing zero it holds 79, so the
        // line comes back as 79 and then 6.
        file_write_text(f, (std::string(85, 'x') + "\nend").c_str());
        file_close(f);
        char line[80];
        for (const char* name : {"C:\\T.CFG", "C:\\L.TXT"}) {
            file_open(f, name, FileMode::READ, true);
            while (file_read_line(f, line))
                lines.push_back(line);
            file_close(f);
        }
        return 0;
    });
    EXPECT_EQ(read_file(dir.file("T.CFG")), "VELMARO\r\nSOUND=1\r\n");
    EXPECT_EQ(read_file(dir.file("B.BIN")), "a\nb");
    EXPECT_EQ(lines, (std::vector<std::string>{"VELMARO", "SOUND=1", std::string(79, 'x'), "xxxxxx",
                                               "end"}));
}

TEST(CommonFiles, ByteReadsSeekAndSize) {
    TempDir dir;
    std::ofstream(dir.file("S.RAW"), std::ios::binary) << std::string(1000, 'a') + "\r\nz";
    Headless h;
    h.drive('C', dir.path.string());
    int32_t size = 0;
    std::vector<int> bytes;
    int missing = 1;
    uint16_t error = 0;
    h.run([&] {
        File f;
        missing = file_open(f, "C:\\NONE.RAW", FileMode::READ);
        error = f.error;
        file_open(f, "C:\\S.RAW", FileMode::READ);
        // Moves off the start, so that file_size() has a position to keep; left at the end, the
        // next read would give -1 and not a.
        file_read_byte(f);
        size = file_size(f);
        bytes.push_back(file_read_byte(f)); // the position survived the size query
        file_seek(f, 1000, pc::DOS_SEEK_SET);
        // Three bytes are left from position 1000 on; the fourth read is past the end and gives
        // -1. In binary mode \r and \n come through as they are.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(file_read_byte(f));
        file_close(f);
        return 0;
    });
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(error, pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(size, 1003);
    EXPECT_EQ(bytes, (std::vector<int>{'a', '\r', '\n', 'z', -1}));
}

// ---- Buffered line input --------------------------------------------------------------------

std::string buffered_line(Headless& h, uint8_t capacity) {
    std::string result;
    h.run([&] {
        // The DOS layout: the first byte is the room given, the second the length answered, and
        // the text starts at the third. The other bytes start as zero.
        uint8_t buffer[2 + 256] = {capacity};
        pc::dos_buffered_input(buffer);
        // The length leaves out the closing Enter; one more byte takes it along.
        result.assign(reinterpret_cast<char*>(buffer + 2), buffer[1] + 1u);
        return 0;
    });
    return result;
}

TEST(BufferedInput, EditingWithBackspaceEndsAtEnter) {
    Headless h;
    h.keys("abx").key(pc::KEY_BACKSPACE).keys("c\n");
    EXPECT_EQ(buffered_line(h, 63), "abc\r");
    EXPECT_EQ(h.text_row(0).substr(0, 4), "abc ");
}

TEST(BufferedInput, EscOnAnEmptyLineEndsItWithJustEsc) {
    Headless h;
    h.key(pc::KEY_ESC);
    // On an empty line Esc counts as the one character typed, with the \r after it, so the program
    // can tell it from a bare Enter.
    EXPECT_EQ(buffered_line(h, 63), "\x1b\r");
}

TEST(BufferedInput, EscOnATypedLineWipesItAndTheCapacityHolds) {
    Headless h;
    h.keys("xyz").key(pc::KEY_ESC).keys("12345").key(pc::KEY_ENTER);
    // The room of 4 includes the Enter, so three characters fit and 4 and 5 are refused. The Esc
    // only wiped xyz; input went on.
    EXPECT_EQ(buffered_line(h, 4), "123\r");
    EXPECT_EQ(h.text_row(0).substr(0, 4), "123 ");
}

TEST(BufferedInput, EveryKeyItCannotTakeRingsTheBell) {
    Headless h;
    h.key(pc::KEY_BACKSPACE).keys("12345").key(pc::KEY_UP).key(pc::KEY_TAB).key(pc::KEY_ENTER);
    EXPECT_EQ(buffered_line(h, 4), "123\r");
    EXPECT_EQ(h.bells(), 5) << "Backspace on the empty line, 4 and 5, Up and Tab";
}

// ---- Video, standard output, environment, console -------------------------------------------

TEST(BiosVideo, TextModeClearsAndScrollFillsWithTheAttribute) {
    Headless h;
    h.run([] {
        uint8_t* text = pc::host_pointer(pc::FarPtr{pc::TEXT_SEGMENT, 0}, 4000);
        text[0] = 'Q';
        pc::bios_set_video_mode(0x13);
        pc::bios_set_video_mode(0x03);
        text[160 * 3] = 'R';
        pc::bios_scroll_up(2, 0x1F, 1, 0, 3, 79); // R moves from row 3 to row 1
        return 0;
    });
    EXPECT_EQ(h.video_mode(), 0x03);
    EXPECT_EQ(h.text_row(0), std::string(80, ' '));
    EXPECT_EQ(h.text_row(1)[0], 'R');
    // The scroll moves rows 1 to 3 up by two, so 2 and 3 are new blanks in 0x1F; row 4 lies
    // outside and keeps 0x07.
    EXPECT_EQ(h.text_attribute(3, 5), 0x1F);
    EXPECT_EQ(h.text_attribute(4, 5), 0x07);
}

TEST(BiosVideo, StandardOutputReachesTheScreenAndTheHost) {
    Headless h;
    h.run([] {
        pc::dos_write_stdout("Cannot open RAW file\r\nMENU.RAW\r\n");
        return 1;
    });
    EXPECT_EQ(h.stdout_text(), "Cannot open RAW file\r\nMENU.RAW\r\n");
    EXPECT_EQ(h.text_row(1).substr(0, 8), "MENU.RAW");
    EXPECT_EQ(h.cursor_row(), 2);
}

TEST(BiosVideo, EachLineOfStandardOutputStartsAtColumnZero) {
    Headless h;
    h.run([] {
        pc::dos_write_stdout("\nVELMARO - ERROR\n----\n");
        pc::dos_write_stdout("Press any key...\n");
        return 1;
    });
    EXPECT_EQ(h.stdout_text(), "\nVELMARO - ERROR\n----\nPress any key...\n");
    // Rows are joined by newlines, without trailing blanks: three after the first rows and 21 more
    // make the 24 between 25 rows.
    EXPECT_EQ(h.text_screen(), "\nVELMARO - ERROR\n----\nPress any key..." + std::string(21, '\n'));
    EXPECT_EQ(h.cursor_column(), 0);
}

TEST(Environment, BlasterDescribesTheCardUnlessSetOtherwise) {
    pc::HardwareConfig config;
    config.sb_base_port = 0x240;
    config.sb_irq = 7;
    config.sb_dma = 3;
    Headless card(config), set, none([] {
        pc::HardwareConfig c;
        c.sound_blaster = false;
        return c;
    }());
    set.setenv("BLASTER", "A220 I5 D1 T4");
    std::string seen[3];
    auto read = [&](int i) {
        // i is copied because it ends with this call, before run() uses the lambda; seen is
        // captured by reference and outlives the runs.
        return [&, i] {
            const char* v = get_environment("BLASTER");
            seen[i] = v ? v : "(none)";
            return 0;
        };
    };
    card.run(read(0));
    set.run(read(1));
    none.run(read(2));
    // Base port, interrupt and DMA channel come from the configuration. A value set by the test
    // wins, and without a card the variable is not there at all.
    EXPECT_EQ(seen[0], "A240 I7 D3 T3");
    EXPECT_EQ(seen[1], "A220 I5 D1 T4");
    EXPECT_EQ(seen[2], "(none)");
}

TEST(Console, ColoursCursorFromOneAndClear) {
    Headless h;
    h.run([] {
        set_background_colour(BLUE);
        set_text_colour(LIGHT_GREY);
        // Clears with the colours set so far: blue, 1, in the high half of the attribute and light
        // grey, 7, in the low half, which makes the 0x17 found in the far corner.
        clear_screen();
        // Column first, both counted from 1: 29, 4 is column 28, row 3 for the read-back, and
        // seven letters on the cursor stands at 35.
        goto_xy(29, 4);
        set_text_colour(YELLOW);
        write_text("VELMARO");
        return 0;
    });
    EXPECT_EQ(h.text_row(3).substr(28, 7), "VELMARO");
    EXPECT_EQ(h.text_attribute(3, 28), 0x1E);
    EXPECT_EQ(h.text_attribute(24, 79), 0x17);
    EXPECT_EQ(h.cursor_column(), 35);
}

} // namespace
