// Whole games played through the program from the main menu: a full voyage with trade, a
// contract delivered through a storm, the lists, saving, loading and going on; a shipwreck and
// a new ship; a late delivery; a newcomer's first steps with the help and the market's runs of
// trades; and the game worked by the keyboard alone.
//
// Storms are random; where a scenario needs one (or none) it seeds the game's generator just
// before the voyage, as start-up seeds it from the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clock.h"
#include "front_end.h"
#include "game_session.h"
#include "game_state.h"
#include "new_voyage.h"
#include "save.h"
#include "save_format.h"
#include "screen_points.h"
#include "toolkit.h"
#include "world.h"

namespace {

using namespace screen_points;

constexpr uint16_t SEED_STORM = 2;    // the first roll brings a storm
constexpr uint16_t SEED_NO_STORM = 1; // neither a storm nor a port event

class WholeGameTest : public GameSession {
  protected:
    void hover(Point p) { GameSession::hover(p.x, p.y); }

    bool on_menu() const { return read_text(238, 57, UI_TEXT) == "NEW GAME"; }
    std::string port_title() const { return read_text(16, 15, UI_BRIGHT); }
    std::string port_line(int y) const { return read_text(16, y, UI_TEXT); }
    std::string cabin_status() const { return read_text(12, 183, UI_TEXT); }
    std::string list_header() const { return read_centred(18, 302, 42, UI_TEXT); }
    std::string list_entry(int row) const { return read_text(30, 60 + 12 * row, UI_TEXT, 50); }

    // Every entry of the list on screen, read page by page with NEXT until it wraps to the
    // first page again; each page's header is checked on the way.
    std::vector<std::string> read_list(int count) {
        const int pages = std::max(1, (count + 7) / 8);
        std::vector<std::string> entries;
        for (int page = 0; page < pages; ++page) {
            park();
            EXPECT_EQ(list_header(), "PAGE " + std::to_string(page + 1) + "/" +
                                         std::to_string(pages) + "  ENTRIES " +
                                         std::to_string(count) + "/24");
            for (int row = 0; row < 8 && page * 8 + row < count; ++row) {
                entries.push_back(list_entry(row));
            }
            click(LIST_NEXT);
        }
        park();
        EXPECT_EQ(list_header().rfind("PAGE 1/", 0), 0u) << "NEXT on the last page wraps";
        return entries;
    }

    // The message box on screen, of whatever style: its frame and inner frame must be whole.
    bool box_shown(MessageStyle style) const {
        const MessageLayout& m = message_layout(style);
        const int right = m.box_x + m.box_width - 1, bottom = m.box_y + m.box_height - 1;
        const int inner_right = m.inner_x + m.inner_width - 1;
        const int inner_bottom = m.inner_y + m.inner_height - 1;
        return pixel(m.box_x, m.box_y) == m.frame && pixel(right, bottom) == m.frame &&
               pixel(m.box_x, bottom) == m.frame && pixel(right, m.box_y) == m.frame &&
               pixel(m.inner_x, m.inner_y) == m.inner &&
               pixel(inner_right, inner_bottom) == m.inner;
    }

    // Closes every message box that follows, one key each, and answers what they said.
    std::vector<MessageText> drain() {
        std::vector<MessageText> shown;
        for (bool found = true; found && shown.size() < 40;) {
            found = false;
            for (const MessageStyle style :
                 {MSG_STANDARD, MSG_PORT, MSG_CABIN, MSG_SHIPYARD, MSG_SEA}) {
                const MessageText m = message(style);
                if (box_shown(style) && !m.title.empty()) {
                    shown.push_back(m);
                    dismiss_message();
                    found = true;
                    break;
                }
            }
        }
        return shown;
    }

    static bool said(const std::vector<MessageText>& shown, const std::string& title,
                     const std::string& line) {
        return std::any_of(shown.begin(), shown.end(), [&](const MessageText& m) {
            return m.title == title && m.line == line;
        });
    }

    // The pointer rests in the bottom-left corner, clear of every text the test reads.
    void park() { GameSession::hover(0, 199); }

