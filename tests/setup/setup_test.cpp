// The sound set-up program on the headless machine: the form, the keys and the file.
#include "headless.h"
#include "keys.h"
#include "scratch_dir.h"
#include "setup_program.h"

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

// Text colours as attribute bytes: background in the high nibble.
constexpr uint8_t attribute(int text, int background) {
    // The shift binds tighter than the OR, so YELLOW on BLUE is 1 << 4 | 14 = 0x1E.
    return static_cast<uint8_t>(background << 4 | text);
}
constexpr int BLACK = 0, BLUE = 1, LIGHT_GREY = 7, DARK_GREY = 8, LIGHT_GREEN = 10, LIGHT_CYAN = 11,
              LIGHT_RED = 12, YELLOW = 14, WHITE = 15;

// Works on the form with columns and rows counted from 1, as they appear on the screen. The
// helpers turn them into the machine's row and column, counted from 0.
class SetupTest : public ScratchDirTest {
  protected:
    // Text at a column and row counted from 1.
    std::string text_at(int column, int row, size_t length) const {
        return h.text_row(row - 1).substr(static_cast<size_t>(column - 1), length);
    }
    uint8_t attribute_at(int column, int row) const {
        return h.text_attribute(row - 1, column - 1);
    }
    void expect_status(const std::string& message, int colour) const {
        // The message is padded to the full 52 columns, so the tail of a longer earlier message
        // left on the row fails the check. A message must not be longer than 52 characters, or the
        // subtraction wraps round.
        EXPECT_EQ(text_at(14, 19, 52), message + std::string(52 - message.size(), ' '));
        EXPECT_EQ(attribute_at(14, 19), attribute(colour, BLUE));
    }
    void expect_selected(int option) const {
        // Both option rows are checked each time, so a highlight left behind on the old row fails
        // as well as one missing from the new row.
        EXPECT_EQ(attribute_at(18, 12),
                  option == 1 ? attribute(BLACK, LIGHT_GREY) : attribute(LIGHT_GREY, BLUE));
        EXPECT_EQ(attribute_at(18, 14),
                  option == 2 ? attribute(BLACK, LIGHT_GREY) : attribute(LIGHT_GREY, BLUE));
        // Both texts are padded to 33 characters, so "No sound" must also wipe the end of "Sound
        // enabled".
        EXPECT_EQ(text_at(14, 17, 33), option == 1 ? "Current selection: Sound enabled "
                                                   : "Current selection: No sound      ");
    }

    // GoogleTest builds a new fixture for each test, so each one begins with its own machine.
    pc::Headless h;
};

TEST_F(SetupTest, FormWithoutAFileOffersSound) {
    h.start(setup_main);
    EXPECT_EQ(text_at(2, 2, 78), "+" + std::string(76, '-') + "+");
    EXPECT_EQ(text_at(2, 24, 78), "+" + std::string(76, '-') + "+");
    EXPECT_EQ(text_at(2, 3, 1), "|");
    EXPECT_EQ(text_at(79, 23, 1), "|");
    EXPECT_EQ(text_at(29, 4, 7), "VELMARO");
    EXPECT_EQ(attribute_at(29, 4), attribute(YELLOW, BLUE));
    EXPECT_EQ(text_at(32, 5, 5), "SETUP");
    EXPECT_EQ(attribute_at(32, 5), attribute(WHITE, BLUE));
    EXPECT_EQ(text_at(17, 7, 37), "Configure sound support for the game.");
    EXPECT_EQ(text_at(16, 21, 53), "UP/DOWN or 1/2 = Select   ENTER = Save   ESC = Cancel");
    EXPECT_EQ(attribute_at(16, 21), attribute(DARK_GREY, BLUE));
    EXPECT_EQ(text_at(14, 10, 20), "Sound configuration:");
    EXPECT_EQ(text_at(18, 12, 42), "  1. Sound Blaster / AdLib sound enabled  ");
    EXPECT_EQ(text_at(18, 14, 43), "  2. Run game without sound                ");
    EXPECT_EQ(attribute_at(1, 1), attribute(LIGHT_GREY, BLUE));
    expect_selected(1);
    expect_status("Loaded setting: Sound enabled.", LIGHT_GREEN);
    // Showing the default choice must not create the file; only a save does.
    EXPECT_FALSE(std::filesystem::exists("VELMARO.CFG"));
}

TEST_F(SetupTest, StoredNoSoundIsPreselected) {
    write_file("VELMARO.CFG", "VELMARO_CONFIG=1\r\nSOUND=0\r\n");
    h.start(setup_main);
    expect_selected(2);
    expect_status("Loaded setting: No sound.", LIGHT_GREEN);
}

