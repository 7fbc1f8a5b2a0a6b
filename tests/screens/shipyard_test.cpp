// The shipyard over the port: the catalogue page with its sprite, the owned ship's condition
// and worth, the BUY button's three labels, paging, buying, and the ship sprite it holds
// between visits.
#include <gtest/gtest.h>

#include <filesystem>

#include "port.h"
#include "port_fixture.h"
#include "screen_points.h"
#include "ships.h"
#include "shipyard.h"
#include "toolkit.h"

namespace {

using namespace screen_points;

// Opens the shipyard alone or through the port and checks its page by reading texts and sampling
// pixels. The page shown follows the global shipyard_cursor, which the tests set before the screen
// runs, while the owned ship comes from game_state. The sprite is the state to watch: it is loaded
// when a ship comes into view, outlives the screen and is released only at the program's shutdown,
// so these tests change the sprite files between steps to tell a held sprite from a fresh load.
class ShipyardScreenTest : public PortScreenSession {
  protected:
    std::string ship() const { return read_text(130, 54, UI_BRIGHT); }
    std::string buy_label() const { return read_centred(120, 161, 168, UI_TEXT); }
    std::string worth() const { return read_text(42, 154, UI_GOLD); }
    // When a sprite is missing, the box holds these two words on separate rows, so both have to be
    // found.
    bool shows_no_sprite() const {
        return read_centred(42, 118, 88, UI_TEXT) == "NO" &&
               read_centred(42, 118, 100, UI_TEXT) == "SPRITE";
    }
    // Sprite pixels are colours of the port picture, never the box's black or the texts' tan.
    bool shows_sprite() const {
        for (int y = 64; y < 128; ++y) {
            for (int x = 48; x < 112; ++x) {
                if (pixel(x, y) != UI_SHADOW && pixel(x, y) != UI_TEXT) {
                    // The words NO SPRITE are no picture, so one foreign pixel counts only if they
                    // are absent too.
                    return !shows_no_sprite();
                }
            }
        }
        return false;
    }
};

TEST_F(ShipyardScreenTest, WithoutAShipTheFirstVisitOffersTheSmallBoat) {
    open(run_shipyard_screen, [] {
        // Takes away the COG that open has just fitted out; the cursor then picks the first page
        // of the catalogue.
        clear_ship();
        shipyard_cursor = 0;
    });
    save_png("shipyard");
    EXPECT_EQ(read_centred(24, 304, 32, UI_BRIGHT), "SHIPYARD");
    EXPECT_EQ(pixel(301, 100), UI_TEXT) << "the panel's frames pass right of BACK";
    EXPECT_EQ(pixel(303, 100), UI_GOLD);
    EXPECT_TRUE(shows_sprite());
    EXPECT_EQ(pixel(42, 58), UI_GOLD);
    EXPECT_EQ(ship(), "SMALL BOAT");
    EXPECT_EQ(read_text(130, 68, UI_TEXT), "PRICE: 120");
    EXPECT_EQ(read_text(130, 80, UI_TEXT), "SPEED: 3");
    EXPECT_EQ(read_text(130, 92, UI_TEXT), "CARGO: 20");
    EXPECT_EQ(read_text(130, 104, UI_TEXT), "CREW: 6");
    EXPECT_EQ(read_text(130, 122, UI_TEXT), "CHEAP COASTAL VESSEL");
    EXPECT_EQ(read_text(130, 134, UI_TEXT), "HUMBLE BEGINNING");
    EXPECT_EQ(read_text(42, 45, UI_TEXT), "DUCATS: 320");
    EXPECT_EQ(read_text(130, 144, UI_TEXT), "NO SHIP OWNED");
    EXPECT_EQ(worth(), "") << "no value line without a ship";
    EXPECT_EQ(buy_label(), "BUY");
}

// The line under the ship sets the owned ship's worth against the price shown. The perfect COG
// gives 140 - 120 = 20 in credit. With the hull at 60 its worth falls to 112, so 120 - 112 = 8 is
// still to pay. Repairs cost 2 ducats for each missing hull point, 40 * 2 = 80, and 1 for each
// sail point, 100 - 70 = 30.
TEST_F(ShipyardScreenTest, OwnedShipShowsItsConditionAndWorth) {
    struct Case {
        const char* name;
        // The cursor is the ship on offer; hull and sails belong to the ship already owned.
        int16_t cursor, hull, sails;
        const char* label;
        const char* worth;
        const char* repairs;
    };
    // A COG at NORMAL is worth 140 in perfect state; the SMALL BOAT costs 120.
    const Case cases[] = {
        {"own type", 2, 100, 100, "OWN", "VALUE:140", "REP H:0 S:0"},
        {"cheaper ship", 0, 100, 100, "TRADE", "CREDIT:20", "REP H:0 S:0"},
        {"damaged", 0, 60, 100, "TRADE", "TRADE:8", "REP H:80 S:0"},
        {"dearer ship", 4, 100, 70, "TRADE", "TRADE:781", "REP H:0 S:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(run_shipyard_screen, [c] {
            shipyard_cursor = c.cursor;
            game_state.hull = c.hull;
            game_state.sails = c.sails;
        });
        // True for the cheaper ship alone, so one picture is saved and not one for each case.
        if (c.cursor == 0 && c.hull == 100) {
            save_png("shipyard_trade");
        }
        EXPECT_EQ(buy_label(), c.label);
        EXPECT_EQ(worth(), c.worth);
        EXPECT_EQ(read_text(130, 154, UI_TEXT), c.repairs);
        EXPECT_EQ(read_text(130, 144, UI_GOLD),
                  "HULL:" + std::to_string(c.hull) + " SAIL:" + std::to_string(c.sails));
        close();
    }
}

