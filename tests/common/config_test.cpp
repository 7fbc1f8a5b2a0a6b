/*
 * Checks how the sound setting is read from and written to VELMARO.CFG. Each test gets an empty
 * scratch directory as its current directory, puts a file there or none, and calls the reader or
 * writer through on_machine, which starts a new machine for every call. Nothing but the file can
 * therefore carry the setting from a write to the next read. The reader answers 1 for on and 0 for
 * off, while the writer answers 1 for success and 0 for failure.
 */
#include "common/config.h"
#include "tests/common/scratch_dir.h"

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/resource.h>

namespace {

using SoundConfigTest = ScratchDirTest;

TEST_F(SoundConfigTest, MissingFileEnablesSound) {
    EXPECT_EQ(on_machine(read_sound_config), 1);
}

struct ReadCase {
    const char* what;
    std::string contents;
    int16_t expected;
};

TEST_F(SoundConfigTest, ReadingRule) {
    // Exactly one full piece, so whatever follows it begins a new one.
    const std::string long_text(79, 'X');
    // The texts with a NUL byte give their length explicitly, because a string built from the bare
    // literal would end at the first NUL.
    const ReadCase cases[] = {
        {"empty file", "", 1},
        {"marker only", "VELMARO_CONFIG=1\r\n", 1},
        {"written off", "VELMARO_CONFIG=1\r\nSOUND=0\r\n", 0},
        {"written on", "VELMARO_CONFIG=1\r\nSOUND=1\r\n", 1},
        {"off then on: last decides", "SOUND=0\nOTHER\nSOUND=1\n", 1},
        {"on then off: last decides", "SOUND=1\nSOUND=0\n", 0},
        {"lower-case key ignored", "sound=0\n", 1},
        {"leading blank ignored", " SOUND=0\n", 1},
        {"text after the key", "SOUND=0 PLEASE\n", 0},
        {"only seven characters count", "SOUND=10\n", 1},
        {"no line end at the end", "SOUND=0", 0},
        {"unix line ends", "VELMARO_CONFIG=1\nSOUND=0\n", 0},
        {"other value ignored", "SOUND=2\n", 1},
        {"key cut short", "SOUND=\n", 1},
        {"NUL bytes and binary noise", std::string("\0\xff\x1a\r\n", 5) + "SOUND=0\r\n", 0},
        {"NUL inside the key", std::string("SOUND\0=0\n", 9), 1},
        // A long line arrives in 79-character pieces, each judged as a line.
        {"key at the start of the second piece", long_text + "SOUND=0\n", 0},
        {"key inside the first piece", "X" + std::string("SOUND=0") + long_text + "\n", 1},
        {"key one past the piece boundary", long_text + "XSOUND=0\n", 1},
        {"very long line without a key", std::string(100000, 'S') + "\nSOUND=0", 0},
    };
    for (const ReadCase& c : cases) {
        write_file("VELMARO.CFG", c.contents);
        EXPECT_EQ(on_machine(read_sound_config), c.expected) << c.what;
    }
}

TEST_F(SoundConfigTest, WritesExactBytes) {
    ASSERT_EQ(on_machine([] { return write_sound_config(0); }), 1);
    EXPECT_EQ(read_file("VELMARO.CFG"), "VELMARO_CONFIG=1\r\nSOUND=0\r\n");
    EXPECT_EQ(on_machine(read_sound_config), 0);

    ASSERT_EQ(on_machine([] { return write_sound_config(1); }), 1);
    EXPECT_EQ(read_file("VELMARO.CFG"), "VELMARO_CONFIG=1\r\nSOUND=1\r\n");
    EXPECT_EQ(on_machine(read_sound_config), 1);
}

TEST_F(SoundConfigTest, WriteFailsWhenTheFileCannotBeCreated) {
    // A directory that already has the file's name makes creating the file fail. It cannot be read
    // as a file either, so the reader falls back to sound on.
    std::filesystem::create_directory("VELMARO.CFG");
    EXPECT_EQ(on_machine([] { return write_sound_config(0); }), 0);
    EXPECT_EQ(on_machine(read_sound_config), 1);
}

TEST_F(SoundConfigTest, WriteFailsOnAFullDiskAndKeepsTheOldFileOrNone) {
    // The disk fills up after the first few bytes of the new file.
    auto write_on_a_full_disk = [] {
        rlimit saved_limit{};
        getrlimit(RLIMIT_FSIZE, &saved_limit);
        rlimit small = saved_limit;
        // The complete file is 27 bytes, so the write breaks off part-way. Only the soft limit is
        // lowered, which lets the process raise it again.
        small.rlim_cur = 10;
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // leaves the write to fail with an error.
        const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        const int16_t answer = on_machine([] { return write_sound_config(0); });
        // The limit holds for the whole process, so it must be lifted before anything else writes
        // a file, and before the signal gets its old handler back.
        setrlimit(RLIMIT_FSIZE, &saved_limit);
        std::signal(SIGXFSZ, previous_handler);
        return answer;
    };
    EXPECT_EQ(write_on_a_full_disk(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "no file, not even an empty one";

    write_file("VELMARO.CFG", "VELMARO_CONFIG=1\r\nSOUND=1\r\n");
    EXPECT_EQ(write_on_a_full_disk(), 0);
    EXPECT_EQ(read_file("VELMARO.CFG"), "VELMARO_CONFIG=1\r\nSOUND=1\r\n");
    // The old file must be the only entry, so a failed write may not leave a temporary file beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST(SoundEnabled, DefaultsToOn) {
    EXPECT_EQ(sound_enabled, 1);
}

} // namespace
