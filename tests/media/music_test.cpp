/*
 * Checks the music code from the register writes up to whole songs, running it on the harness's
 * machine. SongFile builds a DMS1 song in memory, write_bytes puts it on disk, and song_load reads
 * it back. Register tests compare the machine's log of OPL writes, often from an index taken just
 * before the call. Timing tests use trace, which pumps the player against the machine's clock and
 * keeps only the changes. Driver, song table and music_state outlive a single call, so MusicTest
 * resets the driver before each test; to be heard, a song needs music_init, song_load and
 * song_play in that order.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "config.h"
#include "devices.h"
#include "media_fixtures.h"
#include "music.h"
#include "opl.h"
#include "song_player.h"

using namespace media_test;

namespace {

// The BIOS tick count restarts at midnight after this many ticks. Spread over 86,400 seconds that
// is about 18.2 ticks a second, or roughly 55 ms a tick.
constexpr int32_t TICKS_PER_DAY = 0x1800B0;

// A DMS1 song; rows are (note, octave) for channels 0, 1, 2.
struct SongFile {
    // One row, built by count and value: GCC 12 warns of an initializer list of arrays here.
    std::vector<std::array<uint8_t, 6>> rows =
        std::vector<std::array<uint8_t, 6>>(1, std::array<uint8_t, 6>{0, 4, 4, 4, 7, 4});
    // One length serves all rows of the file. The tests below expect 0 and 0x8000 to be refused
    // and 0x7FFF to be accepted.
    uint16_t row_ms = 260;
    // Silence after each row. Unlike the row length it may be 0, and it then still takes one tick
    // when played.
    uint16_t gap_ms = 100;
    uint8_t version = 1;
    // Kept apart from rows so that a header can claim 0 or 33 rows whatever data follows it.
    int row_count = -1; // -1: the number of rows
    uint8_t channels = 3;

    // The header takes 11 bytes: magic at 0 to 3, version at 4, row count at 5, channels at 6, row
    // length at 7 and 8, gap at 9 and 10, low bytes first. Six bytes a row follow, so a one-row
    // song is 17 bytes long. Tests that cut or patch the result count on these offsets.
    Bytes bytes() const {
        Bytes out = {'D',
                     'M',
                     'S',
                     '1',
                     version,
                     static_cast<uint8_t>(row_count < 0 ? rows.size() : row_count),
                     channels,
                     static_cast<uint8_t>(row_ms & 0xFF),
                     static_cast<uint8_t>(row_ms >> 8),
                     static_cast<uint8_t>(gap_ms & 0xFF),
                     static_cast<uint8_t>(gap_ms >> 8)};
        for (const auto& row : rows) {
            out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }
};

// Note 255 lies outside 0 to 11, so the loader stores it as -1 and the player keys nothing on for
// it.
constexpr std::array<uint8_t, 6> REST_ROW = {255, 4, 255, 4, 255, 4};

// The player as a test sees it change, with the tick it changed at (counted from the start).
struct PlayerStep {
    int32_t tick;
    int16_t row;
    int16_t in_gap;
    int16_t playing;
    // Taken from the global music_state, not from the player: 1 during the intro song, 2 during
    // the main song, and 0 when song_play is called directly.
    int16_t state;
    // The tick takes part in the comparison, so the right change at the wrong tick fails. For the
    // same reason trace can't use this operator to look for changes and compares the other four
    // fields itself.
    bool operator==(const PlayerStep&) const = default;
};

// Lets googletest print readable steps when two traces differ; it has to stay in the namespace of
// PlayerStep to be found.
std::ostream& operator<<(std::ostream& out, const PlayerStep& s) {
    return out << "{tick " << s.tick << " row " << s.row << " gap " << s.in_gap << " playing "
               << s.playing << " state " << s.state << "}";
}

class MusicTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The driver is module-wide: bring it back to "not ready, nothing loaded" on a machine
        // of its own, then start each test on a fresh one.
        on_machine([] {
            // Shutting down needs a driver that is ready, so it is first initialised, whatever the
            // previous test left behind. The writes this makes go to the machine that
            // reset_machine replaces just below.
            if (music_init(0)) {
                music_shutdown();
            }
        });
        reset_machine();
    }

    void TearDown() override {
        // A global that would otherwise carry over into the next test.
        sound_enabled = 0;
        MediaTest::TearDown();
    }

    static std::vector<pc::OplWrite> writes() { return harness().opl_writes(); }

    // Drops all but register and value from the log, starting at index from. When nothing was
    // written since that index the result is empty, which is what the cases with a bad channel or
    // note expect.
    static std::vector<std::pair<uint8_t, uint8_t>> registers(size_t from = 0) {
        std::vector<std::pair<uint8_t, uint8_t>> out;
        const auto& log = harness().opl_writes();
        for (size_t i = from; i < log.size(); ++i) {
            out.emplace_back(log[i].reg, log[i].value);
        }
        return out;
    }

    // Ticks since midnight as the BIOS counts them on this machine.
    static int32_t tick_now() {
        pc::Clock& clock = harness().machine().clock();
        const int64_t day_ns = 86400LL * 1000000000;
        const int64_t since_midnight = (clock.time_of_day_at_start_ns() + clock.now_ns()) % day_ns;
        // The time is cut to microseconds before multiplying: a full day in nanoseconds times
        // TICKS_PER_DAY is about 1.4e20 and would overflow int64_t, while in microseconds it is
        // about 1.4e17.
        return static_cast<int32_t>(since_midnight / 1000 * TICKS_PER_DAY / (day_ns / 1000));
    }

    // Runs `start`, then `pump` once a millisecond or so for `ticks` ticks, noting every change.
    static std::vector<PlayerStep> trace(const std::function<void()>& start,
                                         const std::function<void()>& pump, int32_t ticks) {
        const int32_t first = tick_now();
        const auto elapsed = [first] {
            // Stays right when the count restarts at midnight. From a first tick of 1573020 to a
            // current tick of 5 the difference is -1573015, and adding the day's 1573040 gives 25.
            // The second remainder brings differences that were not negative back into range.
            return ((tick_now() - first) % TICKS_PER_DAY + TICKS_PER_DAY) % TICKS_PER_DAY;
        };
        std::vector<PlayerStep> steps;
        // Keeps a step only if something besides the tick differs from the last one kept, so
        // hundreds of idle pumps leave no trace.
        const auto note = [&](int32_t tick) {
            const MusicPlayer& p = music_player();
            const PlayerStep step{tick, p.row, p.in_gap, p.playing, music_state};
            if (steps.empty() || steps.back().row != step.row ||
                steps.back().in_gap != step.in_gap || steps.back().playing != step.playing ||
                steps.back().state != step.state) {
                steps.push_back(step);
            }
        };
        start();
        // The state right after start is the first step, normally at tick 0.
        note(elapsed());
        while (elapsed() < ticks) {
            // Read before the pump, so a change is booked to the tick at which the pump was called
            // even if the pump itself runs into the next one.
            const int32_t tick = elapsed();
            pump();
            note(tick);
            // Moves the machine's clock on; a tick lasts about 55 ms, so the player is pumped many
            // times within each tick.
            pc::delay_ms(1);
        }
        return steps;
    }
};

} // namespace

using Registers = std::vector<std::pair<uint8_t, uint8_t>>;

// Element by element: GCC 12 reports a false array-bounds error for a range insert here.
void append(Registers& to, const Registers& more) {
    for (const auto& write : more) {
        to.push_back(write);
    }
}

// The spy answers each read with 0, so the log shows the pure sequence: register number to 0x388,
// 6 status reads, value to 0x389, 35 status reads. The reads are the delay the chip needs, longer
// after the value than after the register number.
TEST_F(MusicTest, EveryRegisterWriteIsFollowedBySettlingReadsOfTheStatus) {
    std::vector<PortAccess> log;
    spy_ports(0x388, 0x389, &log, [](uint16_t) { return 0; });
    on_machine([] { opl_write(0xB4, 0x2A); });
    std::vector<PortAccess> expected = {{false, 0x388, 0xB4}};
    expected.insert(expected.end(), 6, PortAccess{true, 0x388, 0});
    expected.push_back({false, 0x389, 0x2A});
    expected.insert(expected.end(), 35, PortAccess{true, 0x388, 0});
    EXPECT_EQ(log, expected);
}

// The clearing loop also writes 0 to register 0x01, so the 0x20 that enables waveform selection
// must come after it. In all there are 245 + 1 + 1 + 9 = 256 writes, the figure the init test
// below counts on.
TEST_F(MusicTest, ResetClearsEveryRegisterThenSetsWaveformsMelodicModeAndKeysOff) {
    on_machine(opl_reset);
    Registers expected;
    for (int reg = 0x01; reg <= 0xF5; ++reg) {
        expected.emplace_back(reg, 0);
    }
    expected.emplace_back(0x01, 0x20);
    expected.emplace_back(0xBD, 0);
    for (int channel = 0; channel < 9; ++channel) {
        expected.emplace_back(0xB0 + channel, 0);
    }
    EXPECT_EQ(registers(), expected);
}

// Patch bytes go out in pairs, first operator then second, which sits 3 registers higher; the
// eleventh byte goes to 0xC0 plus the channel. Operator offsets do not run on with the channel
// number: channel 4 uses 0x09 and 0x0C, channel 8 uses 0x12 and 0x15. Channels 9 and -1 must write
// nothing.
TEST_F(MusicTest, InstrumentGoesToTheChannelsOperatorsInPatchOrder) {
    const uint8_t patch[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    struct Case {
        int16_t channel;
        Registers expected;
    };
    const Case cases[] = {
        {4,
         {{0x29, 1},
          {0x2C, 2},
          {0x49, 3},
          {0x4C, 4},
          {0x69, 5},
          {0x6C, 6},
          {0x89, 7},
          {0x8C, 8},
          {0xE9, 9},
          {0xEC, 10},
          {0xC4, 11}}},
        {8,
         {{0x32, 1},
          {0x35, 2},
          {0x52, 3},
          {0x55, 4},
          {0x72, 5},
          {0x75, 6},
          {0x92, 7},
          {0x95, 8},
          {0xF2, 9},
          {0xF5, 10},
          {0xC8, 11}}},
        {9, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        const size_t before = writes().size();
        on_machine([&] { opl_set_instrument(c.channel, patch); });
        EXPECT_EQ(registers(before), c.expected) << "channel " << c.channel;
    }
}

TEST_F(MusicTest, InitDetectsResetsAndLoadsTheThreeInstruments) {
    on_machine([] {
        EXPECT_EQ(music_init(0), 1);
        EXPECT_STREQ(music_error_text(), "NO ERROR");
    });
    const Registers all = registers();
    // 6 writes to detect the chip, 256 from opl_reset and 3 x 11 for the instruments. Checking the
    // total lets the test pick out the first 6 and the last 33.
    ASSERT_EQ(all.size(), 6u + 256u + 33u);
    const Registers detection(all.begin(), all.begin() + 6);
    EXPECT_EQ(detection,
              (Registers{{4, 0x60}, {4, 0x80}, {2, 0xFF}, {4, 0x21}, {4, 0x60}, {4, 0x80}}));
    const uint8_t patches[3][11] = {
        {0x21, 0x21, 0x35, 0x08, 0x87, 0xA8, 0x56, 0x46, 0x00, 0x00, 0x04},
        {0x01, 0x01, 0x28, 0x0A, 0x85, 0x84, 0x65, 0x45, 0x00, 0x00, 0x02},
        {0x12, 0x11, 0x20, 0x10, 0xF2, 0xF3, 0x86, 0x84, 0x00, 0x00, 0x0E},
    };
    const uint8_t bases[11] = {0x20, 0x23, 0x40, 0x43, 0x60, 0x63, 0x80, 0x83, 0xE0, 0xE3, 0xC0};
    Registers instruments;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 11; ++i) {
            // Adding the channel to the base works for channels 0 to 2 only, whose first operators
            // are 0, 1 and 2; a fourth channel would start at offset 8.
            instruments.emplace_back(bases[i] + channel, patches[channel][i]);
        }
    }
    EXPECT_EQ(Registers(all.end() - 33, all.end()), instruments);
    EXPECT_EQ(music_player().ready, 1);
    EXPECT_EQ(opl_port(), 0x388);
    EXPECT_EQ(song_table().loaded, 0);
    // Row 31 is the last of the table's 32, so this shows that the defaults reach the end: 260 ms,
    // a rest, octave 4.
    EXPECT_EQ(song_table().rows[31].duration_ms, 260);
    EXPECT_EQ(song_table().rows[31].slot[2].note, -1);
    EXPECT_EQ(song_table().rows[31].slot[2].octave, 4);
}

// The value for 0xB0 plus the channel holds key-on (0x20), the octave times 4 and the top two bits
// of the frequency number. Note 0 in octave 4 has frequency number 0x156, so 0x56 goes to 0xA0 and
// 0x20 + 0x10 + 0x01 = 0x31 to 0xB0. The low byte goes first, so the key goes on with the full
// frequency in place.
TEST_F(MusicTest, NotesOnAndOffOnlyForValidChannelsNotesAndOctaves) {
    struct Case {
        int16_t channel, note, octave;
        Registers expected;
    };
    const Case on[] = {
        {0, 0, 4, {{0xA0, 0x56}, {0xB0, 0x31}}},
        {8, 11, 7, {{0xA8, 0x87}, {0xB8, 0x3E}}},
        {3, 9, 0, {{0xA3, 0x41}, {0xB3, 0x22}}},
        {5, 7, 2, {{0xA5, 0x02}, {0xB5, 0x2A}}},
        {9, 0, 4, {}},
        {-1, 0, 4, {}},
        {0, 12, 4, {}},
        {0, -1, 4, {}},
        {0, 0, 8, {}},
        {0, 0, -1, {}},
    };
    for (const Case& c : on) {
        const size_t before = writes().size();
        on_machine([&] { opl_note_on(c.channel, c.note, c.octave); });
        EXPECT_EQ(registers(before), c.expected) << c.channel << " " << c.note << " " << c.octave;
    }
    const Case off[] = {
        {5, 0, 0, {{0xB5, 0}}}, {0, 0, 0, {{0xB0, 0}}}, {9, 0, 0, {}}, {-1, 0, 0, {}}};
    for (const Case& c : off) {
        const size_t before = writes().size();
        on_machine([&] { opl_note_off(c.channel); });
        EXPECT_EQ(registers(before), c.expected) << c.channel;
    }
}

TEST_F(MusicTest, DetectionAnswersOnlyWhereAChipIsAndKeepsTheDriversPort) {
    on_machine([] {
        EXPECT_EQ(opl_detect(0x388), 1);
        // Probing an empty port must not redirect the driver. If it did, the write below would go
        // to 0x300 and the log would not grow.
        EXPECT_EQ(opl_detect(0x300), 0);
        const size_t before = harness().opl_writes().size();
        opl_write(0x20, 7); // still to 0x388
        EXPECT_EQ(harness().opl_writes().size(), before + 1);
    });

    pc::HardwareConfig no_fm;
    no_fm.opl2 = false;
    reset_machine(no_fm);
    on_machine([] {
        EXPECT_EQ(opl_detect(0x388), 0);
        EXPECT_EQ(music_init(-1), 0);
        EXPECT_STREQ(music_error_text(), "OPL / ADLIB NOT DETECTED");
        EXPECT_EQ(music_player().ready, 0);
        // Playing without a ready driver starts nothing and replaces the detection error with its
        // own.
        song_play(1);
        EXPECT_STREQ(music_error_text(), "MUSIC SYSTEM NOT READY");
        EXPECT_EQ(song_playing(), 0);
    });
}

// The figures fit a division by 55 rounded to nearest, with 1 as the least: 260 / 55 = 4.7 gives
// 5, and 27 / 55 = 0.49 would give 0 but becomes 1. The largest case shows that the divisor is 55
// and not the exact tick length: 32767 / 55 = 595.8 gives 596, where 54.925 ms would give 597.
TEST(MusicTicks, MillisecondsRoundToTicksAndNeverToZero) {
    const std::pair<uint32_t, uint32_t> cases[] = {{55, 1}, {100, 2}, {1000, 18}, {260, 5},
                                                   {0, 1},  {27, 1},  {30, 1},    {32767, 596}};
    for (const auto& [ms, ticks] : cases) {
        EXPECT_EQ(ms_to_ticks(ms), ticks) << ms;
    }
}

TEST_F(MusicTest, LoadErrorsBeforeTheRowsKeepTheSongLoadedEarlier) {
    const Bytes old_song = SongFile{}.bytes();
    write_bytes("OLD.DMS", old_song);
    // Changes one thing in an otherwise valid song, so each case can fail for one reason only.
    const auto with = [](std::function<void(SongFile&)> change) {
        SongFile f;
        change(f);
        return f.bytes();
    };
    Bytes wrong_magic = with([](SongFile&) {});
    // SongFile has no field for the magic, so this is patched in the finished bytes.
    wrong_magic[3] = '2';
    Bytes short_gap = with([](SongFile&) {});
    // Leaves out the last header byte, the high half of the gap.
    short_gap.resize(10);
    Bytes mid_last_row = with([](SongFile& f) {
        f.rows = {{0, 4, 4, 4, 7, 4}, {2, 4, 5, 4, 9, 4}};
    });
    // A 23-byte file of two rows loses its last byte, so the header is valid and the error comes
    // only while rows are being read.
    mid_last_row.resize(mid_last_row.size() - 1);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, "BAD DMS FILE"},
        {"wrong magic", wrong_magic, "BAD DMS FILE"},
        {"magic cut short", {'D', 'M', 'S'}, "BAD DMS FILE"},
        {"version 2", with([](SongFile& f) { f.version = 2; }), "BAD DMS VERSION"},
        {"nothing after the magic", {'D', 'M', 'S', '1'}, "BAD DMS VERSION"},
        {"no rows", with([](SongFile& f) { f.row_count = 0; }), "BAD DMS ROW COUNT"},
        {"33 rows", with([](SongFile& f) { f.row_count = 33; }), "BAD DMS ROW COUNT"},
        {"two channels", with([](SongFile& f) { f.channels = 2; }), "BAD DMS CHANNEL COUNT"},
        {"row of 0 ms", with([](SongFile& f) { f.row_ms = 0; }), "BAD DMS TIMING"},
        {"row of 0x8000 ms", with([](SongFile& f) { f.row_ms = 0x8000; }), "BAD DMS TIMING"},
        {"gap of 0x8000 ms", with([](SongFile& f) { f.gap_ms = 0x8000; }), "BAD DMS TIMING"},
        {"gap cut short", short_gap, "BAD DMS TIMING"},
    };
    for (const Case& c : cases) {
        write_bytes("BAD.DMS", c.bytes);
        on_machine([&] {
            // The good song is loaded afresh for each case. A header error must leave it in the
            // table, which shows that the loader checks the header before it touches the table.
            ASSERT_EQ(song_load("OLD.DMS"), 1);
            EXPECT_EQ(song_load("BAD.DMS"), 0) << c.what;
            EXPECT_STREQ(music_error_text(), c.error) << c.what;
            EXPECT_EQ(song_table().loaded, 1) << c.what;
            EXPECT_STREQ(song_table().name, "OLD.DMS") << c.what;
        });
    }

    write_bytes("CUT.DMS", mid_last_row);
    on_machine([] {
        ASSERT_EQ(song_load("OLD.DMS"), 1);
        EXPECT_EQ(song_load("CUT.DMS"), 0);
        EXPECT_STREQ(music_error_text(), "DMS READ ERROR");
        // By the time a row fails to read, the old song is already gone, so the table must end up
        // empty rather than half filled: no rows, no name, and rests in the slots.
        EXPECT_EQ(song_table().loaded, 0);
        EXPECT_EQ(song_table().row_count, 0);
        EXPECT_STREQ(song_table().name, "");
        EXPECT_EQ(song_table().rows[0].slot[0].note, -1);

        EXPECT_EQ(song_load("NOSUCH.DMS"), 0);
        EXPECT_STREQ(music_error_text(), "DMS FILE NOT FOUND");
        EXPECT_EQ(song_load(""), 0);
        EXPECT_STREQ(music_error_text(), "BAD DMS FILENAME");
        EXPECT_EQ(song_load(nullptr), 0);
        EXPECT_STREQ(music_error_text(), "BAD DMS FILENAME");
    });
}

// Runs without music_init, since loading a song does not need the chip. Valid notes are 0 to 11
// and valid octaves 0 to 7; row 0 breaks these limits one by one, and the other rows hold 11 and
// 7, the highest allowed.
TEST_F(MusicTest, LoaderReadsRowsAndTakesOddNotesAsRestsAndOddOctavesAsFour) {
    SongFile f;
    f.rows.assign(32, {11, 7, 0, 0, 5, 3});
    f.rows[0] = {12, 9, 255, 8, 0, 255};
    f.row_ms = 0x7FFF;
    f.gap_ms = 0;
    Bytes bytes = f.bytes();
    bytes.push_back(0x99); // after the rows: ignored
    write_bytes("FULL.DMS", bytes);
    on_machine([] {
        ASSERT_EQ(song_load("FULL.DMS"), 1);
        EXPECT_STREQ(music_error_text(), "NO ERROR");
    });
    const SongTable& t = song_table();
    EXPECT_EQ(t.loaded, 1);
    EXPECT_EQ(t.row_count, 32);
    EXPECT_STREQ(t.name, "FULL.DMS");
    EXPECT_EQ(music_player().gap_ms, 0);
    // A bad octave does not silence its note: the third slot keeps note 0 and only its octave 255
    // becomes 4.
    const SongSlot first[3] = {{-1, 4}, {-1, 4}, {0, 4}};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(t.rows[0].slot[c].note, first[c].note) << c;
        EXPECT_EQ(t.rows[0].slot[c].octave, first[c].octave) << c;
    }
    EXPECT_EQ(t.rows[31].slot[0].note, 11);
    EXPECT_EQ(t.rows[31].slot[0].octave, 7);
    EXPECT_EQ(t.rows[31].slot[2].note, 5);
    EXPECT_EQ(t.rows[31].slot[2].octave, 3);
    EXPECT_EQ(t.rows[31].duration_ms, 0x7FFF);
}

// 260 ms is 5 ticks and 100 ms is 2, so row 0 sounds at 0, its gap starts at 5, row 1 at 7, its
// gap at 12, and the song ends or wraps at 14. A gap of 0 ms still takes one tick, hence the
// alternation in the 55 ms case. The last row is followed by a gap too, and after the end the row
// number is 0 again.
TEST_F(MusicTest, SongsStepThroughRowsAndGapsInTicks) {
    struct Case {
        const char* what;
        SongFile song;
        int16_t loop;
        int32_t ticks;
        std::vector<PlayerStep> expected;
    };
    SongFile two_rows;
    two_rows.rows = {{0, 4, 4, 4, 7, 4}, REST_ROW};
    SongFile quick = two_rows;
    quick.rows.resize(1);
    quick.row_ms = 55;
    quick.gap_ms = 0;
    SongFile long_row = quick;
    long_row.row_ms = 1000;
    const Case cases[] = {
        {"two rows once",
         two_rows,
         0,
         20,
         {{0, 0, 0, 1, 0}, {5, 0, 1, 1, 0}, {7, 1, 0, 1, 0}, {12, 1, 1, 1, 0}, {14, 0, 0, 0, 0}}},
        {"two rows looping",
         two_rows,
         1,
         22,
         {{0, 0, 0, 1, 0},
          {5, 0, 1, 1, 0},
          {7, 1, 0, 1, 0},
          {12, 1, 1, 1, 0},
          {14, 0, 0, 1, 0},
          {19, 0, 1, 1, 0},
          {21, 1, 0, 1, 0}}},
        {"55 ms rows and no gap",
         quick,
         1,
         4,
         {{0, 0, 0, 1, 0}, {1, 0, 1, 1, 0}, {2, 0, 0, 1, 0}, {3, 0, 1, 1, 0}}},
        {"one long row once",
         long_row,
         0,
         25,
         {{0, 0, 0, 1, 0}, {18, 0, 1, 1, 0}, {19, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        write_bytes("SONG.DMS", c.song.bytes());
        std::vector<PlayerStep> steps;
        on_machine([&] {
            ASSERT_EQ(music_init(0), 1);
            steps = trace(
                [&] {
                    ASSERT_EQ(song_load("SONG.DMS"), 1);
                    song_play(c.loop);
                },
                music_service, c.ticks);
        });
        EXPECT_EQ(steps, c.expected) << c.what;
    }
}

TEST_F(MusicTest, RowsKeyOffThenSoundChannelsOneTwoZeroAndRestsStaySilent) {
    SongFile f;
    f.rows = {{0, 4, 2, 3, 4, 5}, REST_ROW};
    write_bytes("SONG.DMS", f.bytes());
    size_t after_init = 0;
    on_machine([&] {
        ASSERT_EQ(music_init(0), 1);
        // Skips the writes of music_init, so the comparison starts with those of song_play.
        after_init = harness().opl_writes().size();
        ASSERT_EQ(song_load("SONG.DMS"), 1);
        // 15 ticks are just enough, as the two rows and their gaps end at tick 14.
        trace([] { song_play(0); }, music_service, 15);
    });
    const Registers key_off = {{0xB0, 0}, {0xB1, 0}, {0xB2, 0}};
    Registers expected = key_off; // song_play
    append(expected, key_off);    // row 0 starts
    const Registers row0 = {{0xA1, 0x81}, {0xB1, 0x2D}, {0xA2, 0xB0},
                            {0xB2, 0x35}, {0xA0, 0x56}, {0xB0, 0x31}};
    append(expected, row0);
    // A row of rests still keys all three channels off when it starts, so it looks the same in the
    // log as a gap.
    for (int i = 0; i < 4; ++i) { // gap, row 1 (all rests), gap, end
        append(expected, key_off);
    }
    EXPECT_EQ(registers(after_init), expected);
}

// The intro's single row and gap last 7 ticks. The pump that finds it finished also starts the
// main song, so tick 7 shows state 2 already playing, with no stopped step between. The main
// song's 14 ticks then bring it back to row 0 at tick 21, which proves that it loops.
TEST_F(MusicTest, IntroSongEndsAndThePumpStartsTheMainSongLooping) {
    SongFile intro;
    write_bytes("INTRO.DMS", intro.bytes());
    SongFile main_song;
    main_song.rows = {{0, 4, 4, 4, 7, 4}, {2, 4, 5, 4, 9, 4}};
    write_bytes("MAIN.DMS", main_song.bytes());
    std::vector<PlayerStep> steps;
    on_machine([&] {
        music_start();
        EXPECT_EQ(music_ready, 1);
        steps = trace(play_intro_song, music_pump, 22);
    });
    const std::vector<PlayerStep> expected = {
        {0, 0, 0, 1, 1},  {5, 0, 1, 1, 1},  {7, 0, 0, 1, 2},  {12, 0, 1, 1, 2},
        {14, 1, 0, 1, 2}, {19, 1, 1, 1, 2}, {21, 0, 0, 1, 2},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_STREQ(song_table().name, "MAIN.DMS");
    EXPECT_EQ(music_player().loop, 1);

    on_machine([] {
        music_stop_song();
        EXPECT_EQ(music_state, 0);
        EXPECT_EQ(song_playing(), 0);
        music_end();
        EXPECT_EQ(music_ready, 0);
        EXPECT_EQ(music_player().ready, 0);
        const size_t before = harness().opl_writes().size();
        // After music_end neither call may reach the chip or change music_state.
        music_pump();
        play_main_song();
        EXPECT_EQ(harness().opl_writes().size(), before);
        EXPECT_EQ(music_state, 0);
    });
}

// Loading stops playback before it looks at the file: even a refused version keys the three
// channels off and clears the player's row pointer. The table keeps the old song, but it has to be
// started again.
TEST_F(MusicTest, LoadingABadSongWhilePlayingStopsTheMusicAndKeepsTheOldSong) {
    write_bytes("OLD.DMS", SongFile{}.bytes());
    SongFile bad;
    bad.version = 3;
    write_bytes("BAD.DMS", bad.bytes());
    on_machine([] {
        ASSERT_EQ(music_init(0), 1);
        ASSERT_EQ(song_load("OLD.DMS"), 1);
        song_play(1);
        ASSERT_EQ(song_playing(), 1);
        const size_t before = harness().opl_writes().size();
        EXPECT_EQ(song_load("BAD.DMS"), 0);
        EXPECT_STREQ(music_error_text(), "BAD DMS VERSION");
        EXPECT_EQ(song_playing(), 0);
        EXPECT_EQ(music_player().rows, nullptr);
        EXPECT_EQ(registers(before), (Registers{{0xB0, 0}, {0xB1, 0}, {0xB2, 0}}));
        EXPECT_EQ(song_table().loaded, 1);
        EXPECT_STREQ(song_table().name, "OLD.DMS");
    });
}

// The machine starts one second before midnight, so the tick count drops back to 0 during the
// second row. A player comparing raw tick values would stall or rush there; the rows must go on
// starting every 10 ticks.
TEST_F(MusicTest, SongKeepsItsPaceAcrossMidnight) {
    harness().time_of_day(23, 59, 59); // the count restarts about 18 ticks in
    SongFile f;
    f.row_ms = 500; // 9 ticks, then a gap of 1
    f.gap_ms = 0;
    write_bytes("SONG.DMS", f.bytes());
    std::vector<PlayerStep> steps;
    on_machine([&] {
        ASSERT_EQ(music_init(0), 1);
        steps = trace(
            [] {
                ASSERT_EQ(song_load("SONG.DMS"), 1);
                song_play(1);
            },
            music_service, 61);
        EXPECT_LT(tick_now(), 100); // past midnight
    });
    std::vector<int32_t> row_starts;
    for (const PlayerStep& s : steps) {
        // Keeps just the steps where a row begins to sound, leaving out the gaps.
        if (s.playing && !s.in_gap) {
            row_starts.push_back(s.tick);
        }
    }
    EXPECT_EQ(row_starts, (std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60}));
}
