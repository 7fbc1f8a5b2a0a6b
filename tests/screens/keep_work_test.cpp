// What the player saves is not lost: a save never replaces another captain's without asking,
// leaving a voyage with unsaved changes asks, a read-only save is left alone, and the load
// screen offers the captains whose saves it finds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_session.h"
#include "game_state.h"
#include "new_voyage.h"
#include "save_format.h"
#include "screen_points.h"
#include "toolkit.h"

namespace {

namespace fs = std::filesystem;

using namespace screen_points;

// The load screen's list: a row of two lines every 22 pixels, its texts from x 20.
constexpr int LIST_TEXT_X = 20, LIST_TEXT_Y = 61, LIST_ROW_HEIGHT = 22;

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The captain's name a save file holds, after its 11-byte header.
std::string captain_in(const fs::path& path) {
    return bytes_of(path).substr(SAVE_HEADER_BYTES).c_str();
}

class KeepWorkTest : public GameSession {
  protected:
    void park() { GameSession::hover(0, 199); }

    bool on_menu() const { return read_text(238, 57, UI_TEXT) == "NEW GAME"; }
    bool on_load_screen() const { return read_centred(8, 312, 14, UI_BRIGHT) == "LOAD GAME"; }
    std::string typed_name() const { return read_text(24, 42, UI_BRIGHT); }
    std::string port_captain() const { return read_text(16, 27, UI_TEXT); }
    std::string list_row(int row, uint8_t colour = UI_TEXT) const {
        return read_text(LIST_TEXT_X, LIST_TEXT_Y + LIST_ROW_HEIGHT * row, colour);
    }
    // The row's second line: the port and the date, or what is wrong with the file.
    std::string list_detail(int row, uint8_t colour = UI_GOLD) const {
        return read_text(LIST_TEXT_X, LIST_TEXT_Y + 9 + LIST_ROW_HEIGHT * row, colour);
    }

    // From the main menu by keys: a new voyage for the captain, then a SMALL BOAT bought so
    // the cabin opens.
    void new_voyage_with_boat(const std::string& captain) {
        ASSERT_TRUE(on_menu());
        press('n');
        press(pc::KEY_TAB);
        for (int i = 0; i < 16; ++i) {
            press(pc::KEY_BACKSPACE);
        }
        type(captain);
        press(pc::KEY_TAB);
        press(pc::KEY_ENTER);
        park();
        ASSERT_EQ(port_captain(), "CAPTAIN: " + captain);
        click(SHIPYARD);
        click(YARD_BUY); // buying leaves the shipyard
        dismiss_message();
        park();
    }

    // In the cabin: S, and the box that follows.
    MessageText save() {
        press('s');
        return message(MSG_CABIN);
    }

    // A save of a new voyage for the captain, written straight into the directory, made the
    // given number of minutes ago.
    void write_save(const std::string& file, const char* captain, int minutes_ago) {
        reset_new_voyage_form();
        std::strcpy(new_voyage_form.name, captain);
        new_voyage();
        uint8_t bytes[SAVE_FILE_BYTES];
        encode_save_file(game_state, bytes);
        std::ofstream(dir_ / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        fs::last_write_time(dir_ / file,
                            fs::file_time_type::clock::now() - std::chrono::minutes(minutes_ago));
    }
};

TEST_F(KeepWorkTest, ASaveAsksBeforeReplacingAnotherCaptainsSave) {
    start_game();
    new_voyage_with_boat("MARCO VELA");
    click(CABIN);
    EXPECT_EQ(save().title, "GAME SAVED");
    dismiss_message();
    const std::string first = bytes_of(dir_ / "MARCOVEL.SAV");
    click(CABIN_BACK);
    press(pc::KEY_ESC);

    new_voyage_with_boat("MARCO VELASCO");
    click(CABIN);
    const MessageText question = save();
    EXPECT_EQ(question.title, "OVERWRITE SAVE OF");
    EXPECT_EQ(question.line, "MARCO VELA?  Y/N");
    save_png("save_overwrite_question");
    press('x');
    EXPECT_EQ(message(MSG_CABIN).title, "OVERWRITE SAVE OF") << "only the answers close it";
    for (const uint16_t no : {pc::bios_key_for_char('n'), pc::KEY_ESC}) {
        press(no);
        EXPECT_EQ(message(MSG_CABIN).title, "NOT SAVED");
        EXPECT_EQ(message(MSG_CABIN).line, "MARCOVEL.SAV");
        dismiss_message();
        EXPECT_EQ(bytes_of(dir_ / "MARCOVEL.SAV"), first) << "the first captain's save is kept";
        EXPECT_FALSE(fs::exists(dir_ / "MARCOVEL.TMP"));
        EXPECT_EQ(save().title, "OVERWRITE SAVE OF");
    }
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_CABIN).title, "GAME SAVED");
    dismiss_message();
    EXPECT_EQ(captain_in(dir_ / "MARCOVEL.SAV"), "MARCO VELASCO");

