// The tavern over the port: the crew's figures by difficulty, hiring and resting by mouse and
// keys, and a rest that runs past midnight with the crew's troubles after it.
#include <gtest/gtest.h>

#include "port.h"
#include "port_fixture.h"
#include "screen_points.h"
#include "tavern.h"
#include "toolkit.h"

namespace {

using namespace screen_points;

// Runs the tavern screen in a port session and checks it from outside: text read back from fixed
// pixel positions, the message box on show, and game_state itself. A test opens the screen, with a
// setup lambda where it needs other figures, then sends clicks or keys. A box covers the screen
// until it is closed, so dismiss_message(), release() and hover(0, 199) come before the figures
// are read again. The readers limit their length to keep neighbouring texts apart: 54 + 14 * 8 =
// 166.
class TavernScreenTest : public PortScreenSession {
  protected:
    // The left column, up to where the right column starts at x 166.
    std::string left(int y) const { return read_text(54, y, UI_TEXT, 14); }
    // The morale line, up to where LOW MORALE starts.
    std::string morale() const { return read_text(54, 138, UI_TEXT, 18); }
    // Starts where morale() stops, 54 + 18 * 8 = 198, and gives an empty string when no warning is
    // drawn there in UI_BRIGHT.
    std::string low_morale() const { return read_text(198, 138, UI_BRIGHT); }
};

TEST_F(TavernScreenTest, EmptyShipShowsNoWagesNoSupplyAndTheLeastRest) {
    struct Case {
        Difficulty difficulty;
        const char* hire;
        const char* rest;
    };
    // With no sailors a rest costs a floor price, 5 or 6 ducats by difficulty; with a crew it goes
    // by the head, as the 33 ducats for 11 sailors in the next test show.
    const Case cases[] = {
        {DIFFICULTY_EASY, "HIRE COST: 9", "REST:5"},
        {DIFFICULTY_NORMAL, "HIRE COST: 10", "REST:5"},
        {DIFFICULTY_HARD, "HIRE COST: 12", "REST:6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        open(run_tavern_screen, [c] {
            game_state.difficulty = c.difficulty;
            game_state.crew = 0;
        });
        if (c.difficulty == DIFFICULTY_NORMAL) {
            save_png("tavern");
        }
        EXPECT_EQ(read_centred(38, 282, 44, UI_BRIGHT), "TAVERN");
        EXPECT_EQ(read_text(54, 62, UI_BRIGHT), "HIRE SAILORS AND REST CREW");
        EXPECT_EQ(left(82), "CREW: 0/12");
        EXPECT_EQ(left(96), c.hire);
        EXPECT_EQ(left(110), "WAGE/DAY: 0");
        EXPECT_EQ(left(124), "SUPPLY:0/DAY");
        EXPECT_EQ(morale(), "MORALE:75 FAT:0");
        EXPECT_EQ(read_text(166, 82, UI_TEXT), "DUCATS: 320");
        EXPECT_EQ(read_text(166, 96, UI_GOLD), c.rest);
        EXPECT_EQ(read_text(166, 110, UI_TEXT), "+MORALE");
        EXPECT_EQ(read_text(166, 124, UI_TEXT), "-FATIGUE");
        EXPECT_EQ(low_morale(), "") << "no crew, no morale warning";
        press('r');
        EXPECT_EQ(message(MSG_STANDARD).title, "TAVERN");
        EXPECT_EQ(message(MSG_STANDARD).line, "YOU NEED A CREW FIRST");
        close();
    }
}

TEST_F(TavernScreenTest, HireCostDoesNotDependOnPortOrCrew) {
    open(run_tavern_screen, [] {
        game_state.port = PORT_ALEXANDRIA;
        game_state.crew = 11;
    });
    EXPECT_EQ(left(82), "CREW: 11/12");
    EXPECT_EQ(left(96), "HIRE COST: 10");
    // Two ducats a sailor, 11 * 2 = 22; the rest below costs three, 11 * 3 = 33.
    EXPECT_EQ(left(110), "WAGE/DAY: 22");
    EXPECT_EQ(left(124), "SUPPLY:3/DAY");
    EXPECT_EQ(read_text(166, 96, UI_GOLD), "REST:33");
}