TEST_F(ShipyardScreenTest, FullPurseAndConditionEachReadWhole) {
    open(run_shipyard_screen, [] {
        // The largest purse an int16_t can hold, and so the longest DUCATS line.
        game_state.ducats = 32767;
        shipyard_cursor = 3;
    });
    EXPECT_EQ(read_text(42, 45, UI_TEXT), "DUCATS: 32767");
    EXPECT_EQ(read_text(130, 144, UI_GOLD), "HULL:100 SAIL:100");
    EXPECT_EQ(ship(), "CARAVEL");
    EXPECT_EQ(read_text(130, 122, UI_TEXT), "SWIFT RELIABLE VESSEL");
    EXPECT_EQ(buy_label(), "TRADE");
}

TEST_F(ShipyardScreenTest, EnterOnTheOwnedTypeIsRefusedAndTheShipyardStays) {
    // Page 2 of the catalogue is the COG, which fit_out_ship numbers 1.
    open(run_shipyard_screen, [] { shipyard_cursor = 2; });
    press(pc::KEY_ENTER);
    EXPECT_EQ(message(MSG_SHIPYARD).title, "SHIPYARD");
    EXPECT_EQ(message(MSG_SHIPYARD).line, "YOU OWN THIS TYPE");
    dismiss_message();
    EXPECT_FALSE(finished());
    EXPECT_EQ(ship(), "COG");
}

TEST_F(ShipyardScreenTest, PagingWrapsRoundTheCatalogue) {
    open(run_shipyard_screen, [] { shipyard_cursor = 0; });
    click(YARD_PREV);
    // One step back from page 0 lands on the last ship, and one step forward from there returns to
    // the first.
    EXPECT_EQ(ship(), "CARRACK");
    press(pc::KEY_RIGHT);
    EXPECT_EQ(ship(), "SMALL BOAT");
    press(pc::KEY_RIGHT);
    EXPECT_EQ(ship(), "FELUCCA");
    press(pc::KEY_LEFT);
    EXPECT_EQ(ship(), "SMALL BOAT");
}