    // From the main menu: a new voyage for MARCO from the form's other defaults (RAGUSA, 320
    // ducats, NORMAL), by mouse.
    void new_voyage_by_mouse() {
        ASSERT_TRUE(on_menu());
        click(NEW_GAME);
        click(FORM_NAME);
        for (int i = 0; i < 16; ++i) {
            press(pc::KEY_BACKSPACE);
        }
        type("marco");
        click(START_VOYAGE);
        park();
        ASSERT_EQ(port_title(), "RAGUSA");
        ASSERT_EQ(port_line(27), "CAPTAIN: MARCO");
    }

    // A SMALL BOAT (120 ducats, hold 20, 6 sailors) and sailors hired for it.
    void buy_boat_and_hire(int sailors) {
        click(SHIPYARD);
        click(YARD_BUY);
        EXPECT_TRUE(said(drain(), "SHIP PURCHASED", "SMALL BOAT"));
        click(TAVERN);
        for (int i = 0; i < sailors; ++i) {
            click(HIRE);
            drain();
        }
        click(TAVERN_BACK);
        park();
        EXPECT_EQ(port_line(49), "SHIP: SMALL BOAT");
        EXPECT_EQ(game_state.crew, sailors);
    }

    // FOOD and WATER, the first two goods of the market.
    void buy_provisions(int units) {
        click(MARKET);
        for (int i = 0; i < units; ++i) {
            click(GOODS_BUY);
            drain();
        }
        click(GOODS_NEXT);
        for (int i = 0; i < units; ++i) {
            click(GOODS_BUY);
            drain();
        }
        click(MARKET_BACK);
        EXPECT_EQ(game_state.hold[GOOD_FOOD], units);
        EXPECT_EQ(game_state.hold[GOOD_WATER], units);
    }

    // RAGUSA's first offer: 10 OLIVE OIL to SPLIT within 21 hours.
    void accept_split_contract() {
        click(CONTRACTS);
        click(ACCEPT);
        EXPECT_TRUE(said(drain(), "CONTRACT ACCEPTED", "SAIL TO SPLIT"));
        click(BOARD_BACK);
        ASSERT_EQ(game_state.contract_active, 1);
        ASSERT_EQ(game_state.contract_deadline, 21);
    }

