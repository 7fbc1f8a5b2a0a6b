/*
 * Checks how a voyage becomes a save file and comes back: its file name, its byte layout, loading
 * of current and older formats, repair of bad values, failed writes, and the summary read without
 * loading. Saves and loads work on the global game_state, which the SaveTest fixture fills afresh
 * before each of its tests. Checks that touch the disk run the game's calls through on_machine in
 * a scratch directory, while checks of the format alone hand bytes straight to the decoder.
 * Offsets written as numbers count from the start of the file, header included.
 */
#include "contracts.h"
#include "directory_sync.h"
#include "game_state.h"
#include "logbook.h"
#include "save.h"
#include "save_fixtures.h"
#include "save_format.h"
#include "scratch_dir.h"
#include "world.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Bytes = std::string;

// Loads from memory into game_state, with no file and no machine, so a test can damage single
// bytes first. Returns 1 when the image was accepted.
int16_t load_bytes(const Bytes& file) {
    return load_save_image(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

// Entry 0 is the oldest, wherever it lies in the ring, so the result is in order of time and not
// of slots.
std::vector<std::string> logbook_texts() {
    std::vector<std::string> out;
    for (int16_t n = 0; n < game_state.log_count; ++n) {
        out.emplace_back(logbook_entry(n));
    }
    return out;
}

std::vector<std::string> ledger_texts() {
    std::vector<std::string> out;
    for (int16_t n = 0; n < game_state.ledger_count; ++n) {
        out.emplace_back(ledger_entry(n));
    }
    return out;
}

class SaveTest : public ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        // game_state outlives a test, so without this each one would start from what the one
        // before had left.
        game_state = sample_state();
    }
    // Filled by save_game and load_game with the file name they made from the captain's name, also
    // when the load fails.
    char file_name_[SAVE_FILE_NAME_SIZE] = {};
};

// Characters other than ASCII letters and digits are dropped before the eight are counted, so
// "../../etc/passwd" gives ETCPASSW and no separator can get into a path. Different captains can
// share a file: JOHN SMITH and JOHN SMITHSON both give JOHNSMIT. When nothing is left, or the name
// is null, CAPTAIN is used.
TEST(SaveFileName, KeepsEightLettersAndDigitsInUpperCase) {
    const struct {
        const char* captain;
        const char* file;
    } cases[] = {
        {"JOHN SMITH", "JOHNSMIT.SAV"},
        {"john smith", "JOHNSMIT.SAV"},
        {"JOHN SMITHSON", "JOHNSMIT.SAV"},
        {"A.B-C 7", "ABC7.SAV"},
        {"", "CAPTAIN.SAV"},
        {" .- ", "CAPTAIN.SAV"},
        {nullptr, "CAPTAIN.SAV"},
        {"1234567890", "12345678.SAV"},
        {"../../etc/passwd", "ETCPASSW.SAV"},
        {"C:\\DOS\\X", "CDOSX.SAV"},
        {"\xc9l\xe9na", "LNA.SAV"},
    };
    for (const auto& c : cases) {
        char name[SAVE_FILE_NAME_SIZE];
        save_file_name(c.captain, name);
        EXPECT_STREQ(name, c.file) << (c.captain ? c.captain : "(null)");
    }
}

