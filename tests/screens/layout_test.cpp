// The layout check over every screen: each is brought up in the states that give its texts
// their longest values (the longest port and goods names, a purse of 32767, a 16-character
// captain, every contract offer, a hull and sails of 100, the longest logbook and ledger
// entries, every message box), and no text may meet another text, a frame or the screen's edge
// (see tests/support/layout_check.h). A new state is one more row in a table below.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cabin.h"
#include "clock.h"
#include "contract_board.h"
#include "contracts.h"
#include "every_screen.h"
#include "layout_check.h"
#include "log_screens.h"
#include "logbook.h"
#include "market.h"
#include "market_screen.h"
#include "new_voyage.h"
#include "port.h"
#include "port_fixture.h"
#include "save_format.h"
#include "screen_points.h"
#include "sea_map.h"
#include "ships.h"
#include "shipyard.h"
#include "standing.h"
#include "state_helpers.h"
#include "tavern.h"

namespace {

// One row of a table for check(). The name is used only in the failure report, and adjust runs
// each time a screen is opened for the row.
struct State {
    std::string name;
    std::function<void()> adjust; // on a new voyage fitted out as a COG
};

// The longest values the status lines can hold.
void longest_values() {
    // Sixteen letters and the terminator need 17 bytes. snprintf keeps to the size it is given and
    // always ends the text, so a smaller field would cut the name rather than run over.
    std::snprintf(game_state.captain_name, CAPTAIN_NAME_SIZE, "%s", "ABCDEFGHIJKLMNOP");
    // The largest value a signed 16-bit number can hold, five digits wide.
    game_state.ducats = 32767;
    // Tests call this helper first in their states, because standing_at() and start_event() are
    // then given game_state.port. A port set after them would leave the standing or the event
    // behind at another port.
    game_state.port = PORT_ALEXANDRIA;
}

// Changes the standing at the current port only, so the port has to be settled before the call.
void standing_at(int16_t standing) {
    game_state.standing[game_state.port] = standing;
}

// Standings that give each standing word with its widest number.
const int16_t STANDINGS[] = {100, 84, 69, 44, 29};

// Base of the layout tests on real screens. A test brings a screen into a state, by check(),
// open() or key presses, and then calls expect_clean(), which asks the shared recording for its
// faults. Every fault becomes part of the failure text for that state.
class LayoutCheck : public PortScreenSession {
  protected:
    // Call it while the screen to be judged is still up, before close() or the next key. The
    // state's text is the only clue in the report to which of many combinations failed, so it
    // should name every varying value.
    void expect_clean(const std::string& state) {
        const std::vector<std::string> faults = layout_.faults();
        // The faults are gathered into one message, one to a line, so a state with several of them
        // fails once and shows them all.
        std::string told;
        for (const std::string& fault : faults) {
            told += "\n  " + fault;
        }
        // An EXPECT, not an ASSERT: the test goes on after a bad state, and one run reports every
        // state that fails.
        EXPECT_TRUE(faults.empty()) << state << ":" << told;
    }

    // The screen with the pointer on each named point in turn.
    using NamedPoints = std::vector<std::pair<std::string, screen_points::Point>>;
    // Moves the pointer over an open screen without closing it between points, so whatever one
    // hover changes is still there for the next. The pointer is left on the last point when it
    // returns.
    void expect_clean_hovering(const std::string& screen, const NamedPoints& points) {
        for (const auto& [name, point] : points) {
            hover(point);
            expect_clean(screen + ", pointer on " + name);
        }
    }

    // Runs screen in each state in turn and checks what it shows first.
    void check(void (*screen)(), const std::vector<State>& states) {
        // Each state gets its own open() and close(), so an adjust function can alter the voyage
        // freely without undoing it for the next row.
        for (const State& state : states) {
            open(screen, state.adjust);
            expect_clean(state.name);
            close();
        }
    }