TEST_F(SetupTest, KeysMoveTheHighlight) {
    h.start(setup_main);
    struct Step {
        uint16_t key;
        int selected;
    };
    // UP and DOWN both toggle; 1 and 2 choose; other keys do nothing.
    const Step steps[] = {{pc::KEY_DOWN, 2},
                          {pc::KEY_DOWN, 1},
                          {pc::KEY_UP, 2},
                          {pc::bios_key_for_char('1'), 1},
                          {pc::bios_key_for_char('1'), 1},
                          {pc::bios_key_for_char('2'), 2},
                          {pc::bios_key_for_char('x'), 2},
                          {pc::KEY_LEFT, 2}};
    // Each key is handled before the next is sent, so every step is checked by itself. The second
    // '1' must leave option 1 selected, which tells choosing apart from toggling.
    for (const Step& step : steps) {
        h.key(step.key).resume();
        expect_selected(step.selected);
    }
    // The keys have replaced the "Loaded setting" message, yet nothing is saved before ENTER.
    expect_status("Press ENTER to save the selected configuration.", LIGHT_CYAN);
    EXPECT_FALSE(std::filesystem::exists("VELMARO.CFG"));
}

TEST_F(SetupTest, EnterWritesTheFileAndLeaves) {
    write_file("VELMARO.CFG", "SOUND=1\n"); // no marker line: the save adds it
    // The keys are queued before the program runs, so run can go from start to exit without
    // stopping for input.
    h.key(pc::bios_key_for_char('2')).key(pc::KEY_ENTER);
    int64_t saved_at = 0;
    // This check is queued behind ENTER and runs during the pause after the save, while the
    // message is still on the screen.
    h.wait_ms(100).then([&] {
        saved_at = h.now_ms();
        expect_status("Configuration saved successfully.", LIGHT_GREEN);
    });
    EXPECT_EQ(h.run(setup_main), 0);
    EXPECT_EQ(read_file("VELMARO.CFG"), "VELMARO_CONFIG=1\r\nSOUND=0\r\n");
    EXPECT_GE(h.now_ms() - saved_at, 800); // the check ran 100 ms into the 900 ms pause
    EXPECT_EQ(attribute_at(1, 1), attribute(LIGHT_GREY, BLACK));
    // 24 newlines separate 25 rows, so the expected string has no other character on any row.
    EXPECT_EQ(h.text_screen(), std::string(24, '\n')); // cleared
}

TEST_F(SetupTest, EscapeLeavesTheFileAsItWas) {
    // A lower-case key, text after the value, mixed line endings and a final 0x1A byte: rewriting
    // the file in the saved form would change these bytes, so an exact comparison shows it was
    // left alone.
    const std::string odd = "sound=0\r\nSOUND=1 and more\n\x1a";
    // The first round proves that an existing file is kept, the second that Escape does not create
    // one. Each round uses its own machine, because the program runs to its end.
    for (const bool exists : {true, false}) {
        if (exists) {
            write_file("VELMARO.CFG", odd);
        } else {
            std::filesystem::remove("VELMARO.CFG");
        }
        pc::Headless run;
        // The selection is moved before leaving, so Escape has a change to throw away.
        run.key(pc::KEY_DOWN).key(pc::bios_key_for_char('1')).key(pc::KEY_ESC);
        EXPECT_EQ(run.run(setup_main), 0);
        EXPECT_EQ(std::filesystem::exists("VELMARO.CFG"), exists);
        if (exists) {
            EXPECT_EQ(read_file("VELMARO.CFG"), odd);
        }
        EXPECT_GE(run.now_ms(), 700);
    }
}

TEST_F(SetupTest, FailedSaveStaysOnTheFormAndSaysWhyOnStandardError) {
    // A directory of that name makes opening it for writing fail even for root, whom file
    // permissions would not stop.
    std::filesystem::create_directory("VELMARO.CFG"); // the file cannot be created
    h.key(pc::KEY_ENTER).start(setup_main);
    expect_status("ERROR: Cannot create VELMARO.CFG!", LIGHT_RED);
    // The message begins with the running binary's own name, a glibc variable, so the test does
    // not depend on what the test binary is called.
    EXPECT_EQ(h.stderr_text(), std::string(program_invocation_short_name) + ": cannot write " +
                                   (dir_ / "VELMARO.CFG").string() + ": Is a directory\n");
    // The program is still waiting on the form after the error. Escape then leaves with exit code
    // 0 although nothing was saved.
    EXPECT_FALSE(h.finished());
    h.key(pc::KEY_ESC).resume();
    EXPECT_EQ(h.exit_code(), 0);
}

} // namespace