    // Now the file is this captain's own: saving again asks nothing.
    EXPECT_EQ(save().title, "GAME SAVED");
    dismiss_message();
    // And Y answers yes as Enter does.
    std::ofstream(dir_ / "MARCOVEL.SAV", std::ios::binary) << first;
    EXPECT_EQ(save().title, "OVERWRITE SAVE OF");
    press('y');
    EXPECT_EQ(message(MSG_CABIN).title, "GAME SAVED");
    EXPECT_EQ(captain_in(dir_ / "MARCOVEL.SAV"), "MARCO VELASCO");
}

TEST_F(KeepWorkTest, ADamagedExistingSaveAsksToo) {
    const std::string damaged = "NAUTIC30 but cut short";
    std::ofstream(dir_ / "MARCOVEL.SAV", std::ios::binary) << damaged;
    start_game();
    new_voyage_with_boat("MARCO VELA");
    click(CABIN);
    const MessageText question = save();
    EXPECT_EQ(question.title, "OVERWRITE DAMAGED SAVE");
    EXPECT_EQ(question.line, "MARCOVEL.SAV?  Y/N");
    press('n');
    EXPECT_EQ(message(MSG_CABIN).title, "NOT SAVED");
    dismiss_message();
    EXPECT_EQ(bytes_of(dir_ / "MARCOVEL.SAV"), damaged);
    save();
    press('y');
    EXPECT_EQ(message(MSG_CABIN).title, "GAME SAVED");
    EXPECT_EQ(captain_in(dir_ / "MARCOVEL.SAV"), "MARCO VELA");
}

TEST_F(KeepWorkTest, AReadOnlySaveIsLeftAsItWas) {
    start_game();
    new_voyage_with_boat("MARCO VELA");
    click(CABIN);
    save();
    dismiss_message();
    const std::string before = bytes_of(dir_ / "MARCOVEL.SAV");
    const fs::perms read_only =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(dir_ / "MARCOVEL.SAV", read_only);
    click(CABIN_BACK);
    click(HOURGLASS);
    dismiss_message();
    click(CABIN);
    const MessageText answer = save();
    EXPECT_EQ(answer.title, "SAVE FAILED");
    EXPECT_EQ(answer.line, "MARCOVEL.SAV");
    EXPECT_EQ(bytes_of(dir_ / "MARCOVEL.SAV"), before);
    EXPECT_EQ(fs::status(dir_ / "MARCOVEL.SAV").permissions(), read_only);
    EXPECT_FALSE(fs::exists(dir_ / "MARCOVEL.TMP"));
}

TEST_F(KeepWorkTest, LeavingThePortAsksOnlyWhenSomethingIsUnsaved) {
    start_game();
    new_voyage_with_boat("ADA");
    // Bought a boat since the voyage began: Esc asks, N stays in port.
    press(pc::KEY_ESC);
    const MessageText question = message(MSG_PORT);
    EXPECT_EQ(question.title, "LEAVE WITHOUT SAVING?");
    EXPECT_EQ(question.line, "UNSAVED CHANGES  Y/N");
    save_png("leave_unsaved_question");
    press('n');
    park();
    EXPECT_EQ(port_captain(), "CAPTAIN: ADA");
    // Saved, nothing is lost: M leaves at once.
    click(CABIN);
    save();
    dismiss_message();
    click(CABIN_BACK);
    // The button comes up before the port that follows the load could take it for a press.
    park();
    press('m');
    ASSERT_TRUE(on_menu());

    // The MENU button asks as the keys do; Y leaves.
    press('l');
    type("ada");
    press(pc::KEY_ENTER);
    dismiss_message();
    click(HOURGLASS);
    dismiss_message();
    click(MENU);
    EXPECT_EQ(message(MSG_PORT).title, "LEAVE WITHOUT SAVING?");
    press(pc::KEY_ESC);
    park();
    EXPECT_EQ(port_captain(), "CAPTAIN: ADA");
    click(MENU);
    press('y');
    park();
    EXPECT_TRUE(on_menu());
    // Quitting from the menu asks nothing.
    press('q');
    EXPECT_TRUE(finished());
}