    // From the cabin: the map, then a click on the port with the generator seeded.
    std::vector<MessageText> sail(Point port, uint16_t seed) {
        click(MAP);
        hover(port);
        seed_random(seed);
        click(port);
        std::vector<MessageText> shown = drain();
        park();
        return shown;
    }
};

TEST_F(WholeGameTest, FullVoyageTradeContractListsSaveLoadAndGoOn) {
    start_game();
    new_voyage_by_mouse();
    buy_boat_and_hire(3);
    buy_provisions(3);
    accept_split_contract();
    const int16_t ducats_before_sailing = game_state.ducats;

    click(CABIN);
    park();
    EXPECT_EQ(cabin_status(), "CONTRACT TO SPLIT  0/21H");
    click(SHIP_REPORT);
    EXPECT_TRUE(said(drain(), "SHIP: SMALL BOAT", "HULL 100  SAILS 100"));
    click(CREW_REPORT);
    EXPECT_TRUE(said(drain(), "CREW: 3/6", "MORALE:75 FATIGUE:0"));
    click(CARGO_REPORT);
    const std::vector<MessageText> cargo = drain();
    EXPECT_TRUE(said(cargo, "CARGO HOLD", "CARGO: 16/20")) << "6 provisions and 10 contracted";
    EXPECT_TRUE(said(cargo, "SUPPLIES", "FOOD:3 WATER:3"));

    // The voyage: a storm on the way, then arrival and delivery.
    const std::vector<MessageText> voyage = sail(SPLIT, SEED_STORM);
    ASSERT_GE(voyage.size(), 4u);
    EXPECT_EQ(voyage[0].title, "SAILING TO SPLIT");
    EXPECT_EQ(voyage[1].title, "STORM AT SEA");
    EXPECT_TRUE(said(voyage, "ARRIVED AT SPLIT", "SAFE IN PORT"));
    EXPECT_TRUE(std::any_of(voyage.begin(), voyage.end(),
                            [](const MessageText& m) { return m.title == "CONTRACT COMPLETE"; }));
    EXPECT_EQ(game_state.contract_active, 0);
    EXPECT_GT(game_state.ducats, ducats_before_sailing) << "the reward was paid";
    EXPECT_LT(game_state.hull, 100);
    char status[64];
    std::snprintf(status, sizeof status, "MARCO  SPLIT  DUCATS:%d", game_state.ducats);
    EXPECT_EQ(cabin_status(), status) << "still in the cabin, now lying in SPLIT";

    // Both lists, page by page.
    click(LOGBOOK);
    const std::vector<std::string> log = read_list(game_state.log_count);
    ASSERT_GT(log.size(), 8u);
    // The panel's frames cross the last cell of a long entry, so only its start is read.
    EXPECT_EQ(log.front().rfind("12.05.1487 VOYAGE BEGINS AT", 0), 0u) << log.front();
    EXPECT_NE(std::find(log.begin(), log.end(), "12.05.1487 LEFT RAGUSA FOR SPLIT"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "12.05.1487 ARRIVED AT SPLIT"), log.end());
    click(LIST_BACK);
    click(FINANCES);
    park();
    save_png("ledger");
    const std::vector<std::string> ledger = read_list(game_state.ledger_count);
    ASSERT_GT(ledger.size(), 8u);
    EXPECT_EQ(ledger[0], "12.05.1487 +320 STARTING PURSE");
    EXPECT_EQ(ledger[1], "12.05.1487 -120 BOUGHT SMALL BOAT");
    EXPECT_NE(ledger.back().find("CONTRACT REWARD"), std::string::npos) << ledger.back();
    click(LIST_BACK);

    // Save, quit to the menu, load, and go on from where the game was.
    click(SAVE);
    EXPECT_TRUE(said(drain(), "GAME SAVED", "MARCO.SAV"));
    const GameState saved = game_state;
    click(CABIN_BACK);
    park();
    EXPECT_EQ(port_title(), "SPLIT");
    click(MENU);
    // The button comes up before the keys, or the port screen that follows the load would
    // take it for a press on its MENU button, which lies where the pointer is.
    park();
    ASSERT_TRUE(on_menu());
    press('l');
    type("marco");
    press(pc::KEY_ENTER);
    EXPECT_TRUE(said(drain(), "GAME LOADED", "MARCO.SAV"));
    park();
    EXPECT_EQ(port_title(), "SPLIT");
    EXPECT_EQ(game_state.ducats, saved.ducats);
    EXPECT_EQ(game_state.hour, saved.hour);
    EXPECT_EQ(game_state.hull, saved.hull);
    EXPECT_EQ(game_state.crew, saved.crew);
    EXPECT_EQ(game_state.hold[GOOD_FOOD], saved.hold[GOOD_FOOD]);
    EXPECT_EQ(game_state.log_count, saved.log_count);
    EXPECT_EQ(game_state.ledger_count, saved.ledger_count);

    click(CABIN);
    const std::vector<MessageText> second = sail(ZADAR, SEED_NO_STORM);
    EXPECT_TRUE(said(second, "ARRIVED AT ZADAR", "SAFE IN PORT"));
    EXPECT_EQ(game_state.port, PORT_ZADAR);
    click(CABIN_BACK);
    park();
    EXPECT_EQ(port_title(), "ZADAR");
    // The voyage since the load is not saved: leaving asks first.
    click(MENU);
    const MessageText question = message(MSG_PORT);
    EXPECT_EQ(question.title, "LEAVE WITHOUT SAVING?");
    EXPECT_EQ(question.line, "UNSAVED CHANGES  Y/N");
    press('y');
    park();
    ASSERT_TRUE(on_menu());
    press('q');
    EXPECT_TRUE(finished());
    EXPECT_EQ(exit_code(), 0);
}

TEST_F(WholeGameTest, ShipwreckLosesShipCrewCargoAndContractThenAnotherShipIsBought) {
    start_game();
    new_voyage_by_mouse();
    buy_boat_and_hire(2);
    accept_split_contract();
    const int16_t standing_ragusa = game_state.standing[PORT_RAGUSA];
    const int16_t ducats = game_state.ducats;
    click(CABIN);
    // A hull worn down by earlier storms.
    game_state.hull = 5;
    const std::vector<MessageText> voyage = sail(SPLIT, SEED_STORM);
    EXPECT_TRUE(said(voyage, "WARNING", "HULL CRITICAL"));
    EXPECT_TRUE(said(voyage, "SAILING ANYWAY", "CAPTAIN'S RISK"));
    EXPECT_TRUE(said(voyage, "SHIPWRECK!", "THE SHIP IS LOST"));
    EXPECT_TRUE(said(voyage, "CONTRACT FAILED", "CARGO LOST AT SEA"));
    EXPECT_TRUE(said(voyage, "CAPTAIN WASHED ASHORE", "AT SPLIT"));
    EXPECT_TRUE(said(voyage, "CREW MISSING", "CREW LOST: 2"));
    EXPECT_EQ(voyage.back().title, "ALL CARGO LOST");
    EXPECT_FALSE(said(voyage, "ARRIVED AT SPLIT", "SAFE IN PORT"));

    EXPECT_EQ(port_title(), "SPLIT") << "the cabin closed onto the port ashore";
    EXPECT_EQ(port_line(49), "SHIP: NONE");
    EXPECT_EQ(game_state.ducats, ducats) << "nothing lost is booked";
    EXPECT_LT(game_state.standing[PORT_RAGUSA], standing_ragusa);
    EXPECT_EQ(game_state.contract_active, 0);
    click(CABIN);
    EXPECT_EQ(message(MSG_PORT).line, "YOU NEED A SHIP FIRST");
    dismiss_message();

    click(SHIPYARD);
    click(YARD_BUY);
    EXPECT_TRUE(said(drain(), "SHIP PURCHASED", "SMALL BOAT"));
    park();
    EXPECT_EQ(port_line(49), "SHIP: SMALL BOAT");
    EXPECT_EQ(game_state.crew, 0);
    EXPECT_EQ(game_state.hull, 100);
}

TEST_F(WholeGameTest, LateDeliveryFailsTheContractAndChargesThePenalty) {
    start_game();
    new_voyage_by_mouse();
    buy_boat_and_hire(3);
    buy_provisions(2);
    accept_split_contract();
    // Three rests of eight hours each: 24 hours with the voyage still to come.
    click(TAVERN);
    for (int i = 0; i < 3; ++i) {
        click(REST);
        EXPECT_TRUE(said(drain(), "CREW RESTED", "8 HOURS PASSED"));
    }
    click(TAVERN_BACK);
    EXPECT_EQ(game_state.contract_hours, 24);

    click(CABIN);
    park();
    EXPECT_EQ(cabin_status(), "CONTRACT TO SPLIT  24/21H");
    click(MAP);
    park();
    EXPECT_EQ(read_text(14, 134, UI_GOLD), "C:SPLIT LATE");
    seed_random(SEED_NO_STORM);
    click(SPLIT);
    const std::vector<MessageText> voyage = drain();
    EXPECT_TRUE(said(voyage, "ARRIVED AT SPLIT", "SAFE IN PORT"));
    EXPECT_TRUE(said(voyage, "CONTRACT FAILED", "DELIVERY TOO LATE"));
    EXPECT_TRUE(std::any_of(voyage.begin(), voyage.end(),
                            [](const MessageText& m) { return m.title == "LATE FEE PAID"; }));
    EXPECT_EQ(game_state.contract_active, 0);

    click(FINANCES);
    park();
    press(pc::KEY_LEFT); // the last page holds the newest entries
    const int16_t count = game_state.ledger_count;
    const int last_row = (count - 1) % 8;
    EXPECT_NE(list_entry(last_row).find("LATE PENALTY"), std::string::npos) << list_entry(last_row);
}

TEST_F(WholeGameTest, ANewcomerReadsTheHelpNamesTheCaptainAndFillsTheHoldInTwoKeys) {
    start_game();
    ASSERT_TRUE(shows("F1 HELP", UI_BRIGHT));
    press(pc::KEY_F1);
    EXPECT_EQ(read_centred(4, 316, 12, UI_BRIGHT), "HELP - MAIN MENU");
    press(pc::KEY_ESC);
    ASSERT_TRUE(on_menu());
    press('n');
    type("marco");
    press(pc::KEY_ENTER); // the name is done
    press(pc::KEY_ENTER); // START VOYAGE
    park();
    ASSERT_EQ(port_line(27), "CAPTAIN: MARCO");
    buy_boat_and_hire(3);
    const int16_t ducats = game_state.ducats;
    const int16_t ledger = game_state.ledger_count;
    click(MARKET);
    press('B'); // Shift+B
    std::vector<MessageText> shown = drain();
    ASSERT_EQ(shown.size(), 1u) << "one box for the whole run";
    EXPECT_EQ(shown[0].line, "BOUGHT FOOD");
    EXPECT_EQ(game_state.hold[GOOD_FOOD], 10);
    EXPECT_EQ(game_state.ducats, ducats - 10 * 4);
    EXPECT_EQ(game_state.ledger_count, ledger + 10);
    game_state.cargo_used = 18; // nearly full, as contract cargo would leave it
    press(pc::KEY_RIGHT);
    press(static_cast<uint16_t>((pc::bios_key_for_char('b') & 0xFF00) | 2)); // Ctrl+B
    shown = drain();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].line, "NO CARGO SPACE") << "the refusal that stopped the run";
    EXPECT_EQ(game_state.hold[GOOD_WATER], 2);
    EXPECT_EQ(game_state.ledger_count, ledger + 12);
}

