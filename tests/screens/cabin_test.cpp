// The cabin: its status line, the three reports, the map's crew checks, saving, and voyages
// started from its map that end in the new port or ashore without a ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cabin.h"
#include "clock.h"
#include "port.h"
#include "port_fixture.h"
#include "read_only_dir.h"
#include "save_format.h"
#include "toolkit.h"

namespace {

// Click positions on the 16 and 36 pixel rows: ship, crew and map sit in the first, cargo and save
// in the second. The SPLIT pair is the port's place on the map, not in the cabin.
constexpr int BUTTON_ROW_1 = 16, BUTTON_ROW_2 = 36;
constexpr int SHIP_X = 53, CREW_X = 105, MAP_X = 157, CARGO_X = 72, SAVE_X = 215;
constexpr int SPLIT_X = 150, SPLIT_Y = 50;

class CabinScreenTest : public PortScreenSession {
  protected:
    // The map uses the same place for its own hint, so this text also shows which of the two
    // screens is open.
    std::string status() const { return read_text(12, 183, UI_TEXT); }

    // The boxes of the style shown one after another, each closed by a key, until none is left.
    std::vector<MessageText> messages(MessageStyle style) {
        // An empty title means that no box of this style is showing. The limit of 20 ends the loop
        // if a box keeps coming back, so that a broken screen fails the test instead of hanging
        // it.
        std::vector<MessageText> shown;
        for (MessageText m = message(style); !m.title.empty() && shown.size() < 20;
             m = message(style)) {
            shown.push_back(m);
            dismiss_message();
        }
        return shown;
    }

    void expect_messages(MessageStyle style, const std::vector<MessageText>& expected) {
        const std::vector<MessageText> shown = messages(style);
        // Stops before the loop could read past the shorter list. It leaves only this helper, so
        // the calling test carries on after a failure.
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].title, expected[i].title) << "box " << i;
            EXPECT_EQ(shown[i].line, expected[i].line) << "box " << i;
        }
    }
};

