// The real QUILMOR in a real terminal: a one-disk set made by the disk writer, the program in a
// private tmux server started in the disk's directory, keys typed with send-keys and the
// screen read with capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string run_and_read(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Terminal {
  public:
    explicit Terminal(const fs::path& dir) : dir_(dir) {}
    ~Terminal() { tmux("kill-server"); }

    std::string tmux(const std::string& arguments) const {
        return run_and_read("tmux -S '" + (dir_ / "socket").string() + "' " + arguments +
                            " 2>/dev/null");
    }
    std::string screen() const { return tmux("capture-pane -p -t quilmor"); }
    void keys(const std::string& names) const { tmux("send-keys -t quilmor " + names); }

    // Waits up to ten seconds for `text` on the screen.
    bool wait_for(const std::string& text) const {
        for (int i = 0; i < 200; ++i) {
            if (screen().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    fs::path dir_;
};

TEST(QuilmorTerminal, InstallsAOneDiskSetInTmux) {
    if (access("/usr/bin/tmux", X_OK) != 0)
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

    std::ofstream script(root / "run.sh");
    script << "#!/bin/bash\n"
           << "export LANG=C.UTF-8 LC_ALL=C.UTF-8 VELMARO_DRIVE_C='" << (root / "c").string()
           << "'\n"
           << "cd '" << (root / "disks" / "DISK1").string() << "'\n"
           << "'" << QUILMOR << "'\n"
           << "echo \"EXIT=$?\"\n"
           << "sleep 60\n";
    script.close();
    fs::permissions(root / "run.sh", fs::perms::owner_all);
    {
        Terminal t(root);
        t.tmux("-f /dev/null new-session -d -s quilmor -x 80 -y 25 '" + (root / "run.sh").string() +
               "'");
        ASSERT_TRUE(t.wait_for("Insert installation disk 1")) << t.screen();
        EXPECT_NE(t.screen().find("QUILMOR - DOS INSTALLATION PROGRAM"), std::string::npos);
        t.keys("Enter");
        ASSERT_TRUE(t.wait_for("Press ENTER without typing")) << t.screen();
        // In pieces: like the PC's, the keyboard buffer holds 15 keys.
        t.keys("'C:\\GAMES'");
        ASSERT_TRUE(t.wait_for("C:\\GAMES")) << t.screen();
        t.keys("'\\VELMARO' Enter");
        ASSERT_TRUE(t.wait_for("Destination:   C:\\GAMES\\VELMARO")) << t.screen();
        t.keys("Enter");
        ASSERT_TRUE(t.wait_for("INSTALLATION COMPLETE")) << t.screen();
        EXPECT_NE(t.screen().find("Number of installed files:     2"), std::string::npos);
        t.keys("Space");
        ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
    }
    const fs::path installed = root / "c" / "GAMES" / "VELMARO";
    EXPECT_EQ(content(installed / "velmaro"), "the game");
    EXPECT_EQ(content(installed / "DATA" / "PORTS.RAW"), std::string(5000, 'p'));
    fs::remove_all(root);
}

} // namespace