// ---- The load screen's list of every save ------------------------------------------------

struct Captain {
    const char* name;
    const char* file;
    PortId port;
    int16_t ducats;
};

// Eight captains, the newest first.
constexpr Captain EIGHT[] = {
    {"ANNA", "ANNA.SAV", PORT_VENICE, 100},         {"BRUNO", "BRUNO.SAV", PORT_SPLIT, 200},
    {"CARLA", "CARLA.SAV", PORT_ZADAR, 300},        {"DARIO", "DARIO.SAV", PORT_GENOA, 400},
    {"ELENA", "ELENA.SAV", PORT_NAPLES, 500},       {"FABIO", "FABIO.SAV", PORT_ATHENS, 600},
    {"GIULIA", "GIULIA.SAV", PORT_ALEXANDRIA, 700}, {"HUGO", "HUGO.SAV", PORT_RAGUSA, 800},
};

class LoadListTest : public WholeGameTest {
  protected:
    bool on_load_screen() const { return read_centred(8, 312, 14, UI_BRIGHT) == "LOAD GAME"; }
    // The list: rows of two lines 22 pixels apart, texts from x 20.
    std::string load_row_text(int row, uint8_t colour = UI_TEXT) const {
        return read_text(20, 61 + 22 * row, colour);
    }
    std::string load_row_detail(int row, uint8_t colour = UI_GOLD) const {
        return read_text(20, 70 + 22 * row, colour);
    }

