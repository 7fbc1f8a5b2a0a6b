// The current directory as the user's files laid over read-only data, and names matched up to
// case through the name index, as the programs see them through the DOS file services.
#include "platform/headless.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pc::Headless;

// Owns one fresh directory under the test's temporary one; everything in it goes when the object
// does.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp() fills in the six X in place and so needs a writable buffer; path takes its own
        // copy before the buffer goes.
        std::string pattern = ::testing::TempDir() + "/velmaro_overlay_XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when put() returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Paths are relative to dir and sorted by the map, so two snapshots compare equal whatever order
// the directory lists its entries in. Directories count too, even empty ones.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files[fs::relative(entry.path(), dir).string()] =
            entry.is_regular_file() ? slurp(entry.path()) : "<dir>";
    return files;
}

// What the program reads from a DOS file, or "error N".
std::string read_dos(const char* name) {
    uint16_t handle = 0, done = 0;
    if (const uint16_t error = pc::dos_open(name, pc::DOS_READ, handle))
        return "error " + std::to_string(error);
    // Room for the short texts used here: a longer file would be cut at 64 bytes. done gives the
    // length, as nothing ends the text with a zero.
    char buffer[64];
    pc::dos_read(handle, buffer, sizeof buffer, done);
    pc::dos_close(handle);
    return std::string(buffer, done);
}

// Answers the error of create, or else what close answers. The length goes to DOS in 16 bits, so
// text must stay below 65536 bytes.
uint16_t write_dos(const char* name, const std::string& text) {
    uint16_t handle = 0, done = 0;
    if (const uint16_t error = pc::dos_create(name, handle))
        return error;
    pc::dos_write(handle, text.data(), static_cast<uint16_t>(text.size()), done);
    return pc::dos_close(handle);
}

struct Layers {
    // Must stay the first member: user and data are built from its path. Neither directory exists
    // until put() or the program makes it.
    TempDir root;
    fs::path user = root.path / "user" / "velmaro";
    fs::path data = root.path / "data";
};

TEST(Overlay, NamesAreLookedUpAmongTheUsersFilesFirstThenTheData) {
    Layers l;
    put(l.data / "VELMARO.CFG", "SOUND=1");
    put(l.data / "PORT.RAW", "picture");
    put(l.data / "SUB" / "IN.TXT", "inside");
    put(l.user / "VELMARO.CFG", "SOUND=0");
    std::vector<std::string> read;
    std::vector<uint16_t> deleted;
    Headless h;
    h.directories(l.user.string(), l.data.string());
    h.run([&] {
        read = {read_dos("VELMARO.CFG"), read_dos("velmaro.cfg"), read_dos("port.raw"),
                read_dos("Sub\\In.Txt"), read_dos("MISSING"),     read_dos("SUB\\MISSING"),
                read_dos("NODIR\\X"),    read_dos("PORT.RAW\\X")};
        // As with open: 2 when only the last name is missing, 3 when a directory before it is
        // missing or is really a file, as in PORT.RAW\X.
        deleted = {pc::dos_delete("SUB\\MISSING"), pc::dos_delete("PORT.RAW\\X")};
        return 0;
    });
    EXPECT_EQ(read, (std::vector<std::string>{"SOUND=0", "SOUND=0", "picture", "inside", "error 2",
                                              "error 2", "error 3", "error 3"}));
    EXPECT_EQ(deleted, (std::vector<uint16_t>{2, 3}));
}