TEST_F(KeepWorkTest, LoadScreenListsEveryCaptainNewestFirstAndLoadsTheChosenOne) {
    write_save("OLDEST.SAV", "OLDEST", 90);
    write_save("DRAKE.SAV", "DRAKE", 1);
    write_save("ADALENZ.SAV", "ADA LENZ", 20);
    write_save("ANNA.SAV", "ANNA", 40);
    write_save("OTTO.SAV", "OTTO", 50);
    std::ofstream(dir_ / "BROKEN.SAV") << "not a save";
    fs::last_write_time(dir_ / "BROKEN.SAV",
                        fs::file_time_type::clock::now() - std::chrono::minutes(10));
    start_game();
    press('l');
    ASSERT_TRUE(on_load_screen());
    save_png("load_screen_list");
    const std::vector<std::string> newest = {"DRAKE", "BROKEN.SAV", "ADA LENZ", "ANNA", "OTTO"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(list_row(row), newest[static_cast<size_t>(row)]) << row;
    }
    EXPECT_EQ(list_detail(0), "RAGUSA  12.05.1487");
    EXPECT_EQ(read_centred(150, 266, LIST_TEXT_Y, UI_TEXT), "320 DUCATS");
    EXPECT_EQ(list_detail(1, UI_BRIGHT), "DAMAGED");
    EXPECT_EQ(read_text(240, 28, UI_TEXT), "1-5 OF 6") << "OLDEST waits below";
    EXPECT_EQ(typed_name(), "_");

    // By keys: Down chooses a row (the name box loses its cursor), Up goes back; past the
    // last row shown the list scrolls.
    press(pc::KEY_DOWN);
    press(pc::KEY_DOWN);
    press(pc::KEY_DOWN);
    EXPECT_EQ(list_row(2, UI_BRIGHT), "ADA LENZ");
    EXPECT_EQ(typed_name(), "");
    press(pc::KEY_UP);
    EXPECT_EQ(list_row(1, UI_BRIGHT), "BROKEN.SAV");
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).title, "LOAD FAILED");
    EXPECT_EQ(message(MSG_STANDARD).line, "BROKEN.SAV");
    dismiss_message();
    press(pc::KEY_PAGE_DOWN);
    EXPECT_EQ(list_row(4, UI_BRIGHT), "OLDEST");
    EXPECT_EQ(list_row(0), "BROKEN.SAV");
    EXPECT_EQ(read_text(240, 28, UI_TEXT), "2-6 OF 6");
    press(pc::KEY_PAGE_UP);
    EXPECT_EQ(list_row(0, UI_BRIGHT), "DRAKE");
    press(pc::KEY_DOWN);
    press(pc::KEY_DOWN);
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).title, "GAME LOADED");
    EXPECT_EQ(message(MSG_STANDARD).line, "ADALENZ.SAV");
    dismiss_message();
    park();
    EXPECT_EQ(port_captain(), "CAPTAIN: ADA LENZ");
    press(pc::KEY_ESC);
    ASSERT_TRUE(on_menu());

    // Typing leaves the list for the name box and works as ever.
    press('l');
    press(pc::KEY_DOWN);
    type("an");
    EXPECT_EQ(list_row(0), "DRAKE");
    EXPECT_EQ(typed_name(), "AN_");
    type("na");
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).line, "ANNA.SAV");
    dismiss_message();
    park();
    EXPECT_EQ(port_captain(), "CAPTAIN: ANNA");
    press(pc::KEY_ESC);

    // By mouse: a click on a captain loads it.
    press('l');
    click(load_row(4));
    EXPECT_EQ(message(MSG_STANDARD).title, "GAME LOADED");
    EXPECT_EQ(message(MSG_STANDARD).line, "OTTO.SAV");
    dismiss_message();
    park();
    EXPECT_EQ(port_captain(), "CAPTAIN: OTTO");
}

} // namespace