// Pins the layout with literal offsets, so that a change to the encoder which would make existing
// saves unreadable fails here even if the decoder changes with it.
TEST(SaveFormat, PacksFieldsLittleEndianAtTheirOffsets) {
    const GameState s = sample_state();
    const Bytes file = encode(s);
    ASSERT_EQ(file.size(), 3246u);
    // The length is given because the literal holds zero bytes. The eight letters and digits are
    // followed by a zero and then version 6, low byte first.
    EXPECT_EQ(file.substr(0, 11), Bytes("NAUTIC30\0\x06\0", 11));
    EXPECT_EQ(file.substr(11, 17), Bytes("JOHN SMITH\0\0\0\0\0\0\0", 17));
    EXPECT_EQ(le16_at(file, 28), 4);
    EXPECT_EQ(le16_at(file, 30), 31000);
    EXPECT_EQ(le16_at(file, 44), 2);
    EXPECT_EQ(le16_at(file, 74), -1);
    EXPECT_EQ(le16_at(file, 84), s.contract_hours);
    EXPECT_EQ(file.substr(86, 20), Bytes("SILK", 4) + Bytes(16, '\0'));
    EXPECT_EQ(le16_at(file, 106), -7);
    // The hold starts at 106 with two bytes for each good, so 116 is good 5: 10 * 5 - 7 = 43.
    EXPECT_EQ(le16_at(file, 116), 43);
    EXPECT_EQ(le16_at(file, 118), 5);
    EXPECT_EQ(le16_at(file, 120), 5);
    // Log entries start at 122 and are 64 bytes wide, so slot 1 is at 186.
    EXPECT_EQ(file.substr(122 + 64, 16), "01.05.1488 LOG 1");
    EXPECT_EQ(le16_at(file, 1658), 10);
    // Standings start at 1658, so port 7 is at 1672 with 10 + 7 * 11 = 87.
    EXPECT_EQ(le16_at(file, 1672), 87);
    EXPECT_EQ(le16_at(file, 1674), 3);
    EXPECT_EQ(le16_at(file, 1676), 3);
    EXPECT_EQ(file.substr(1678 + 128, 22), "02.05.1488 +3 SOLD SIL");
    EXPECT_EQ(le16_at(file, 3214), 1);
    EXPECT_EQ(le16_at(file, 3228), 8);
    EXPECT_EQ(le16_at(file, 3230), 24);
    // The hours of port 7, 24 + 7, fill the last two of the 3246 bytes.
    EXPECT_EQ(le16_at(file, 3244), 31);
}

TEST_F(SaveTest, SaveThenLoadRoundTripsByteForByte) {
    ASSERT_EQ(on_machine([&] { return save_game(file_name_); }), 1);
    EXPECT_STREQ(file_name_, "JOHNSMIT.SAV");
    const Bytes saved = read_file("JOHNSMIT.SAV");
    EXPECT_EQ(saved, encode(sample_state()));

    // Wiped so that the loaded values cannot be left over from before the save.
    game_state = GameState{};
    const uint32_t loads = games_loaded(); // the board and the lists start again from the first
    char loaded_name[SAVE_FILE_NAME_SIZE];
    // A different name that shortens to the same eight characters opens the same file.
    ASSERT_EQ(on_machine([&] { return load_game("john smithson", loaded_name); }), 1);
    EXPECT_STREQ(loaded_name, "JOHNSMIT.SAV");
    EXPECT_EQ(encode(game_state), saved);
    EXPECT_EQ(games_loaded(), loads + 1);

    // This second save replaces an existing file, where the first made a new one. The bytes must
    // match and no temporary file may remain.
    ASSERT_EQ(on_machine([&] { return save_game(file_name_); }), 1);
    EXPECT_EQ(read_file("JOHNSMIT.SAV"), saved);
    EXPECT_FALSE(std::filesystem::exists("JOHNSMIT.TMP"));
}

// The fallback touches only the file name; the stored name stays empty and the file keeps its full
// size.
TEST_F(SaveTest, EmptyCaptainNameSavesAsCaptain) {
    game_state.captain_name[0] = 0;
    ASSERT_EQ(on_machine([&] { return save_game(file_name_); }), 1);
    EXPECT_STREQ(file_name_, "CAPTAIN.SAV");
    EXPECT_EQ(read_file("CAPTAIN.SAV").size(), SAVE_FILE_BYTES);
}