TEST_F(CabinScreenTest, StatusLineShowsTheMostPressingMatter) {
    // The rows set several problems at once to show which one wins: a contract hides low morale,
    // and low morale hides a critical hull. With none of them, the line shows name, port and
    // purse. Morale warns below 30, but only with a crew aboard, and the hull warns from 20 down.
    struct Case {
        const char* name;
        std::function<void()> adjust;
        const char* status;
    };
    const Case cases[] = {
        {"contract before every warning",
         [] {
             GameState& g = game_state;
             g.contract_active = 1;
             g.contract_to = PORT_ATHENS;
             g.contract_hours = 5;
             g.contract_deadline = 40;
             g.hull = 10;
             g.morale = 10;
         },
         "CONTRACT TO ATHENS  5/40H"},
        {"low morale before the hull",
         [] {
             game_state.morale = 29;
             game_state.hull = 10;
         },
         "LOW MORALE 29 - CREW MAY REFUSE SAIL"},
        {"no crew, no morale warning",
         [] {
             game_state.crew = 0;
             game_state.morale = 0;
         },
         "CAPTAIN  RAGUSA  DUCATS:320"},
        {"hull at the limit", [] { game_state.hull = 20; }, "HULL CRITICAL 20 - REPAIR SOON"},
        {"a long name gives way to the port and the purse",
         [] {
             // Sixteen letters do not fit beside the longest texts, so the name is cut to eight
             // letters and three dots while port and purse stay whole.
             std::strcpy(game_state.captain_name, "ABCDEFGHIJKLMNOP");
             game_state.port = PORT_ALEXANDRIA;
             game_state.ducats = 32767;
         },
         "ABCDEFGH...  ALEXANDRIA  DUCATS:32767"},
        {"morale exactly at the limit, hull above it",
         [] {
             game_state.morale = 30;
             game_state.hull = 21;
         },
         "CAPTAIN  RAGUSA  DUCATS:320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new game with only its own changes; otherwise the contract of
        // the first row would hide the statuses of the later ones.
        open(run_cabin_screen, c.adjust);
        EXPECT_EQ(status(), c.status);
        close();
    }
}

TEST_F(CabinScreenTest, ShipReportWarnsOfACriticalHull) {
    open(run_cabin_screen, [] {
        game_state.hull = 20;
        game_state.sails = 60;
    });
    save_png("cabin");
    // The speed drops from 2 to 1 in this state, while the second half of the test shows the full
    // 2 of 2. There the hull is 21, one above the limit, so the warning box is missing as well.
    click(SHIP_X, BUTTON_ROW_1);
    expect_messages(MSG_CABIN, {{"SHIP: COG", "HULL 20  SAILS 60"},
                                {"SHIP SPEED", "SPEED 1 / BASE 2"},
                                {"WARNING", "HULL CRITICAL"}});
    close();
    open(run_cabin_screen, [] { game_state.hull = 21; });
    click(SHIP_X, BUTTON_ROW_1);
    expect_messages(MSG_CABIN,
                    {{"SHIP: COG", "HULL 21  SAILS 100"}, {"SHIP SPEED", "SPEED 2 / BASE 2"}});
}

TEST_F(CabinScreenTest, CrewReportOfAnEmptyShipHasNoWarning) {
    open(run_cabin_screen, [] {
        game_state.crew = 0;
        game_state.morale = 0;
    });
    click(CREW_X, BUTTON_ROW_1);
    // Morale of 0 would call for warnings if there were sailors. With none, wages and supplies are
    // 0 too.
    expect_messages(MSG_CABIN, {{"CREW: 0/12", "MORALE:0 FATIGUE:0"},
                                {"DAILY WAGE", "0 DUCATS / DAY"},
                                {"SUPPLY NEED / DAY", "0 FOOD + 0 WATER"}});
}

TEST_F(CabinScreenTest, CrewBelowBothThresholdsGetsBothWarningsInOrder) {
    open(run_cabin_screen, [] {
        game_state.crew = 6;
        game_state.morale = 14;
        game_state.fatigue = 33;
    });
    click(CREW_X, BUTTON_ROW_1);
    // 14 is low enough for both warnings, and the refusal to sail is shown before the risk of
    // desertion. Six sailors cost 12 ducats a day, 2 each, and need 2 units of food and of water.
    expect_messages(MSG_CABIN, {{"CREW: 6/12", "MORALE:14 FATIGUE:33"},
                                {"DAILY WAGE", "12 DUCATS / DAY"},
                                {"SUPPLY NEED / DAY", "2 FOOD + 2 WATER"},
                                {"WARNING", "CREW REFUSES TO SAIL"},
                                {"DANGER", "SAILORS MAY DESERT"}});
}

TEST_F(CabinScreenTest, CargoReportListsTheHold) {
    open(run_cabin_screen, [] {
        GameState& g = game_state;
        const int16_t hold[GOOD_COUNT] = {3, 4, 5, 6, 7, 8};
        std::copy(std::begin(hold), std::end(hold), g.hold);
        // The goods add up to 3 + 4 + 5 + 6 + 7 + 8 = 33. Contract cargo takes up space without
        // appearing among the goods, so the used total is 43 and the report must take it from
        // cargo_used, not from the hold.
        g.cargo_used = 43; // ten of them contract cargo
    });
    click(CARGO_X, BUTTON_ROW_2);
    expect_messages(MSG_CABIN, {{"CARGO HOLD", "CARGO: 43/45"},
                                {"SUPPLIES", "FOOD:3 WATER:4"},
                                {"TRADE GOODS", "OIL:5 WINE:6"},
                                {"TRADE GOODS", "TIMBER:7 SILK:8"}});
}

TEST_F(CabinScreenTest, MapOpensOnlyForAWillingCrew) {
    // A missing crew and a morale of 29 are both refused in the cabin itself, in its own message
    // style, before the map is drawn. 30 is the lowest morale that opens it.
    open(run_cabin_screen, [] { game_state.crew = 0; });
    click(MAP_X, BUTTON_ROW_1);
    expect_messages(MSG_CABIN, {{"MAP", "YOU NEED A CREW FIRST"}});
    close();

    open(run_cabin_screen, [] { game_state.morale = 29; });
    click(MAP_X, BUTTON_ROW_1);
    expect_messages(MSG_CABIN, {{"CREW REFUSES", "MORALE TOO LOW"}});
    close();

    open(run_cabin_screen, [] { game_state.morale = 30; });
    click(MAP_X, BUTTON_ROW_1);
    EXPECT_EQ(read_text(12, 183, UI_TEXT), "ESC BACK");
    // The same key that opens the map from the cabin also closes it again.
    press('m');
    EXPECT_EQ(status(), "CAPTAIN  RAGUSA  DUCATS:320") << "back in the cabin";
    // Keys without a meaning here must neither close the cabin nor end the session; B then leaves,
    // in upper case as well.
    press(pc::KEY_INSERT);
    press('x');
    EXPECT_FALSE(finished());
    press('B');
    EXPECT_TRUE(finished());
}

TEST_F(CabinScreenTest, SavingTwiceWritesTheSameFileTwice) {
    // The file name is built from the captain's name in capitals without the space.
    open(run_cabin_screen, [] { std::strcpy(game_state.captain_name, "Ada Lenz"); });
    press('s');
    expect_messages(MSG_CABIN, {{"GAME SAVED", "ADALENZ.SAV"}});
    const auto size = std::filesystem::file_size(dir_ / "ADALENZ.SAV");
    // The button does the same as the key. The existing file is a readable save, so it is replaced
    // without a question, and the unchanged size shows that it was rewritten rather than added to.
    click(SAVE_X, BUTTON_ROW_2);
    expect_messages(MSG_CABIN, {{"GAME SAVED", "ADALENZ.SAV"}});
    EXPECT_EQ(std::filesystem::file_size(dir_ / "ADALENZ.SAV"), size);
    EXPECT_FALSE(finished());
}

TEST_F(CabinScreenTest, FailedSaveOnlyTellsAndTheGameGoesOn) {
    // A file the game cannot read is asked about before it is replaced.
    std::filesystem::create_directory(dir_ / "CAPTAIN.SAV");
    open(run_cabin_screen);
    // A directory with the name of the save can be neither read nor replaced, so this goes through
    // the question first and the failure afterwards.
    press('S');
    EXPECT_EQ(message(MSG_CABIN).title, "OVERWRITE DAMAGED SAVE");
    press('y');
    expect_messages(MSG_CABIN, {{"SAVE FAILED", "CAPTAIN.SAV"}});
    // The failed attempt must not remove what stood in its place, and the cabin stays usable.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "CAPTAIN.SAV"));
    EXPECT_EQ(status(), "CAPTAIN  RAGUSA  DUCATS:320");
}

TEST_F(CabinScreenTest, SaveIntoAReadOnlyFolderFailsSaysWhereAndWhyAndKeepsTheOldSave) {
    // The captain's earlier save, with another purse than the one about to be saved.
    new_voyage();
    game_state.ducats = 1234;
    // The buffer needs its full size before encoding, because encode_save_file writes through a
    // bare pointer.
    std::string old_save(SAVE_FILE_BYTES, '\0');
    encode_save_file(game_state, reinterpret_cast<uint8_t*>(old_save.data()));
    // The temporary stream is closed at the end of this statement, so the old save is complete on
    // disk before the folder becomes read-only.
    std::ofstream(dir_ / "CAPTAIN.SAV", std::ios::binary) << old_save;
    ReadOnlyDir read_only(dir_);
    // Where the folder cannot be made read-only the save would succeed, so the test is skipped
    // with the reason instead of failing.
    if (!read_only.failure.empty()) {
        GTEST_SKIP() << read_only.failure;
    }

    open(run_cabin_screen);
    // The old save is readable, so no question about overwriting comes first and the failure is
    // the only box.
    press('s');
    expect_messages(MSG_CABIN, {{"SAVE FAILED", "CAPTAIN.SAV"}});
    // The player sees only the file name. The full path and the system's reason go to the error
    // output, after the program name.
    EXPECT_EQ(machine().stderr_text(), std::string(program_invocation_short_name) +
                                           ": cannot save " + (dir_ / "CAPTAIN.SAV").string() +
                                           ": " + read_only.reason() + "\n");
    std::ifstream saved(dir_ / "CAPTAIN.SAV", std::ios::binary);
    // Comparing every byte shows that the old save, with its 1234 ducats, was not shortened or
    // partly overwritten by the attempt.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), old_save);
    EXPECT_EQ(status(), "CAPTAIN  RAGUSA  DUCATS:320");
}

TEST_F(CabinScreenTest, VoyageWithoutAWreckEndsInTheCabinOfTheNewPort) {
    open(run_cabin_screen, [] {
        seed_random(1); // no storm, no port event
        game_state.hold[GOOD_FOOD] = 5;
        game_state.hold[GOOD_WATER] = 5;
    });
    click(MAP_X, BUTTON_ROW_1);
    click(SPLIT_X, SPLIT_Y);
    expect_messages(
        MSG_SEA, {{"SAILING TO SPLIT", "THE VOYAGE BEGINS"}, {"ARRIVED AT SPLIT", "SAFE IN PORT"}});
    // The cabin is still the open screen and now names the new port.
    EXPECT_EQ(status(), "CAPTAIN  SPLIT  DUCATS:320");
    // 7 / 2 = 3.5 is rounded up to whole hours, so a start at 8 ends at 12.
    EXPECT_EQ(game_state.hour, 12) << "7 sea units at speed 2 take 4 hours";
    EXPECT_FALSE(finished());
}

TEST_F(CabinScreenTest, ShipwreckClosesTheCabinOntoThePortAshore) {
    // Starting from the port screen matters: the wreck closes the cabin, and there must be a
    // screen underneath to return to.
    open(run_port_screen, [] {
        seed_random(2); // a storm on the first roll
        // With a hull of 1, the storm sinks the ship whatever the damage rolls are. It also brings
        // the critical hull warning before departure.
        game_state.hull = 1;
    });
    click(270, 120); // CABIN
    click(MAP_X, BUTTON_ROW_1);
    click(SPLIT_X, SPLIT_Y);
    const std::vector<MessageText> shown = messages(MSG_SEA);
    // The first four boxes are read by index, so fewer must stop the test here. The boxes between
    // the storm and the last one are not compared.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0].title, "WARNING");
    EXPECT_EQ(shown[1].title, "SAILING ANYWAY");
    EXPECT_EQ(shown[2].title, "SAILING TO SPLIT");
    EXPECT_EQ(shown[3].title, "STORM AT SEA");
    EXPECT_EQ(shown.back().title, "ALL CARGO LOST");
    // The port screen has to be redrawn for SPLIT, since RAGUSA was showing when the cabin was
    // opened. Losing the ship does not end the game.
    EXPECT_EQ(read_text(16, 15, UI_BRIGHT), "SPLIT") << "the port screen of the port ashore";
    EXPECT_EQ(read_text(16, 49, UI_TEXT), "SHIP: NONE");
    EXPECT_FALSE(finished());
}

} // namespace