    // As a member of the fixture it exists before the test body runs, so the first screen a test
    // opens is already covered.
    LayoutRecording layout_;
};

// ---- The check itself, on a blank screen ----------------------------------------------------

class LayoutRules : public GameSession {
  protected:
    bool needs_pictures() const override { return false; }
};

// Draws one example of each fault at known places and looks for its exact report, then makes sure
// that two harmless texts are not reported. If the wording or the line geometry of the check
// changes, the expected strings below change with it.
TEST_F(LayoutRules, EachKindOfFaultIsFoundAndNothingElse) {
    // Made before the program starts, so that it is there for the first drawing call.
    LayoutRecording layout;
    start_program([] {
        // The expected report puts this panel's right-hand line at x 97 from y 2, 36 pixels high:
        // 3 pixels in from the width of 100, and 2 in from the top and bottom of the 40.
        ui_panel(0, 0, 100, 40);
        ui_panel_text(8, 8, "INSIDE", UI_TEXT);
        // Starts left of the line at x 97 and runs on past it.
        ui_panel_text(90, 8, "ACROSS", UI_TEXT);
        ui_text(8, 24, "ONE", UI_TEXT);
        // ONE takes 24 pixels from x 8 and so ends at 32, which leaves a gap of 4 before x 36.
        // Texts this close count as a fault even though they do not touch.
        ui_text(36, 24, "TWO", UI_TEXT);
        ui_text(150, 50, "OVER", UI_TEXT);
        // Only 2 pixels lower than OVER and 10 to its right, so the two share both rows and
        // columns.
        ui_text(160, 52, "LAID", UI_TEXT);
        // Four letters of 8 pixels reach from 300 to 332, past the 320 pixels of the screen's
        // width.
        ui_text(300, 100, "EDGE", UI_TEXT);
        // The frame's bottom line lies at 190 + 20 - 1 = 209, below the last screen row, 199.
        ui_frame(250, 190, 20, 20, UI_GOLD);
        // The order matters: this text is drawn first and the panel after it covers x 140 to 219
        // and y 140 to 169, so nothing of it is left to see. Drawn the other way round it would be
        // a visible text.
        ui_panel_text(150, 150, "HIDDEN", UI_TEXT);
        ui_panel(140, 140, 80, 30);
    });
    // The faults are joined so that each expected text can be searched for anywhere among them,
    // whatever order they are reported in.
    std::string all;
    for (const std::string& fault : layout.faults()) {
        all += fault + "\n";
    }
    for (const char* expected : {
             "\"ACROSS\" at (90, 8) meets the line at (97, 2), 1 x 36",
             "\"ONE\" at (8, 24) and \"TWO\" at (36, 24) are 4 px apart",
             "\"OVER\" at (150, 50) overlaps \"LAID\" at (160, 52)",
             "\"EDGE\" at (300, 100) leaves the screen",
             "the line at (250, 209) leaves the screen",
         }) {
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;
    }
    // INSIDE keeps well within the panel, from x 8 to 56, and must not be named in any fault.
    EXPECT_EQ(all.find("INSIDE"), std::string::npos) << all;
    EXPECT_EQ(all.find("HIDDEN"), std::string::npos) << "covered by the later panel\n" << all;
}

// ---- The front end --------------------------------------------------------------------------

TEST_F(LayoutCheck, MainMenuCreditsAndLoadScreen) {
    start_game();
    // The five menu buttons lie 28 pixels apart.
    for (int y : {61, 89, 117, 145, 173}) {
        hover(300, y);
        expect_clean("main menu, button at y " + std::to_string(y) + " highlighted");
    }
    press('c');
    expect_clean("credits");
    press(pc::KEY_ESC);
    press('l');
    expect_clean("load screen, no name");
    type("ABCDEFGHIJKLMNOP");
    expect_clean("load screen, 16 characters");
    // No save has been written in this test, so there is nothing for this name to load and the
    // failure box comes up over the filled name box.
    press(pc::KEY_ENTER);
    expect_clean("load screen, LOAD FAILED");
}

TEST_F(LayoutCheck, SavesWillFailOverTheMainMenu) {
    // A path that runs through an ordinary file cannot be made into a directory, so the folder
    // named on the next line can never be created. This works without touching permissions.
    std::ofstream(dir_ / "PLAIN") << "a file where the user's folder should be";
    // Has to come before the game starts, since the warning is expected as the first thing over
    // the menu.
    machine().directories((dir_ / "PLAIN" / "velmaro").string(), dir_.string());
    start_game_unparked();
    // Without the box, the layout check below would pass on a plain menu and prove nothing, so the
    // test stops here if it is missing.
    ASSERT_EQ(message(MSG_MENU).title, "SAVES WILL FAIL");
    expect_clean("main menu, saves will fail");
}

TEST_F(LayoutCheck, LoadScreenListOfCaptains) {
    // Longest names, ports and purses; a damaged save and a recovered voyage among them; more
    // than a page, so the list scrolls.
    const char* captains[] = {"ABCDEFGHIJKLMNOP", "MMMMMMMMMMMMMMMM", "WWWWWWWWWWWWWWW1",
                              "WWWWWWWWWWWWWWW2", "WWWWWWWWWWWWWWW3", "WWWWWWWWWWWWWWW4",
                              "WWWWWWWWWWWWWWW5", "WWWWWWWWWWWWWWW6"};
    // Each captain becomes one save of his own. With the recovered voyage and the broken file that
    // makes ten entries for a list that shows five rows.
    for (const char* captain : captains) {
        reset_new_voyage_form();
        std::strcpy(new_voyage_form.name, captain);
        new_voyage();
        // This also overwrites the captain's name, which is why the name is copied in again on the
        // next line. Without that, all the saves would show the same captain.
        longest_values();
        std::strcpy(game_state.captain_name, captain);
        // Day and month both have two digits, so the date takes its full width.
        game_state.day = 28;
        game_state.month = 12;
        uint8_t bytes[SAVE_FILE_BYTES];
        encode_save_file(game_state, bytes);
        // The file name is the first seven letters and the sixteenth, so captains who differ only
        // in the last character get different files: WWWWWWWWWWWWWWW1 goes to WWWWWWW1.SAV.
        // VELMARO.REC is written on every pass, each time replacing the one before, and ends up
        // holding the last captain's voyage.
        for (const std::string& file : {std::string(captain).substr(0, 7) + captain[15] + ".SAV",
                                        std::string("VELMARO.REC")}) {
            std::ofstream(dir_ / file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        }
    }
    // Its text is no save at all, so this row shows the damaged form of the list's second line.
    std::ofstream(dir_ / "BROKEN12.SAV") << "not a save";
    start_game();
    press('l');
    expect_clean("load screen, a page of 16-character captains");
    press(pc::KEY_DOWN);
    expect_clean("load screen, the recovered voyage chosen");
    // Besides the two scroll buttons, each of the five rows adds two points, the row itself and
    // its DEL button, which makes twelve in all.
    NamedPoints points = {{"UP", screen_points::LOAD_UP}, {"DOWN", screen_points::LOAD_DOWN}};
    for (int row = 0; row < 5; ++row) {
        points.push_back({"row " + std::to_string(row), screen_points::load_row(row)});
        points.push_back({"DEL " + std::to_string(row), screen_points::load_delete(row)});
    }
    expect_clean_hovering("load screen", points);
    // Ten entries at five rows a page: the second press takes the list to its end.
    press(pc::KEY_PAGE_DOWN);
    press(pc::KEY_PAGE_DOWN);
    expect_clean("load screen, the last page");
    // The question is left unanswered, since only its layout matters here.
    press(pc::KEY_DELETE);
    expect_clean("load screen, DELETE SAVE?");
}

TEST_F(LayoutCheck, OptionsPanel) {
    // Over the busiest screen; each row chosen in turn, each button under the pointer.
    open(run_port_screen, longest_values);
    press(pc::KEY_F2);
    // The check comes before the key, so the first row is judged as the panel opens, before any
    // Down.
    for (int row = 0; row < 5; ++row) {
        expect_clean("options, row " + std::to_string(row) + " chosen");
        press(pc::KEY_DOWN);
    }
    NamedPoints points = {{"BACK", screen_points::OPTIONS_BACK}};
    for (int row = 0; row < 5; ++row) {
        points.push_back({"< of row " + std::to_string(row), screen_points::option_prev(row)});
        points.push_back({"> of row " + std::to_string(row), screen_points::option_next(row)});
    }
    expect_clean_hovering("options", points);
    press(pc::KEY_ENTER); // sound off, the longest value
    expect_clean("options, sound off");
    close();
}

TEST_F(LayoutCheck, NewVoyageForm) {
    start_game();
    press('n');
    // Each row focused in turn, through all its values (eight ports, three of the others).
    for (int row = 0; row < 3; ++row) {
        // Every row gets as many steps as there are ports. For the rows with three values that
        // goes round more than once, which is harmless and keeps one loop for all. The check
        // follows the key, so the starting port comes last, on the eighth step.
        for (int step = 0; step < PORT_COUNT; ++step) {
            press(pc::KEY_RIGHT);
            expect_clean("form, row " + std::to_string(row) + ", step " + std::to_string(step));
        }
        press(pc::KEY_DOWN);
    }
    const std::pair<int, int> buttons[] = {{140, 72}, {73, 98},   {207, 98},  {73, 125}, {207, 125},
                                           {73, 152}, {207, 152}, {116, 169}, {202, 169}};
    for (const auto& [x, y] : buttons) {
        hover(x, y);
        expect_clean("form, hovering (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
    press(pc::KEY_TAB);
    type("ABCDEFGHIJKLMNOP");
    expect_clean("form, 16-character name");
}

// ---- The port and its screens ---------------------------------------------------------------

TEST_F(LayoutCheck, PortScreen) {
    std::vector<State> states = {
        {"port, longest values, no ship",
         [] {
             longest_values();
             // After longest_values(), so that the screen has its longest texts but no ship to
             // describe.
             clear_ship();
         }},
        {"port, SMALL BOAT", [] { fit_out_ship(0, 1, 75, 0); }},
    };
    for (int16_t standing : STANDINGS) {
        // The standing is captured by value because the function runs later, inside check(), when
        // this loop and its variable are gone. The other tables built in loops do the same.
        states.push_back({"port, standing " + std::to_string(standing), [standing] {
                              longest_values();
                              standing_at(standing);
                          }});
    }
    // Counting starts at 1, so type 0 is not tried. A type added below PORT_EVENT_TYPE_COUNT is
    // covered without a change here.
    for (PortEventType event = 1; event < PORT_EVENT_TYPE_COUNT; ++event) {
        states.push_back({"port, event " + std::to_string(event), [event] {
                              longest_values();
                              // Started at the port longest_values() has just chosen, which is the
                              // one the screen shows.
                              start_event(game_state.port, event);
                          }});
    }
    check(run_port_screen, states);
}

TEST_F(LayoutCheck, Market) {
    std::vector<State> states;
    for (GoodId good = 0; good < GOOD_COUNT; ++good) {
        states.push_back({"market, good " + std::to_string(good), [good] {
                              longest_values();
                              // The cursor lives outside game_state, so the state sets it itself.
                              market_good = good;
                              game_state.hold[good] = 45;
                              // Kept equal to the amount in the hold, so the cargo total agrees
                              // with the goods it is made of.
                              game_state.cargo_used = 45;
                              start_event(game_state.port, EVENT_MERCHANT_FESTIVAL);
                          }});
    }
    for (int16_t standing : STANDINGS) {
        states.push_back({"market, standing " + std::to_string(standing), [standing] {
                              longest_values();
                              standing_at(standing);
                          }});
    }
    states.push_back({"market, no crew", [] {
                          longest_values();
                          game_state.crew = 0;
                      }});
    check(run_market_screen, states);
}

TEST_F(LayoutCheck, ContractBoard) {
    // Each of the 24 offers is shown under each of these four conditions, 96 states together,
    // since a warning shares the board with offer texts of every length.
    const std::pair<const char*, std::function<void()>> warnings[] = {
        {"no warning", [] {}},
        {"NO CREW", [] { game_state.crew = 0; }},
        {"LOW MORALE", [] { game_state.morale = static_cast<int16_t>(min_work_morale - 1); }},
        {"NO SPACE", [] { game_state.cargo_used = game_state.cargo_capacity; }},
    };
    std::vector<State> states;
    for (int16_t row = 0; row < 24; ++row) {
        for (const auto& [warning, adjust] : warnings) {
            states.push_back(
                {"offer " + std::to_string(row) + ", " + warning, [row, adjust = adjust] {
                     // The board is visited in the port where the offer is made. Three offers
                     // belong to a port in consecutive rows, so row 7 is that port's offer 7 % 3 =
                     // 1. The port comes first because standing_at() uses it, and the warning's
                     // change comes last so that nothing overrides it.
                     game_state.port = contract_offer(row).from;
                     contract_offer_index = static_cast<int16_t>(row % 3);
                     standing_at(100);
                     adjust();
                 }});
        }
    }
    // The two ends of the range on either side of the deadline of 32766 set below: 0 hours is
    // within it, 32767 is one past it.
    for (const int16_t hours : {0, 32767}) {
        states.push_back({"active contract, hours " + std::to_string(hours), [hours] {
                              GameState& g = game_state;
                              g.contract_active = 1;
                              // Both ends are the port with the longest name. It is no real route,
                              // but the state is only drawn, never sailed.
                              g.contract_from = PORT_ALEXANDRIA;
                              g.contract_to = PORT_ALEXANDRIA;
                              std::snprintf(g.contract_goods, CONTRACT_GOODS_SIZE, "OLIVE OIL");
                              g.contract_cargo = 18;
                              g.contract_reward = 32767;
                              g.contract_hours = hours;
                              g.contract_deadline = 32766;
                          }});
    }
    check(run_contract_board, states);
}

TEST_F(LayoutCheck, Tavern) {
    check(run_tavern_screen, {
                                 {"tavern, longest values",
                                  [] {
                                      longest_values();
                                      fit_out_ship(4, 24, 100, 100);
                                      game_state.difficulty = DIFFICULTY_HARD;
                                      start_event(game_state.port, EVENT_SICKNESS_IN_PORT);
                                  }},
                                 {"tavern, low morale",
                                  [] {
                                      // Sets the port and purse before the ship is fitted out
                                      // again with 34 in place of the 100 above, and without the
                                      // sickness event, so the tavern shows its low-morale texts.
                                      longest_values();
                                      fit_out_ship(4, 24, 34, 100);
                                      game_state.difficulty = DIFFICULTY_HARD;
                                  }},
                                 {"tavern, no crew", [] { game_state.crew = 0; }},
                             });
}

TEST_F(LayoutCheck, Shipyard) {
    // For each ship type on show there is one state without a ship and two for each type owned, at
    // condition 0 and 100. With n types that is n x (1 + 2n) states, including those where the
    // shown type is the one owned.
    std::vector<State> states;
    for (int16_t shown = 0; shown < SHIP_TYPE_COUNT; ++shown) {
        states.push_back({"shipyard, no ship, shown " + std::to_string(shown), [shown] {
                              longest_values();
                              clear_ship();
                              shipyard_cursor = shown;
                          }});
        for (ShipTypeId owned = 0; owned < SHIP_TYPE_COUNT; ++owned) {
            for (int16_t condition : {0, 100}) {
                states.push_back({"shipyard, own " + std::to_string(owned) + " at " +
                                      std::to_string(condition) + ", shown " +
                                      std::to_string(shown),
                                  [shown, owned, condition] {
                                      longest_values();
                                      fit_out_ship(owned, 1, 75, 0);
                                      // Written after fit_out_ship(), so its own fitting out
                                      // cannot replace them.
                                      game_state.hull = condition;
                                      game_state.sails = condition;
                                      game_state.difficulty = DIFFICULTY_HARD;
                                      shipyard_cursor = shown;
                                  }});
            }
        }
    }
    check(run_shipyard_screen, states);
}

TEST_F(LayoutCheck, Cabin) {
    check(run_cabin_screen, {
                                {"cabin, longest values", longest_values},
                                {"cabin, contract",
                                 [] {
                                     longest_values();
                                     game_state.contract_active = 1;
                                     game_state.contract_to = PORT_ALEXANDRIA;
                                     // Equal to the deadline, so both numbers are at their widest
                                     // while the hours are not past it.
                                     game_state.contract_hours = 32767;
                                     game_state.contract_deadline = 32767;
                                 }},
                                {"cabin, low morale", [] { game_state.morale = 10; }},
                                {"cabin, hull critical", [] { game_state.hull = 20; }},
                            });
}

// The longest entries the game writes, and one as long as an entry can be.
void longest_records() {
    GameState& g = game_state;
    // The date is set before anything is logged, so that the entries below are made on it, with
    // two-digit day and month.
    g.day = 28;
    g.month = 12;
    g.year = 1499;
    // Both lists are emptied first, so they hold only the entries written here.
    clear_logbook();
    clear_ledger();
    const char* events[] = {
        "ALEXANDRIA: MERCHANT FESTIVAL",
        "CONTRACT COMPLETE +32767 DUCATS",
        "PARTIAL PENALTY -32767 DUCATS",
        "TRADED SMALL BOAT FOR CARRACK",
        "ACCEPTED OLIVE OIL TO VENICE",
        "STANDING -10 AT ALEXANDRIA",
        "VOYAGE BEGINS AT ALEXANDRIA",
        "LEFT ALEXANDRIA FOR ATHENS",
        "EXTRA CREW LEFT AFTER TRADE",
        "A SAVED ENTRY AS LONG AS THE LOGBOOK KEEPS, SIXTY-THREE LETTERS",
    };
    for (const char* text : events) {
        log_event(text);
    }
    const char* money[] = {"STARTING PURSE", "PARTIAL PENALTY", "SHIP TRADE-IN", "SAILS REPAIR"};
    // Each text is recorded both as income and as expense, eight ledger entries in all, so the
    // widest amount is seen beside every text in both directions.
    for (const char* text : money) {
        record_income(32767, text);
        record_expense(32767, text);
    }
}

TEST_F(LayoutCheck, LogbookAndLedger) {
    // Both lists take the same states and the same key for turning the page, so they share one
    // body.
    for (void (*list)() : {run_logbook_screen, run_ledger_screen}) {
        check(list, {{"list, empty",
                      [] {
                          clear_logbook();
                          clear_ledger();
                      }},
                     {"list, longest entries", longest_records}});
        // check() has closed the screen after judging its first page, so the list is opened again
        // with the same records to reach the second.
        open(list, longest_records);
        press('n');
        expect_clean("list, page 2");
        close();
    }
}

// Where the pointer hovers each port, and somewhere over none.
const std::pair<int, int> MAP_POINTS[] = {{178, 74}, {110, 20},  {150, 50},  {145, 37}, {60, 20},
                                          {116, 80}, {224, 128}, {222, 168}, {300, 100}};

TEST_F(LayoutCheck, SeaMap) {
    // Eight ports with nine pointer places each give 72 checks. The map stays open while the
    // pointer moves and is opened anew only when the ship's port changes.
    for (PortId from = 0; from < PORT_COUNT; ++from) {
        open(run_sea_map, [from] {
            longest_values();
            game_state.port = from;
            // No food, together with a contract that has a deadline, adds the warnings about
            // supplies and delivery to the route texts.
            game_state.hold[GOOD_FOOD] = 0;
            game_state.contract_active = 1;
            game_state.contract_to = PORT_ALEXANDRIA;
            game_state.contract_deadline = 999;
        });
        for (const auto& [x, y] : MAP_POINTS) {
            hover(x, y);
            expect_clean("sea map from " + std::to_string(from) + ", pointer at (" +
                         std::to_string(x) + ", " + std::to_string(y) + ")");
        }
        close();
    }
    const std::pair<const char*, std::function<void()>> hints[] = {
        {"no crew", [] { game_state.crew = 0; }},
        {"low morale", [] { game_state.morale = 1; }},
        {"hull critical", [] { game_state.hull = 20; }},
        {"late contract",
         [] {
             // The contract is taken first and its hours changed afterwards, since taking it could
             // set them again. The ample food and water keep a shortage out of this state, which
             // is about lateness.
             take_contract_to_split();
             game_state.contract_hours = 32767;
             game_state.hold[GOOD_FOOD] = 900;
             game_state.hold[GOOD_WATER] = 900;
         }},
    };
    for (const auto& [name, adjust] : hints) {
        open(run_sea_map, adjust);
        // Judged once as the map opens and once more with the pointer on SPLIT, the destination of
        // the late contract, because the hovered port adds texts of its own.
        expect_clean(std::string("sea map, ") + name);
        hover(150, 50);
        expect_clean(std::string("sea map, ") + name + ", SPLIT hovered");
        close();
    }
}

// ---- Help panels and the title's hint --------------------------------------------------------

TEST_F(LayoutCheck, HelpPanelOfEveryScreenAndOfAQuestion) {
    // Walks the shared list of screens, so a screen added there gets its help panel checked
    // without a change here.
    for (const auto& [name, run] : EVERY_SCREEN) {
        open(run);
        press(pc::KEY_F1);
        expect_clean(std::string(name) + " help");
        close();
    }
    // A changed purse gives the voyage something unsaved, so M asks before leaving instead of
    // going straight to the menu. F1 is then pressed with the question still up.
    open(run_port_screen, [] { game_state.ducats = 1; });
    press('m');
    press(pc::KEY_F1);
    expect_clean("the question's help");
    close();
}

TEST_F(LayoutCheck, TitleWithItsHintAndHelp) {
    start_game_raw();
    // The hint appears only after the title has been up for a while, so the test waits ten seconds
    // and then insists on seeing it. Otherwise the check could pass on a title without the hint.
    wait_ms(10000);
    ASSERT_TRUE(shows("PRESS ENTER", UI_BRIGHT));
    expect_clean("title");
    press(pc::KEY_F1);
    expect_clean("title help");
}

// ---- Message boxes --------------------------------------------------------------------------

struct Message {
    const char* title;
    const char* line; // null for none
};

// Shows message boxes directly instead of playing the game until each appears. The program and the
// test walk the same list in step: the program stops at a box, the test judges it, and dismissing
// it lets the program go on to the next.
class MessageLayoutCheck : public LayoutCheck {
  protected:
    // Each message in the style, over the screen that shows it, in turn.
    void check_messages(MessageStyle style, void (*screen)(int16_t),
                        const std::vector<Message>& messages) {
        // The list is captured by value, so the program has its own copy however long it runs. The
        // texts themselves are only pointed to and must outlive the test, as string literals do.
        start_program([style, screen, messages] {
            new_voyage();
            fit_out_cog();
            longest_values();
            for (const Message& m : messages) {
                // The screen is drawn afresh under every box, so nothing of the previous message
                // is left to be judged with this one.
                screen(-1);
                show_message(style, m.title, m.line);
            }
        });
        for (const Message& m : messages) {
            // A message without a second line has a null pointer there, which must not be used to
            // build a std::string, so an empty text takes its place.
            expect_clean(std::string(m.title) + " / " + (m.line != nullptr ? m.line : ""));
            dismiss_message();
        }
        // Ends the run once every box has been dismissed, so that the next program starts from the
        // beginning.
        restart();
    }
};

// Shown wherever the crew's troubles are reported, after waiting, resting or sailing.
const std::vector<Message> CREW_TROUBLES = {
    {"WAGES UNPAID", "MORALE FALLS"},     {"NO FOOD", "MORALE FALLS"},
    {"NO WATER", "MORALE FALLS"},         {"NO SUPPLIES", "MORALE FALLS"},
    {"SAILOR DESERTED", "CREW LEFT: 23"},
};

// Takes the list by value and hands the lengthened copy back, so the caller's own list is
// unchanged.
std::vector<Message> with_crew_troubles(std::vector<Message> messages) {
    messages.insert(messages.end(), CREW_TROUBLES.begin(), CREW_TROUBLES.end());
    return messages;
}

TEST_F(MessageLayoutCheck, StandardStyle) {
    // The rows are written out here, not gathered from the code that shows them, so a new or
    // reworded message is checked only once its row is added. Variable parts stand at their
    // longest: a file name of eight letters, the longest port, goods and numbers of full width.
    check_messages(MSG_STANDARD, draw_market_screen,
                   {
                       {"LOAD GAME", "ENTER CAPTAIN NAME"},
                       {"LOAD FAILED", "ABCDEFGH.SAV"},
                       {"GAME LOADED", "ABCDEFGH.SAV"},
                       {"GAME LOADED", "RECOVERED VOYAGE"},
                       {"DELETE SAVE?", "RECOVERED VOYAGE  Y/N"},
                       {"DELETE FAILED", "ABCDEFGH.SAV"},
                       {"NO FM CHIP FOUND", "SOUND STAYS OFF"},
                       {"CANNOT WRITE", "VELMARO.CFG"},
                       {"MARKET", "NOT ENOUGH DUCATS"},
                       {"MARKET", "NO CARGO SPACE"},
                       {"MARKET", "NONE ON SHIP"},
                       {"MARKET", "BOUGHT OLIVE OIL"},
                       {"MARKET", "SOLD OLIVE OIL"},
                       {"CONTRACTS", "ALREADY ACTIVE"},
                       {"CONTRACTS", "YOU NEED A SHIP FIRST"},
                       {"CONTRACTS", "YOU NEED A CREW FIRST"},
                       {"CREW MORALE LOW", "THEY REFUSE WORK"},
                       {"CONTRACTS", "NO CONTRACT HERE"},
                       {"CONTRACTS", "NOT ENOUGH CARGO SPACE"},
                       {"CONTRACT ACCEPTED", "SAIL TO ALEXANDRIA"},
                       {"TAVERN", "YOU NEED A SHIP FIRST"},
                       {"TAVERN", "YOU NEED A CREW FIRST"},
                       {"TAVERN", "CREW IS FULL"},
                       {"TAVERN", "NOT ENOUGH DUCATS"},
                       {"SAILOR HIRED", "CREW: 24/24"},
                       {"CREW RESTED", "8 HOURS PASSED"},
                       {"CREW STATUS", "MORALE:100 FATIGUE:100"},
                   });
}

TEST_F(MessageLayoutCheck, PortStyle) {
    // The crew's troubles are added because waiting an hour in port can report them in this style
    // too.
    check_messages(MSG_PORT, draw_port_screen,
                   with_crew_troubles({
                       {"MARKET", "YOU NEED A SHIP FIRST"},
                       {"MARKET", "YOU NEED A CREW FIRST"},
                       {"CONTRACTS", "YOU NEED A SHIP FIRST"},
                       {"CONTRACTS", "YOU NEED A CREW FIRST"},
                       {"CONTRACTS", "CREW MORALE TOO LOW"},
                       {"TAVERN", "YOU NEED A SHIP FIRST"},
                       {"CABIN", "YOU NEED A SHIP FIRST"},
                       {"TIME PASSES", "ONE HOUR LATER"},
                       {"LEAVE WITHOUT SAVING?", "UNSAVED CHANGES  Y/N"},
                   }));
}

TEST_F(MessageLayoutCheck, CabinStyle) {
    // The widest lines reach 22 characters, such as a 16-letter captain with the question's
    // ending, or morale and fatigue both at 100.
    check_messages(MSG_CABIN, draw_cabin_screen,
                   {
                       {"SHIP", "NO SHIP OWNED"},
                       {"SHIP: SMALL BOAT", "HULL 100  SAILS 100"},
                       {"SHIP SPEED", "SPEED 5 / BASE 5"},
                       {"WARNING", "HULL CRITICAL"},
                       {"CREW: 24/24", "MORALE:100 FATIGUE:100"},
                       {"DAILY WAGE", "32767 DUCATS / DAY"},
                       {"SUPPLY NEED / DAY", "8 FOOD + 8 WATER"},
                       {"WARNING", "CREW REFUSES TO SAIL"},
                       {"DANGER", "SAILORS MAY DESERT"},
                       {"MAP", "YOU NEED A CREW FIRST"},
                       {"CREW REFUSES", "MORALE TOO LOW"},
                       {"CARGO HOLD", "CARGO: 85/85"},
                       {"SUPPLIES", "FOOD:85 WATER:85"},
                       {"TRADE GOODS", "OIL:85 WINE:85"},
                       {"TRADE GOODS", "TIMBER:85 SILK:85"},
                       {"GAME SAVED", "ABCDEFGH.SAV"},
                       {"SAVE FAILED", "ABCDEFGH.SAV"},
                       {"OVERWRITE SAVE OF", "ABCDEFGHIJKLMNOP?  Y/N"},
                       {"OVERWRITE DAMAGED SAVE", "ABCDEFGH.SAV?  Y/N"},
                       {"NOT SAVED", "ABCDEFGH.SAV"},
                   });
}

TEST_F(MessageLayoutCheck, ShipyardStyle) {
    // Every amount is 32767, the widest a 16-bit purse can hold, and the ship named is SMALL BOAT.
    check_messages(MSG_SHIPYARD, draw_shipyard_screen,
                   {
                       {"SHIPYARD", "NOT ENOUGH DUCATS"},
                       {"SHIP PURCHASED", "SMALL BOAT"},
                       {"TRADE-IN FAILED", "NEED 32767 DUCATS"},
                       {"SHIP TRADED", "SMALL BOAT"},
                       {"TRADE-IN", "PAID 32767 DUCATS"},
                       {"TRADE-IN", "CREDIT 32767 DUCATS"},
                       {"TRADE-IN", "NO EXTRA COST"},
                       {"SHIPYARD", "YOU NEED A SHIP FIRST"},
                       {"SHIPYARD", "HULL ALREADY PERFECT"},
                       {"SHIPYARD", "SAILS ALREADY PERFECT"},
                       {"NOT ENOUGH MONEY", "NEED 32767 DUCATS"},
                       {"HULL REPAIRED", "COST 32767 DUCATS"},
                       {"SAILS REPAIRED", "COST 32767 DUCATS"},
                       {"SHIPYARD", "YOU OWN THIS TYPE"},
                       {"SHIPYARD", "FINISH CONTRACT FIRST"},
                       {"SHIPYARD", "EMPTY CARGO FIRST"},
                   });
}

TEST_F(MessageLayoutCheck, SeaStyle) {
    // Not const, because the port events are added to it below.
    std::vector<Message> messages = {
        {"MAP", "YOU NEED A CREW FIRST"},
        {"CREW REFUSES", "MORALE TOO LOW"},
        {"MAP", "YOU ARE ALREADY HERE"},
        {"MAP", "NO SEA ROUTE"},
        {"WARNING", "HULL CRITICAL"},
        {"WARNING", "SAILS BADLY DAMAGED"},
        {"SAILING ANYWAY", "CAPTAIN'S RISK"},
        {"SAILING TO ALEXANDRIA", "THE VOYAGE BEGINS"},
        {"ARRIVED AT ALEXANDRIA", "SAFE IN PORT"},
        {"STORM AT SEA", "SHIP DAMAGED"},
        {"DAMAGE REPORT", "HULL -100  SAIL -100"},
        {"SHIPWRECK!", "THE SHIP IS LOST"},
        {"CAPTAIN WASHED ASHORE", "AT ALEXANDRIA"},
        {"CREW MISSING", "CREW LOST: 24"},
        {"ALL CARGO LOST", "BUY ANOTHER SHIP"},
        {"CONTRACT COMPLETE", "REWARD 32767 DUCATS"},
        {"LATE FEE PAID", "PENALTY 32767 DUCATS"},
        {"NO DUCATS TO PAY", "PENALTY UNPAID"},
        {"PENALTY UNPAID", "PAID ONLY 32767"},
        {"CONTRACT FAILED", "DELIVERY TOO LATE"},
        {"CONTRACT FAILED", "CARGO LOST AT SEA"},
        {"PORT NEWS", "LASTS 48 HOURS"},
    };
    // These texts come from the game's own functions, so each event type from 1 up to the count is
    // checked with its real name and effect, and a new one joins by itself.
    for (PortEventType event = 1; event < PORT_EVENT_TYPE_COUNT; ++event) {
        messages.push_back({event_name(event), event_effect_text(event)});
    }
    check_messages(MSG_SEA, draw_sea_map, with_crew_troubles(messages));
}

} // namespace