TEST_F(ShipyardScreenTest, RepairsByKeyPayAndRedraw) {
    open(run_shipyard_screen, [] {
        shipyard_cursor = 2;
        game_state.hull = 60;
        game_state.sails = 90;
    });
    press('h');
    EXPECT_EQ(message(MSG_SHIPYARD).title, "HULL REPAIRED");
    EXPECT_EQ(message(MSG_SHIPYARD).line, "COST 80 DUCATS");
    dismiss_message();
    press('S');
    EXPECT_EQ(message(MSG_SHIPYARD).line, "COST 10 DUCATS");
    dismiss_message();
    EXPECT_EQ(read_text(130, 144, UI_GOLD), "HULL:100 SAIL:100");
    // The two repairs come off the 320 ducats of a new voyage: 320 - 80 - 10 = 230.
    EXPECT_EQ(read_text(42, 45, UI_TEXT), "DUCATS: 230");
    EXPECT_EQ(read_text(130, 154, UI_TEXT), "REP H:0 S:0");
}

TEST_F(ShipyardScreenTest, SpriteOfTheWrongSizeCountsAsMissing) {
    // The file must be replaced before the screen opens, because the sprite is loaded when its
    // ship is first shown. Without overwrite_existing the copy would fail on the SBOAT.SPR already
    // there.
    std::filesystem::copy_file(dir_ / "CURSOR.SPR", dir_ / "SBOAT.SPR",
                               std::filesystem::copy_options::overwrite_existing);
    open(run_shipyard_screen, [] { shipyard_cursor = 0; });
    EXPECT_TRUE(shows_no_sprite());
    std::filesystem::copy_file(dir_ / "COG.SPR", dir_ / "SBOAT.SPR",
                               std::filesystem::copy_options::overwrite_existing);
    // Moves the pointer while the same ship stays on show. The file is good again by now, so a
    // second attempt to load would be visible.
    hover(YARD_PREV);
    EXPECT_TRUE(shows_no_sprite()) << "a failed type is not tried again while it stays shown";
    press(pc::KEY_RIGHT);
    EXPECT_TRUE(shows_sprite()) << "the FELUCCA's own sprite";
    press(pc::KEY_LEFT);
    EXPECT_TRUE(shows_sprite()) << "shown again, the SMALL BOAT is loaded afresh";
}

TEST_F(ShipyardScreenTest, SpriteIsKeptBetweenVisitsUntilAnotherShipIsShown) {
    open(run_port_screen, [] { shipyard_cursor = 0; });
    click(SHIPYARD);
    EXPECT_TRUE(shows_sprite());
    click(YARD_BACK);
    EXPECT_EQ(ship(), "") << "back on the port screen";
    // With the file gone, the second visit can show a sprite only if it was kept in memory.
    std::filesystem::remove(dir_ / "SBOAT.SPR");
    click(SHIPYARD);
    EXPECT_TRUE(shows_sprite()) << "the sprite held from the first visit";
    // Showing the FELUCCA gives up the held sprite, so the way back needs the file again.
    press(pc::KEY_RIGHT);
    press(pc::KEY_LEFT);
    EXPECT_TRUE(shows_no_sprite()) << "loaded afresh, from a file that is gone";
}

TEST_F(ShipyardScreenTest, BuyingTheFirstShipReturnsToThePortWithIt) {
    open(run_port_screen, [] {
        clear_ship();
        shipyard_cursor = 0;
        // Exactly the price of the SMALL BOAT: the purchase must go through and leave 0.
        game_state.ducats = 120;
    });
    click(SHIPYARD);
    // The button stays down while the box is read and dismissed, and comes up only afterwards.
    click_held(YARD_BUY);
    EXPECT_EQ(message(MSG_SHIPYARD).title, "SHIP PURCHASED");
    EXPECT_EQ(message(MSG_SHIPYARD).line, "SMALL BOAT");
    dismiss_message();
    release();
    // Puts the pointer back in the corner, clear of the panel texts read next.
    hover(0, 199);
    // The ship's name is drawn only in the shipyard, so an empty reading here means that another
    // screen has replaced it.
    EXPECT_EQ(ship(), "") << "the shipyard closed";
    EXPECT_EQ(read_text(16, 49, UI_TEXT), "SHIP: SMALL BOAT");
    EXPECT_EQ(read_text(16, 38, UI_TEXT), "DUCATS: 0");
}

} // namespace