TEST_F(SaveTest, RefusedFilesLeaveTheGameUntouched) {
    const Bytes good = encode(sample_state());
    Bytes wrong_version = good;
    // Bytes 9 and 10 hold the version, low byte first. This makes it 5, which does not belong to
    // the current magic.
    wrong_version[9] = 5;
    Bytes old_magic_new_version = good;
    std::memcpy(old_magic_new_version.data(), "NAUTIC18", 8);
    Bytes lower_case = good;
    std::memcpy(lower_case.data(), "nautic30", 8);
    Bytes high_version_byte = good;
    // With the low byte still 6 this reads as 256 + 6 = 262, so a loader that looked at the low
    // byte alone would accept it.
    high_version_byte[10] = 1;

    // Whole files of versions 1 to 5 have 118, 1658, 1666, 3206 and 3222 bytes; the short ones
    // here lack just the last byte.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", ""},
        {"magic only", good.substr(0, 9)},
        {"no whole version", good.substr(0, 10)},
        {"header only", good.substr(0, 11)},
        {"one byte short", good.substr(0, SAVE_FILE_BYTES - 1)},
        {"unknown magic", header("NAUTIC99", 6) + good.substr(11)},
        {"current magic, version 5", wrong_version},
        {"version 1 magic, version 6", old_magic_new_version},
        {"magic in lower case", lower_case},
        {"version 262", high_version_byte},
        {"version 1 short", old_version_file(sample_state(), 1).substr(0, 117)},
        {"version 2 short", old_version_file(sample_state(), 2).substr(0, 1657)},
        {"version 3 short", old_version_file(sample_state(), 3).substr(0, 1665)},
        {"version 4 short", old_version_file(sample_state(), 4).substr(0, 3205)},
        {"version 5 short", old_version_file(sample_state(), 5).substr(0, 3221)},
    };
    GameState before = sample_state();
    // Makes the game in memory differ from the one in the files, so that a load which went partly
    // through would show.
    before.captain_name[0] = 'X';
    for (const auto& c : cases) {
        // Set again for each case, so a failure in one does not spoil the next.
        game_state = before;
        const uint32_t loads = games_loaded();
        write_file("JOHNSMIT.SAV", c.file);
        EXPECT_EQ(on_machine([&] { return load_game("JOHN SMITH", file_name_); }), 0) << c.what;
        EXPECT_EQ(encode(game_state), encode(before)) << c.what;
        // The count of loads must stand still too, since it tells other code to start its lists
        // again.
        EXPECT_EQ(games_loaded(), loads) << c.what;
    }
}

TEST_F(SaveTest, MissingOrUnreadableFileFails) {
    const Bytes before = encode(game_state);
    EXPECT_EQ(on_machine([&] { return load_game("NOBODY", file_name_); }), 0);
    EXPECT_STREQ(file_name_, "NOBODY.SAV");
    // A directory under the save's name can be found but not read as a file, and has to fail like
    // a missing one.
    std::filesystem::create_directory("NOBODY.SAV");
    EXPECT_EQ(on_machine([&] { return load_game("NOBODY", file_name_); }), 0);
    EXPECT_EQ(encode(game_state), before);
}

TEST_F(SaveTest, ExtraBytesAndTheMagicTerminatorAreIgnored) {
    Bytes file = encode(sample_state());
    // Byte 8 is the zero after the magic. The loader does not check it, and it ignores what
    // follows the bytes it needs.
    file[8] = 'X';
    file += "TRAILING";
    game_state = GameState{};
    ASSERT_EQ(load_bytes(file), 1);
    EXPECT_EQ(encode(game_state), encode(sample_state()));
}

// Each bad value lies just outside or well beyond its range, and the load still succeeds. Fields
// that belong together are repaired together, while good neighbours such as standing[0] and
// port_event[5] stay as they were.
TEST_F(SaveTest, ValidationRepairsOnlyTheCheckedFields) {
    GameState s = sample_state();
    s.port = 8;
    s.difficulty = 7;
    s.ship_type = 9;
    s.log_count = 30;
    s.ledger_head = 24;
    s.standing[1] = 101;
    s.standing[2] = -1;
    s.port_event[3] = 9;
    s.port_event_hours[4] = -5;
    s.hull = -40;
    s.ducats = -100;
    s.contract_to = 99;
    ASSERT_EQ(load_bytes(encode(s)), 1);
    const GameState& g = game_state;
    EXPECT_EQ(g.port, 0);
    EXPECT_EQ(g.difficulty, DIFFICULTY_NORMAL);
    EXPECT_EQ(g.has_ship, 0);
    // A ship type out of range takes the ship away: has_ship drops from 1 to 0 and the type
    // becomes -1.
    EXPECT_EQ(g.ship_type, -1);
    EXPECT_EQ(g.log_count, 0);
    // The stored head, 5, was valid, but a bad count of 30 empties the whole ring, so the head
    // goes back to 0 with it.
    EXPECT_EQ(g.log_head, 0);
    EXPECT_EQ(g.ledger_count, 3);
    // The other way round a bad head is reset alone, and the count of 3 stays.
    EXPECT_EQ(g.ledger_head, 0);
    EXPECT_EQ(g.standing[0], 10);
    // Standings run from 0 to 100, so both 101 and -1 fall back to the middle value, 50.
    EXPECT_EQ(g.standing[1], 50);
    EXPECT_EQ(g.standing[2], 50);
    EXPECT_EQ(g.port_event[3], 0);
    EXPECT_EQ(g.port_event_hours[3], 0);
    EXPECT_EQ(g.port_event[4], 0);
    // An event and its hours stand or fall together: the type 9 clears its valid hours, and the
    // hours -5 clear a valid type.
    EXPECT_EQ(g.port_event_hours[4], 0);
    EXPECT_EQ(g.port_event[5], 6);
    // Taken as stored: the rules cope with them.
    EXPECT_EQ(g.crew, s.crew);
    EXPECT_EQ(g.cargo_capacity, s.cargo_capacity);
    EXPECT_EQ(g.hull, -40);
    EXPECT_EQ(g.ducats, -100);
    EXPECT_EQ(g.contract_to, 99);
}