TEST(Overlay, EverythingIsMadeOnTheUsersSideAndTheDataNeverChanges) {
    Layers l;
    put(l.data / "NAME.SAV", "old");
    put(l.data / "PORT.RAW", "picture");
    put(l.data / "SUB" / "IN.TXT", "inside");
    const auto data_before = snapshot(l.data);
    std::vector<uint16_t> codes;
    std::vector<std::string> read;
    bool user_dir_after_reading = true;
    Headless h;
    h.directories(l.user.string(), l.data.string());
    h.run([&] {
        read.push_back(read_dos("NAME.SAV"));
        user_dir_after_reading = fs::exists(l.user);
        uint16_t handle = 0, done = 0;
        // The calls in the braces run from left to right, which the steps rely on: the write and
        // close after dos_open() use the handle it has just set.
        codes = {
            // The save's way: a temporary file renamed over the old one.
            write_dos("NAME.TMP", "new"),
            pc::dos_rename("NAME.TMP", "NAME.SAV"),
            // Opening a data file to write changes a copy on the user's side.
            pc::dos_open("PORT.RAW", pc::DOS_READ_WRITE, handle),
            pc::dos_write(handle, "P", 1, done),
            pc::dos_close(handle),
            // A directory only the data has is made on the user's side for a new file.
            write_dos("sub\\OUT.TXT", "out"),
            pc::dos_delete("SUB\\IN.TXT"),
            pc::dos_rename("SUB\\IN.TXT", "MOVED.TXT"),
            pc::dos_mkdir("SUB"),
            pc::dos_create("SUB", handle),
            pc::dos_delete("MISSING"),
        };
        read.push_back(read_dos("NAME.SAV"));
        read.push_back(read_dos("PORT.RAW"));
        codes.push_back(pc::dos_delete("PORT.RAW")); // the user's copy: the data's shows again
        read.push_back(read_dos("PORT.RAW"));
        return 0;
    });
    EXPECT_FALSE(user_dir_after_reading) << "the user's directory is made on first use";
    // The four 5s are refusals over what only the data has: deleting and moving SUB\IN.TXT, and
    // making a directory or a file under the taken name SUB. The P written over the first byte
    // turns picture into Picture in the user's copy alone.
    EXPECT_EQ(codes, (std::vector<uint16_t>{0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 2, 0}));
    EXPECT_EQ(read, (std::vector<std::string>{"old", "new", "Picture", "picture"}));
    EXPECT_EQ(snapshot(l.data), data_before);
    // NAME.TMP went with the rename and PORT.RAW with the delete. SUB has the data's spelling,
    // though the program wrote sub.
    EXPECT_EQ(snapshot(l.user),
              (std::map<std::string, std::string>{
                  {"NAME.SAV", "new"}, {"SUB", "<dir>"}, {"SUB/OUT.TXT", "out"}}));
    // The directory is made for its owner alone, mode 0700.
    EXPECT_EQ(fs::status(l.user).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(Overlay, OneDirectoryForBothIsAPlainCurrentDirectory) {
    TempDir dir;
    put(dir.path / "OLD.TXT", "old");
    std::vector<uint16_t> codes;
    Headless h;
    // Two spellings of one directory are the same directory.
    h.directories(dir.path.string(), (dir.path / "." / "").string());
    h.run([&] {
        codes = {write_dos("NEW.TXT", "new"), pc::dos_rename("NEW.TXT", "RENAMED.TXT"),
                 pc::dos_delete("OLD.TXT")};
        return 0;
    });
    // Deleting OLD.TXT works, where a file lying only in a separate data directory is refused with
    // 5.
    EXPECT_EQ(codes, (std::vector<uint16_t>{0, 0, 0}));
    EXPECT_EQ(snapshot(dir.path), (std::map<std::string, std::string>{{"RENAMED.TXT", "new"}}));
}

// Sets a directory's modification time, as a change made at another moment would.
void touch_directory(const fs::path& dir, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

TEST(NameIndex, NamesFollowTheProgramsOwnChangesAndThoseOfOthers) {
    TempDir dir;
    put(dir.path / "Readme.txt", "readme");
    // Two names that differ only in case: C:\ABC must pick Abc, which sorts first because capitals
    // come before small letters in ASCII, though it is made last.
    put(dir.path / "aBC", "second");
    put(dir.path / "Abc", "first");
    std::vector<std::string> read;
    std::vector<uint16_t> codes;
    Headless h;
    h.drive('C', dir.path.string());
    h.run([&] {
        read = {read_dos("C:\\README.TXT"), read_dos("C:\\ABC")};
        codes = {write_dos("C:\\MIXED.DAT", "x"), pc::dos_rename("C:\\MIXED.DAT", "C:\\Other.Dat")};
        read.push_back(read_dos("C:\\mixed.dat"));
        read.push_back(read_dos("C:\\OTHER.DAT"));
        codes.push_back(pc::dos_delete("C:\\other.dat"));
        read.push_back(read_dos("C:\\OTHER.DAT"));
        // Someone else takes a disk out and puts another in.
        fs::remove(dir.path / "Readme.txt");
        put(dir.path / "Disk2.Id", "disk 2");
        // Two changes close together could leave the directory with the same time. A fixed moment
        // far from now makes this one show on a file system with a coarse clock, too.
        touch_directory(dir.path, 1000000000);
        read.push_back(read_dos("C:\\README.TXT"));
        read.push_back(read_dos("C:\\DISK2.ID"));
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<uint16_t>{0, 0, 0}));
    EXPECT_EQ(read, (std::vector<std::string>{"readme", "first", "error 2", "x", "error 2",
                                              "error 2", "disk 2"}));
    EXPECT_FALSE(fs::exists(dir.path / "Other.Dat"));
}

} // namespace