    // A save written straight into the directory, made the given number of minutes ago.
    void write_save(const Captain& c, int minutes_ago) {
        reset_new_voyage_form();
        std::strcpy(new_voyage_form.name, c.name);
        new_voyage();
        game_state.port = c.port;
        game_state.ducats = c.ducats;
        uint8_t bytes[SAVE_FILE_BYTES];
        encode_save_file(game_state, bytes);
        write_bytes(c.file, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes),
                    minutes_ago);
    }
    void write_bytes(const char* file, const std::string& bytes, int minutes_ago) {
        std::ofstream(dir_ / file, std::ios::binary) << bytes;
        std::filesystem::last_write_time(dir_ / file,
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::minutes(minutes_ago));
    }
    void write_eight() {
        for (size_t i = 0; i < std::size(EIGHT); ++i) {
            write_save(EIGHT[i], static_cast<int>(10 * (i + 1)));
        }
    }

    // Loaded and shown at the port; back at the menu after.
    void expect_loaded(const Captain& c) {
        EXPECT_TRUE(said(drain(), "GAME LOADED", c.file)) << c.name;
        park();
        EXPECT_EQ(port_line(27), std::string("CAPTAIN: ") + c.name);
        EXPECT_EQ(port_title(), port_name(c.port));
        press(pc::KEY_ESC);
        ASSERT_TRUE(on_menu()) << c.name;
    }
};