// The same checks at the lower end. The bad log head leaves the count of 5 in place, and the bad
// ledger count empties the ledger.
TEST_F(SaveTest, NegativeCountersAndHeadsAreRepaired) {
    GameState s = sample_state();
    s.port = -1;
    s.difficulty = -1;
    s.ship_type = -2;
    s.log_head = -1;
    s.ledger_count = -1;
    ASSERT_EQ(load_bytes(encode(s)), 1);
    EXPECT_EQ(game_state.port, 0);
    EXPECT_EQ(game_state.difficulty, 1);
    EXPECT_EQ(game_state.ship_type, -1);
    EXPECT_EQ(game_state.log_count, 5);
    EXPECT_EQ(game_state.log_head, 0);
    EXPECT_EQ(game_state.ledger_count, 0);
}

// Every text field is filled to its last byte with no terminator. The loader has to give up the
// last character for one, so 17 bytes load as 16 letters, 20 as 19 and 64 as 63. Without that,
// reading a text would run on into the next field.
TEST_F(SaveTest, TextsEndWithinTheirFieldsAfterLoading) {
    Bytes file = encode(sample_state());
    std::memset(file.data() + 11, 'N', 17);
    std::memset(file.data() + 86, 'G', 20);
    std::memset(file.data() + 122, 'L', 24 * 64);
    std::memset(file.data() + 1678, 'D', 24 * 64);
    ASSERT_EQ(load_bytes(file), 1);
    EXPECT_EQ(std::string(game_state.captain_name), std::string(16, 'N'));
    EXPECT_EQ(std::string(game_state.contract_goods), std::string(19, 'G'));
    for (int i = 0; i < RECORD_RING_SIZE; ++i) {
        EXPECT_EQ(std::string(game_state.log[i].text), std::string(63, 'L'));
        EXPECT_EQ(std::string(game_state.ledger[i].text), std::string(63, 'D'));
    }
}

