// The real QUILMOR in a real terminal: a one-disk set made by the disk writer, the program in a
// tmux session started in the disk's directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tmux_session.h"

namespace fs = std::filesystem;

namespace {

std::string content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(QuilmorTerminal, InstallsAOneDiskSetInTmux) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    char name[] = "/tmp/quilmor-tmux-XXXXXX";
    const fs::path root = mkdtemp(name);
    fs::create_directories(root / "source" / "DATA");
    std::ofstream(root / "source" / "velmaro") << "the game";
    std::ofstream(root / "source" / "DATA" / "PORTS.RAW") << std::string(5000, 'p');
    ASSERT_EQ(std::system((std::string(MAKE_DISKS) + " '" + (root / "source").string() + "' '" +
                           (root / "disks").string() + "' >/dev/null")
                              .c_str()),
              0);
    ASSERT_TRUE(fs::exists(root / "disks" / "DISK1" / "DISK.ID"));
    ASSERT_FALSE(fs::exists(root / "disks" / "DISK2"));

    {
        TmuxSession t(QUILMOR, root / "disks" / "DISK1",
                      {{"VELMARO_DRIVE_C", (root / "c").string()}});
        ASSERT_TRUE(t.wait_for_text("Insert installation disk 1")) << t.screen();
        EXPECT_NE(t.screen().find("QUILMOR - DOS INSTALLATION PROGRAM"), std::string::npos);
        t.keys("Enter");
        ASSERT_TRUE(t.wait_for_text("Press ENTER without typing")) << t.screen();
        // All at once, far more than the 15 keys of the PC's keyboard buffer: none is lost.
        const std::string destination =
            "C:\\GAMES\\MEDITERRANEAN\\TRADERS\\FOURTEEN\\EIGHTY\\SEVEN\\VELMARO";
        ASSERT_EQ(destination.size(), 60u);
        t.type(destination);
        t.keys("Enter");
        // Too long for its line: shortened in the middle, both ends kept.
        ASSERT_TRUE(t.wait_for_text(
            "Destination:   C:\\GAMES\\MEDITERRANEAN\\T...EEN\\EIGHTY\\SEVEN\\VELMARO"))
            << t.screen();
        t.keys("Enter");
        ASSERT_TRUE(t.wait_for_text("INSTALLATION COMPLETE")) << t.screen();
        EXPECT_NE(t.screen().find("Number of installed files:     2"), std::string::npos);
        t.keys("Space");
        ASSERT_TRUE(t.wait_for_text("EXIT=0")) << t.screen();
    }
    const fs::path installed = root / "c" / "GAMES" / "MEDITERRANEAN" / "TRADERS" / "FOURTEEN" /
                               "EIGHTY" / "SEVEN" / "VELMARO";
    EXPECT_EQ(content(installed / "velmaro"), "the game");
    EXPECT_EQ(content(installed / "DATA" / "PORTS.RAW"), std::string(5000, 'p'));
    fs::remove_all(root);
}

} // namespace