TEST_F(LoadListTest, EightSavesAreListedNewestFirstAndEachLoadsByKeysAndByMouse) {
    write_eight();
    start_game();
    press('l');
    ASSERT_TRUE(on_load_screen());
    for (int row = 0; row < 5; ++row) {
        const Captain& c = EIGHT[row];
        EXPECT_EQ(load_row_text(row), c.name);
        EXPECT_EQ(load_row_detail(row), std::string(port_name(c.port)) + "  12.05.1487");
        EXPECT_EQ(read_centred(150, 266, 61 + 22 * row, UI_TEXT),
                  std::to_string(c.ducats) + " DUCATS");
    }
    press(pc::KEY_ESC);

    // By keys: Down to each (the list follows past its fifth row), Enter.
    for (size_t i = 0; i < std::size(EIGHT); ++i) {
        press('l');
        for (size_t step = 0; step <= i; ++step) {
            press(pc::KEY_DOWN);
        }
        EXPECT_EQ(load_row_text(static_cast<int>(std::min<size_t>(i, 4)), UI_BRIGHT),
                  EIGHT[i].name);
        press(pc::KEY_ENTER);
        expect_loaded(EIGHT[i]);
    }

    // By mouse: the wheel, or the DOWN button, brings the later ones up; a click loads.
    for (size_t i = 0; i < std::size(EIGHT); ++i) {
        press('l');
        int row = static_cast<int>(i);
        if (i == 5) {
            click(LOAD_DOWN); // a page: the last five show
            row = 2;
        } else if (i > 5) {
            machine().wheel(static_cast<int>(i) - 4);
            resume();
            row = 4;
        }
        park();
        EXPECT_EQ(load_row_text(row), EIGHT[i].name);
        click(load_row(row));
        expect_loaded(EIGHT[i]);
    }
}

TEST_F(LoadListTest, ADeletedSaveIsGoneFromDiskAndListAndADamagedOneShowsAsDamaged) {
    write_save(EIGHT[0], 10);
    write_bytes("SHORT.SAV", "NAUTIC30", 20);
    write_save(EIGHT[1], 30);
    start_game();
    press('l');
    EXPECT_EQ(load_row_text(1), "SHORT.SAV");
    EXPECT_EQ(load_row_detail(1, UI_BRIGHT), "DAMAGED");
    save_png("load_list_damaged");

    // Delete asks first: no keeps the save.
    press(pc::KEY_DOWN);
    press(pc::KEY_DELETE);
    EXPECT_EQ(message(MSG_STANDARD).title, "DELETE SAVE?");
    EXPECT_EQ(message(MSG_STANDARD).line, "ANNA.SAV  Y/N");
    press('n');
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ANNA.SAV"));
    EXPECT_EQ(load_row_text(0, UI_BRIGHT), "ANNA");
    press(pc::KEY_DELETE);
    press('y');
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ANNA.SAV"));
    EXPECT_EQ(load_row_text(0, UI_BRIGHT), "SHORT.SAV") << "the next one is chosen";
    EXPECT_EQ(load_row_text(1), "BRUNO");

    // The small button deletes its own row's save.
    click(load_delete(0));
    EXPECT_EQ(message(MSG_STANDARD).line, "SHORT.SAV  Y/N");
    press(pc::KEY_ENTER);
    park();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "SHORT.SAV"));
    EXPECT_EQ(load_row_text(0, UI_BRIGHT), "BRUNO");
    EXPECT_EQ(load_row_text(1), "");
    press(pc::KEY_ESC);
    press('l');
    EXPECT_EQ(load_row_text(0), "BRUNO") << "gone for good";
    EXPECT_EQ(load_row_text(1), "");
}