TEST_F(SaveTest, Version1FillsWhatItLacksWithoutAnEntry) {
    Bytes file = old_version_file(sample_state(), 1);
    ASSERT_EQ(file.size(), 118u);
    // Texts are copied up to their terminator and cut to their width.
    std::memcpy(file.data() + 11, "AB\0GARBAGE", 10);
    // Fills the goods field with no terminator, so the old format's loader has to cut it to 19
    // letters as well.
    std::memset(file.data() + 86, 'G', 20);
    ASSERT_EQ(load_bytes(file), 1);
    const GameState& g = game_state;
    // All 17 bytes are compared: what stood after the terminator in the file must be gone, or it
    // would be written into the next save.
    EXPECT_EQ(0, std::memcmp(g.captain_name, "AB\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 17));
    EXPECT_EQ(std::string(g.contract_goods), std::string(19, 'G'));
    const GameState s = sample_state();
    EXPECT_EQ(g.ducats, s.ducats);
    EXPECT_EQ(g.contract_hours, s.contract_hours);
    EXPECT_EQ(g.hold[5], s.hold[5]);
    // Unlike versions 2 to 5, a version 1 file gets no migration entry, so the logbook stays
    // empty.
    EXPECT_EQ(g.log_count, 0);
    EXPECT_EQ(g.ledger_count, 0);
    for (int p = 0; p < PORT_COUNT; ++p) {
        EXPECT_EQ(g.standing[p], 50);
        EXPECT_EQ(g.port_event[p], 0);
        EXPECT_EQ(g.port_event_hours[p], 0);
    }
}

TEST_F(SaveTest, Version2KeepsTheLogbookAndAddsTheMigrationEntry) {
    ASSERT_EQ(load_bytes(old_version_file(sample_state(), 2)), 1);
    // The new entry comes after the five old ones. It is dated from the voyage itself, day 3 of
    // month 6 in 1488, and names the magic the file had.
    EXPECT_EQ(logbook_texts(),
              (std::vector<std::string>{"01.05.1488 LOG 0", "01.05.1488 LOG 1", "01.05.1488 LOG 2",
                                        "01.05.1488 LOG 3", "01.05.1488 LOG 4",
                                        "03.06.1488 NAUTIC22 SAVE MIGRATED"}));
    EXPECT_EQ(game_state.ledger_count, 0);
    for (int p = 0; p < PORT_COUNT; ++p) {
        EXPECT_EQ(game_state.standing[p], 50);
        EXPECT_EQ(game_state.port_event[p], 0);
    }
}

// With 24 entries and the head at 5, slot 5 holds the oldest. The migration entry overwrites it
// and the head moves to 6, so entry n is now in slot (6 + n) % 24: entry 0 in slot 6, entry 22 in
// slot 4 and entry 23 in slot 5.
TEST_F(SaveTest, Version2WithAFullLogbookDropsTheOldestEntry) {
    GameState s = sample_state();
    s.log_count = 24;
    s.log_head = 5;
    for (int i = 0; i < RECORD_RING_SIZE; ++i) {
        std::snprintf(s.log[i].text, RECORD_TEXT_SIZE, "ENTRY %d", i);
    }
    ASSERT_EQ(load_bytes(old_version_file(s, 2)), 1);
    EXPECT_EQ(game_state.log_count, 24);
    EXPECT_EQ(game_state.log_head, 6);
    EXPECT_STREQ(logbook_entry(0), "ENTRY 6");
    EXPECT_STREQ(logbook_entry(22), "ENTRY 4");
    EXPECT_STREQ(logbook_entry(23), "03.06.1488 NAUTIC22 SAVE MIGRATED");
}

TEST_F(SaveTest, Version3KeepsFourStandings) {
    GameState s = sample_state();
    // Repair applies to old files too, so this 200 loads as 50. Ports 4 to 7, which the file does
    // not cover, get the same 50.
    s.standing[2] = 200;
    ASSERT_EQ(load_bytes(old_version_file(s, 3)), 1);
    const int16_t expected[PORT_COUNT] = {10, 21, 50, 43, 50, 50, 50, 50};
    for (int p = 0; p < PORT_COUNT; ++p) {
        EXPECT_EQ(game_state.standing[p], expected[p]) << p;
        EXPECT_EQ(game_state.port_event[p], 0);
    }
    EXPECT_EQ(game_state.ledger_count, 0);
    EXPECT_EQ(game_state.log_count, 6);
    EXPECT_STREQ(logbook_entry(5), "03.06.1488 NAUTIC23 SAVE MIGRATED");
}

TEST_F(SaveTest, Version4KeepsTheLedgerAndHasNoEvents) {
    ASSERT_EQ(load_bytes(old_version_file(sample_state(), 4)), 1);
    EXPECT_EQ(ledger_texts(),
              (std::vector<std::string>{"02.05.1488 +1 SOLD SILK", "02.05.1488 +2 SOLD SILK",
                                        "02.05.1488 +3 SOLD SILK"}));
    // The first four standings come from the file, 10 + p * 11, and the rest take the default.
    const int16_t expected[PORT_COUNT] = {10, 21, 32, 43, 50, 50, 50, 50};
    for (int p = 0; p < PORT_COUNT; ++p) {
        EXPECT_EQ(game_state.standing[p], expected[p]) << p;
        EXPECT_EQ(game_state.port_event[p], 0);
        EXPECT_EQ(game_state.port_event_hours[p], 0);
    }
    EXPECT_EQ(game_state.log_count, 6);
    EXPECT_STREQ(logbook_entry(5), "03.06.1488 NAUTIC24 SAVE MIGRATED");
}

TEST_F(SaveTest, Version5KeepsTheEventsOfFourPorts) {
    ASSERT_EQ(load_bytes(old_version_file(sample_state(), 5)), 1);
    // Ports 4 to 7 have no event in a version 5 file and load as 0 with 0 hours, although
    // sample_state gives them events.
    const int16_t types[PORT_COUNT] = {1, 2, 3, 4, 0, 0, 0, 0};
    const int16_t hours[PORT_COUNT] = {24, 25, 26, 27, 0, 0, 0, 0};
    for (int p = 0; p < PORT_COUNT; ++p) {
        EXPECT_EQ(game_state.port_event[p], types[p]) << p;
        EXPECT_EQ(game_state.port_event_hours[p], hours[p]) << p;
    }
    EXPECT_EQ(game_state.ledger_count, 3);
    EXPECT_EQ(game_state.log_count, 6);
    EXPECT_STREQ(logbook_entry(5), "03.06.1488 NAUTIC25 SAVE MIGRATED");
}

// The counters have to be repaired before the migration entry is added: 30 and 99 become 0 and 0,
// and the entry then makes both 1. Version 1 is left out because it has no log and gets no entry.
TEST_F(SaveTest, DamagedLogCountersInOldVersionsLeaveOnlyTheMigrationEntry) {
    for (int16_t version = 2; version <= 5; ++version) {
        GameState s = sample_state();
        s.log_count = 30;
        s.log_head = 99;
        s.ledger_count = 99;
        ASSERT_EQ(load_bytes(old_version_file(s, version)), 1) << version;
        EXPECT_EQ(game_state.log_count, 1) << version;
        EXPECT_EQ(game_state.log_head, 1) << version;
        EXPECT_EQ(game_state.ledger_count, 0) << version;
        // Skips the date and the space after it, 11 characters such as "03.06.1488 ".
        EXPECT_EQ(std::string(logbook_entry(0)).substr(11),
                  std::string("NAUTIC2") + char('0' + version) + " SAVE MIGRATED")
            << version;
    }
}

TEST_F(SaveTest, FailedWriteKeepsThePreviousSave) {
    ASSERT_EQ(on_machine([&] { return save_game(file_name_); }), 1);
    const Bytes previous = read_file("JOHNSMIT.SAV");
    game_state.ducats = 7;

    // The disk fills up part way through the new file.
    rlimit saved_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
    rlimit small = saved_limit;
    // Smaller than the 3246 bytes of a save, so writing fails part way. Only the soft limit is
    // lowered, because an ordinary process cannot raise its hard limit again.
    small.rlim_cur = 1000;
    // By default SIGXFSZ ends the process when the limit is passed. Ignored, it lets the write
    // fail with EFBIG, the error the message below names.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string errors;
    const int16_t answer = on_machine([&] { return save_game(file_name_); }, &errors);
    // Put back before the checks, so that nothing they write or read is affected by the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(answer, 0);
    EXPECT_EQ(read_file("JOHNSMIT.SAV"), previous);
    EXPECT_FALSE(std::filesystem::exists("JOHNSMIT.TMP"));
    EXPECT_EQ(errors, std::string(program_invocation_short_name) + ": cannot save " +
                          (dir_ / "JOHNSMIT.SAV").string() + ": File too large\n");
}

TEST_F(SaveTest, SaveThatCannotBeCreatedKeepsThePreviousSave) {
    ASSERT_EQ(on_machine([&] { return save_game(file_name_); }), 1);
    const Bytes previous = read_file("JOHNSMIT.SAV");
    game_state.ducats = 7;
    // A directory in the temporary file's place stops the save before a byte is written.
    std::filesystem::create_directory("JOHNSMIT.TMP");
    EXPECT_EQ(on_machine([&] { return save_game(file_name_); }), 0);
    EXPECT_EQ(read_file("JOHNSMIT.SAV"), previous);
}

TEST_F(SaveTest, SaveThatCannotReplaceTheOldFileFails) {
    // Here the temporary file can be written in full and the failure comes at the rename, since a
    // file cannot replace a directory. The temporary file must still be cleared away.
    std::filesystem::create_directories("JOHNSMIT.SAV/KEEP");
    std::string errors;
    EXPECT_EQ(on_machine([&] { return save_game(file_name_); }, &errors), 0);
    EXPECT_TRUE(std::filesystem::is_directory("JOHNSMIT.SAV/KEEP"));
    EXPECT_FALSE(std::filesystem::exists("JOHNSMIT.TMP"));
    EXPECT_EQ(errors, std::string(program_invocation_short_name) + ": cannot save " +
                          (dir_ / "JOHNSMIT.SAV").string() + ": Is a directory\n");
}

// A rename is only sure to survive a power loss once the directory itself is synced, so the order
// matters as well as the sync. The first save gives the second one a file to replace, and the
// changed ducats tell the two apart.
TEST_F(SaveTest, TheNewNameIsSyncedIntoItsDirectoryAfterTheRename) {
    ASSERT_EQ(on_machine([&] { return save_game(file_name_); }), 1);
    game_state.ducats = 7;
    const Bytes replacing = encode(game_state);
    std::vector<std::string> synced;
    pc::watch_directory_syncs([&](const std::string& directory) {
        synced.push_back(directory);
        // At the sync the new save already stands under its own name.
        EXPECT_EQ(read_file("JOHNSMIT.SAV"), replacing);
        EXPECT_FALSE(std::filesystem::exists("JOHNSMIT.TMP"));
    });
    const int16_t answer = on_machine([&] { return save_game(file_name_); });
    // The watcher holds references to this test's locals, so it must be removed before they go out
    // of scope.
    pc::watch_directory_syncs(nullptr);
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(synced.size(), 1u);
    // An empty path stands for the current directory, and equivalent() needs a path that exists,
    // hence the ".".
    EXPECT_TRUE(std::filesystem::equivalent(synced[0].empty() ? "." : synced[0], dir_));
}

} // namespace

namespace {

TEST_F(SaveTest, ReadSaveSummaryTellsMissingDamagedAndWhatTheSaveHolds) {
    GameState other = sample_state();
    std::strcpy(other.captain_name, "ANNA BELL");
    other.port = PORT_ATHENS;
    other.day = 9;
    other.month = 11;
    other.year = 1488;
    other.ducats = 4321;
    write_file("CURRENT.SAV", encode(other));
    write_file("OLD.SAV", old_version_file(other, 1));
    write_file("SHORT.SAV", encode(other).substr(0, 3245));
    // The size is right, 11 + 3235 = 3246 bytes, so only the mismatch of magic and version can
    // mark it as damaged.
    write_file("ODD.SAV", Bytes("NAUTIC30\0\x05\0", 11) + Bytes(3235, 'x'));
    std::filesystem::create_directory("DIR.SAV");
    const struct {
        const char* file;
        SaveFileState state;
        const char* captain;
    } cases[] = {
        {"CURRENT.SAV", SaveFileState::READABLE, "ANNA BELL"},
        {"OLD.SAV", SaveFileState::READABLE, "ANNA BELL"},
        {"NONE.SAV", SaveFileState::MISSING, ""},
        {"NODIR\\NONE.SAV", SaveFileState::MISSING, ""},
        {"SHORT.SAV", SaveFileState::DAMAGED, ""},
        {"ODD.SAV", SaveFileState::DAMAGED, ""},
        {"DIR.SAV", SaveFileState::DAMAGED, ""},
    };
    for (const auto& c : cases) {
        SaveSummary summary;
        // Left-over text that a missing or damaged file has to clear, as the expected empty names
        // show.
        std::strcpy(summary.captain_name, "X");
        const SaveFileState state = on_machine([&] { return read_save_summary(c.file, summary); });
        EXPECT_EQ(state, c.state) << c.file;
        EXPECT_STREQ(summary.captain_name, c.captain) << c.file;
        const bool held = c.state == SaveFileState::READABLE;
        EXPECT_EQ(summary.port, held ? PORT_ATHENS : 0) << c.file;
        EXPECT_EQ(summary.ducats, held ? 4321 : 0) << c.file;
        // Packs the date into one number to compare: 9 * 10000 + 11 * 100 + 88 = 91188.
        EXPECT_EQ(summary.day * 10000 + summary.month * 100 + summary.year % 100, held ? 91188 : 0)
            << c.file;
    }
    // A port out of range reads as the port the game would load it at.
    other.port = 12;
    write_file("FARAWAY.SAV", encode(other));
    SaveSummary faraway;
    on_machine([&] { return read_save_summary("FARAWAY.SAV", faraway); });
    EXPECT_EQ(faraway.port, 0);
}

// A file counts as a save at all only if it begins with the magic's letters and two digits. After
// that, a cut file or a magic that does not match its version is damaged, and only a later magic
// together with a later version is taken as a newer format.
TEST(SaveImageSummary, TellsWhyAFileWouldNotLoad) {
    const Bytes good = encode(sample_state());
    Bytes unknown_version = good;
    unknown_version[9] = 5;
    const struct {
        const char* what;
        Bytes file;
        SaveImageVerdict verdict;
    } cases[] = {
        {"empty", "", SaveImageVerdict::NOT_A_SAVE},
        {"text", "HELENA sailed to Venice\n", SaveImageVerdict::NOT_A_SAVE},
        {"magic in lower case", "nautic30" + good.substr(8), SaveImageVerdict::NOT_A_SAVE},
        {"no digits after the name", "NAUTICAL" + good.substr(8), SaveImageVerdict::NOT_A_SAVE},
        {"magic only", good.substr(0, 8), SaveImageVerdict::DAMAGED},
        {"one byte short", good.substr(0, SAVE_FILE_BYTES - 1), SaveImageVerdict::DAMAGED},
        {"current magic, version 5", unknown_version, SaveImageVerdict::DAMAGED},
        {"old magic, later version", header("NAUTIC18", 7) + good.substr(11),
         SaveImageVerdict::DAMAGED},
        {"later magic and version", header("NAUTIC31", 7) + good.substr(11),
         SaveImageVerdict::NEWER_VERSION},
        {"current", good, SaveImageVerdict::READABLE},
        {"version 1", old_version_file(sample_state(), 1), SaveImageVerdict::READABLE},
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.file.data());
        SaveSummary summary;
        EXPECT_EQ(summarize_save_image(bytes, c.file.size(), summary), c.verdict) << c.what;
    }
}

TEST(SaveImageSummary, ReadsAnOldVoyageWithoutLoadingIt) {
    // Emptied so that the last check can show the summary leaves the voyage in memory alone.
    game_state = GameState{};
    const Bytes file = old_version_file(sample_state(), 3);
    SaveSummary summary;
    EXPECT_EQ(
        summarize_save_image(reinterpret_cast<const uint8_t*>(file.data()), file.size(), summary),
        SaveImageVerdict::READABLE);
    EXPECT_STREQ(summary.captain_name, "JOHN SMITH");
    EXPECT_EQ(summary.ducats, 31000);
    EXPECT_EQ(encode(game_state), encode(GameState{}));
}

TEST_F(SaveTest, ChangesCountFromTheLastSaveOrLoad) {
    // Takes the present game as the point from which changes count.
    forget_unsaved_changes();
    EXPECT_FALSE(has_unsaved_changes());
    game_state.hour = static_cast<int16_t>(game_state.hour + 1);
    EXPECT_TRUE(has_unsaved_changes());
    ASSERT_EQ(on_machine([&] { return save_game(file_name_); }), 1);
    EXPECT_FALSE(has_unsaved_changes());
    game_state.ducats = 1;
    EXPECT_TRUE(has_unsaved_changes());
    ASSERT_EQ(on_machine([] { return load_game_file("JOHNSMIT.SAV"); }), 1);
    EXPECT_FALSE(has_unsaved_changes());
    // The hour was changed before the save, so it comes back as 18; the later change to ducats is
    // dropped by the load.
    EXPECT_EQ(game_state.hour, sample_state().hour + 1);
    // A failed load changes nothing, so what was unsaved stays unsaved.
    game_state.ducats = 2;
    EXPECT_EQ(on_machine([] { return load_game_file("NONE.SAV"); }), 0);
    EXPECT_TRUE(has_unsaved_changes());
}

} // namespace
