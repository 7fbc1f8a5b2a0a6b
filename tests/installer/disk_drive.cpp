/*
 * Runs the installer on real directories and real keys instead of in memory. SetUp builds a
 * temporary tree and makes its floppy directory current; the MAKE_DISKS command fills the disk
 * set; install then queues the key presses and starts run_installer, while the view swaps the
 * floppy's files at each disk prompt. The floppy directory and the process's current directory are
 * shared state, so it is emptied and refilled but stays in place until TearDown has moved away
 * from it.
 */
#include "disk_drive.h"

#include "headless.h"
#include "keys.h"
#include "quilmor.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quilmor::testing {
namespace {

// The installer's own screens, with the disk it asks for put into the drive first.
class DiskChangingView final : public ScreenView {
  public:
    explicit DiskChangingView(std::function<void(uint8_t)> insert) : insert_(std::move(insert)) {}

    void show(Shown what, const Installation& state) override {
        if (what == Shown::DiskPrompt)
            insert_(state.disk);
        ScreenView::show(what, state);
    }

  private:
    std::function<void(uint8_t)> insert_;
};

// Single quotes keep spaces and shell characters literal; the path must hold no single quote of
// its own.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The command's standard output; a failed command fails the test.
std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    // Reads to the end of the pipe before pclose, so a command with long output is neither blocked
    // nor cut off.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // pclose gives the wait status, which is 0 only for a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// Removes the entries but keeps the directory itself, because the floppy is the current directory
// while a test runs.
void empty_directory(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
}

} // namespace

Bytes read_file(const fs::path& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    // A file that is missing or cannot be sized reads as empty, so callers cannot tell it from an
    // empty file.
    Bytes bytes(error ? 0 : size);
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<long>(bytes.size()));
    return bytes;
}

void write_file(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

std::map<std::string, Bytes> tree(const fs::path& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).generic_string()] = read_file(entry.path());
    }
    return files;
}

void DiskDriveTest::SetUp() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char name[] = "/tmp/quilmor-test-XXXXXX";
    root = mkdtemp(name);
    floppy = root / "floppy";
    drive_c = root / "c";
    fs::create_directories(floppy);
    fs::create_directories(drive_c);
    previous_ = fs::current_path();
    fs::current_path(floppy); // the disks are read from the current directory
}

void DiskDriveTest::TearDown() {
    // Leaves the floppy first, since it lies inside the tree removed next.
    fs::current_path(previous_);
    fs::remove_all(root);
}

void DiskDriveTest::insert(const fs::path& disk) {
    empty_directory(floppy);
    for (const auto& entry : fs::directory_iterator(disk))
        fs::copy(entry.path(), floppy / entry.path().filename());
}

void DiskDriveTest::insert(const Disk& disk) {
    empty_directory(floppy);
    char archive[ARCHIVE_NAME_SIZE];
    archive_name(disk.number, archive);
    write_file(floppy / DISK_ID_NAME, disk.disk_id);
    write_file(floppy / archive, disk.archive);
}

std::vector<fs::path> DiskDriveTest::make_disks(const fs::path& source,
                                                const std::string& options) {
    output_of(std::string(MAKE_DISKS) + " " + quoted(source) + " " + quoted(disk_set()) + " " +
              options);
    return disks();
}

std::vector<fs::path> DiskDriveTest::disks() const {
    std::vector<fs::path> found;
    // Stops at the first gap: with DISK1, DISK2 and DISK4 present it returns two.
    for (int n = 1; fs::exists(disk_set() / ("DISK" + std::to_string(n))); ++n)
        found.push_back(disk_set() / ("DISK" + std::to_string(n)));
    return found;
}

std::vector<DiskDriveTest::Item> DiskDriveTest::items(const fs::path& source,
                                                      const std::string& options) {
    std::istringstream lines(
        output_of(std::string(MAKE_DISKS) + " " + quoted(source) + " --list-items " + options));
    std::vector<Item> items;
    size_t number = 0, disk = 0, offset = 0;
    Item item;
    while (lines >> number >> disk >> offset >> item.length >> item.kind) {
        // The numbers must count up from 0, so that an index into the result is the item number.
        EXPECT_EQ(number, items.size());
        items.push_back(item);
    }
    return items;
}

int DiskDriveTest::install(const std::vector<fs::path>& set) {
    DiskChangingView view([&](uint8_t disk) {
        if (disk <= set.size())
            insert(set[disk - 1]);
        else
            empty_directory(floppy);
    });
    DosFileServices files;
    pc::Headless h;
    h.drive('C', drive_c.string());
    // Disk 1, the default directory, the confirmation, every further disk, the last screen.
    for (size_t i = 0; i < set.size() + 2; ++i)
        h.key(pc::KEY_ENTER);
    h.key(pc::KEY_SPACE);
    // The lambda returns no value itself, so it relies on run_installer ending the program instead
    // of returning.
    return h.run([&]() -> int { run_installer(files, view); });
}

} // namespace quilmor::testing
