// The real setup program in a real terminal.
#include "tests/common/scratch_dir.h"
#include "tests/support/tmux_session.h"

#include <cstdlib>
#include <string>

namespace {

// Both program directories point at the scratch directory, so the test reads and writes its
// settings there. VELMARO_BIN_DIR must be set in the environment.
class SetupTerminalTest : public ScratchDirTest {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from here, so the scratch directory is not set up and the test body
        // does not run.
        if (!TmuxSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        ScratchDirTest::SetUp();
    }
};

TEST_F(SetupTerminalTest, SwitchesSoundOffAndSaves) {
    const std::string program = std::string(std::getenv("VELMARO_BIN_DIR")) + "/setup";
    TmuxSession session(program, dir_,
                        {{"VELMARO_DATA_DIR", dir_.string()}, {"VELMARO_USER_DIR", dir_.string()}});
    ASSERT_TRUE(session.wait_for_text("Loaded setting: Sound enabled.")) << session.screen();
    // substr counts from 0, so this is column 29 of row 4 when counted from 1.
    EXPECT_EQ(session.line(3).substr(28, 7), "VELMARO");
    EXPECT_EQ(session.line(11).substr(17, 42), "  1. Sound Blaster / AdLib sound enabled  ");

    session.keys("Down");
    // Seeing the new selection shows that Down was handled before Enter is sent.
    ASSERT_TRUE(session.wait_for_text("Current selection: No sound")) << session.screen();
    session.keys("Enter");
    ASSERT_TRUE(session.wait_for_text("EXIT=0")) << session.screen();
    EXPECT_EQ(read_file("VELMARO.CFG"), "VELMARO_CONFIG=1\r\nSOUND=0\r\n");
}

TEST_F(SetupTerminalTest, ABurstOfKeysArrivesWhole) {
    const std::string program = std::string(std::getenv("VELMARO_BIN_DIR")) + "/setup";
    TmuxSession session(program, dir_,
                        {{"VELMARO_DATA_DIR", dir_.string()}, {"VELMARO_USER_DIR", dir_.string()}});
    ASSERT_TRUE(session.wait_for_text("Loaded setting: Sound enabled.")) << session.screen();
    // 21 toggles, then Enter: more keys at once than the PC's keyboard buffer holds.
    std::string burst;
    // 21 is odd, so the highlight goes from sound on to No sound. One lost Down would leave 20
    // toggles and save SOUND=1.
    for (int i = 0; i < 21; ++i) {
        burst += "Down ";
    }
    session.keys(burst + "Enter");
    ASSERT_TRUE(session.wait_for_text("EXIT=0")) << session.screen();
    EXPECT_EQ(read_file("VELMARO.CFG"), "VELMARO_CONFIG=1\r\nSOUND=0\r\n");
}

} // namespace