TEST_F(LoadListTest, AVoyageEndedByTheHostIsOfferedOnceAtTheNextStart) {
    start_game();
    new_voyage_by_mouse();
    click(HOURGLASS);
    drain();
    EXPECT_TRUE(machine().unsaved_changes()) << "the host was told";
    machine().terminate();
    resume();
    ASSERT_TRUE(finished());
    EXPECT_EQ(exit_code(), 0);
    ASSERT_TRUE(std::filesystem::exists(dir_ / "VELMARO.REC"));

    restart();
    write_save(EIGHT[0], 10);
    start_game();
    press('l');
    EXPECT_EQ(load_row_text(0), "MARCO");
    EXPECT_EQ(load_row_detail(0, UI_BRIGHT), "RECOVERED VOYAGE");
    EXPECT_EQ(load_row_text(1), "ANNA");
    save_png("load_list_recovered");
    press(pc::KEY_DOWN);
    press(pc::KEY_ENTER);
    EXPECT_TRUE(said(drain(), "GAME LOADED", "RECOVERED VOYAGE"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "VELMARO.REC")) << "offered once";
    park();
    EXPECT_EQ(port_line(60), "12.05.1487  09:00") << "the hour that passed is kept";
    // Never saved, so leaving asks.
    press('m');
    EXPECT_EQ(message(MSG_PORT).title, "LEAVE WITHOUT SAVING?");
    press('y');
    ASSERT_TRUE(on_menu());
    press('l');
    EXPECT_EQ(load_row_text(0), "ANNA");
    press(pc::KEY_ESC);

    // Ended with nothing unsaved, nothing is kept.
    press('q');
    restart();
    start_game();
    machine().terminate();
    resume();
    EXPECT_TRUE(finished());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "VELMARO.REC"));
}

TEST_F(WholeGameTest, WithoutAMouseTheMenuFormPortAndLoadScreenWorkByKeys) {
    // A captain saved earlier, to be loaded by name.
    start_program([] {
        reset_new_voyage_form();
        std::strcpy(new_voyage_form.name, "DRAKE");
        new_voyage_form.port = PORT_ATHENS;
        new_voyage();
        char file_name[SAVE_FILE_NAME_SIZE];
        save_game(file_name);
    });
    restart();
    pc::HardwareConfig config;
    config.mouse = false;
    hardware(config);
    start_game();
    ASSERT_TRUE(on_menu());

    press('C');
    EXPECT_EQ(read_centred(28, 292, 46, UI_BRIGHT), "VELMARO");
    press('x');
    ASSERT_TRUE(on_menu());

    // The form: name, then port, purse and difficulty by the arrows, then Enter.
    press('n');
    press(pc::KEY_TAB);
    for (int i = 0; i < 16; ++i) {
        press(pc::KEY_BACKSPACE);
    }
    type("nina");
    press(pc::KEY_ENTER); // name entry off
    press(pc::KEY_RIGHT); // VENICE
    press(pc::KEY_DOWN);
    press(pc::KEY_RIGHT); // 600 DUCATS
    press(pc::KEY_DOWN);
    press(pc::KEY_LEFT); // EASY
    press(pc::KEY_ENTER);
    EXPECT_EQ(port_title(), "VENICE");
    EXPECT_EQ(port_line(27), "CAPTAIN: NINA");
    EXPECT_EQ(port_line(38), "DUCATS: 600");
    EXPECT_EQ(game_state.difficulty, DIFFICULTY_EASY);
    press(pc::KEY_INSERT);
    press('x');
    EXPECT_EQ(port_title(), "VENICE") << "the port screen can only be left by keys";
    press('m');
    ASSERT_TRUE(on_menu());

    press('L');
    type("drake");
    press(pc::KEY_ENTER);
    EXPECT_TRUE(said(drain(), "GAME LOADED", "DRAKE.SAV"));
    EXPECT_EQ(port_title(), "ATHENS");
    EXPECT_EQ(port_line(27), "CAPTAIN: DRAKE");
    press(pc::KEY_ESC);
    ASSERT_TRUE(on_menu());
    press('Q');
    EXPECT_TRUE(finished());
    EXPECT_EQ(exit_code(), 0);
}

} // namespace