TEST_F(TavernScreenTest, FullCrewRefusesToHireWhateverThePurse) {
    open(run_tavern_screen, [] {
        game_state.crew = 12;
        // Two reasons to refuse hold at once here, so the line read below shows that the full crew
        // is reported ahead of the empty purse.
        game_state.ducats = 0;
    });
    click_held(HIRE);
    EXPECT_EQ(message(MSG_STANDARD).title, "TAVERN");
    EXPECT_EQ(message(MSG_STANDARD).line, "CREW IS FULL");
    EXPECT_EQ(game_state.crew, 12);
}

TEST_F(TavernScreenTest, HireByMouseAndKeysRedrawsTheCrew) {
    open(run_tavern_screen);
    click_held(HIRE);
    EXPECT_EQ(message(MSG_STANDARD).title, "SAILOR HIRED");
    EXPECT_EQ(message(MSG_STANDARD).line, "CREW: 6/12");
    dismiss_message();
    release();
    hover(0, 199);
    EXPECT_EQ(left(82), "CREW: 6/12");
    EXPECT_EQ(read_text(166, 82, UI_TEXT), "DUCATS: 310");
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_STANDARD).line, "CREW: 7/12");
    // The box from Enter is still up, so this key closes it and is used up; if it also reached the
    // screen, the crew would be 8/12.
    press('h');
    press(pc::KEY_RIGHT);
    EXPECT_EQ(message(MSG_STANDARD).title, "") << "an extended key is read whole and ignored";
    EXPECT_EQ(left(82), "CREW: 7/12") << "the key that closed the box hired nobody";
    click(TAVERN_BACK);
    EXPECT_TRUE(finished());
}

TEST_F(TavernScreenTest, LowMoraleShowsOnlyBelowTheWorkingThreshold) {
    for (const int16_t morale : {29, 30}) {
        SCOPED_TRACE(morale);
        open(run_tavern_screen, [morale] {
            game_state.morale = morale;
            // Makes the line long: MORALE:30 FAT:100 is 17 characters, still within the 18 that
            // morale() reads.
            game_state.fatigue = 100;
        });
        EXPECT_EQ(this->morale(), "MORALE:" + std::to_string(morale) + " FAT:100");
        EXPECT_EQ(low_morale(), morale < 30 ? "LOW MORALE" : "");
        close();
    }
}

TEST_F(TavernScreenTest, RestPastMidnightRunsTheDailyUpkeepAndReportsItsTroubles) {
    // Eight hours from 20:00 end at 04:00 the next day, so the rest crosses midnight once and one
    // day's upkeep falls due.
    open(run_port_screen, [] { game_state.hour = 20; });
    click(270, 96);
    EXPECT_EQ(read_centred(38, 282, 44, UI_BRIGHT), "TAVERN");
    click_held(REST);
    EXPECT_EQ(message(MSG_STANDARD).title, "CREW RESTED");
    EXPECT_EQ(message(MSG_STANDARD).line, "8 HOURS PASSED");
    dismiss_message();
    // Rested to 90, +1 for the wages paid at midnight, -10 without food, -15 without water.
    EXPECT_EQ(message(MSG_STANDARD).title, "CREW STATUS");
    EXPECT_EQ(message(MSG_STANDARD).line, "MORALE:66 FATIGUE:0");
    dismiss_message();
    EXPECT_EQ(message(MSG_PORT).title, "NO SUPPLIES");
    EXPECT_EQ(message(MSG_PORT).line, "MORALE FALLS");
    dismiss_message();
    release();
    hover(0, 199);
    EXPECT_EQ(game_state.day, 13);
    EXPECT_EQ(game_state.hour, 4);
    EXPECT_EQ(morale(), "MORALE:66 FAT:0");
    EXPECT_EQ(read_text(166, 82, UI_TEXT), "DUCATS: 295") << "15 for the rest, 10 in wages";
    // Two characters end at x 31, short of the tavern's title span at 38; the whole line is read
    // once Escape has closed the tavern.
    EXPECT_EQ(read_text(16, 60, UI_TEXT, 2), "13") << "the status panel's new date";
    press(pc::KEY_ESC);
    EXPECT_EQ(read_text(16, 60, UI_TEXT), "13.05.1487  04:00");
}

} // namespace
