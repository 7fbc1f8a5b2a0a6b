/*
 * Shows one ship type at a time beside the condition and worth of the captain's own ship, and
 * buys, trades or repairs on request. shipyard_cursor is a place in shipyard_order and not a type
 * number; shown_ship_type turns it into a type, and drawing, buying and sprite loading all go
 * through that. The picture is loaded while drawing and held as a cache of one, replaced when
 * another type is shown. Buttons and most keys end in shipyard_action, while Enter has its own
 * path in shipyard_key. A purchase ends the visit on either path.
 */
#include "shipyard.h"

#include <cstdio>

#include "at_exit.h"
#include "cursor.h"
#include "display.h"
#include "fatal_error.h"
#include "list_cursor.h"
#include "mouse_calls.h"
#include "port.h"
#include "ships.h"
#include "sprite.h"
#include "toolkit.h"
#include "world.h"

// The order in which ships are leafed through: cursor 1 shows type 3. Each type has to appear
// exactly once, or one of them could not be reached from this screen.
const ShipTypeId shipyard_order[SHIP_TYPE_COUNT] = {0, 3, 1, 2, 4};

// run_shipyard_screen does not reset it, so a new visit opens at the place where it was left.
int16_t shipyard_cursor = 0;

namespace {

enum : int16_t {
    YARD_PREV = 301,
    YARD_NEXT = 302,
    YARD_BUY = 303,
    YARD_BACK = 304,
    YARD_HULL = 305,
    YARD_SAIL = 306,
};

// BUY is drawn as TRADE too, which needs four pixels more than the others to keep clear of its
// frame; it grows two to each side.
constexpr Button YARD_BUTTONS[] = {
    {YARD_PREV, 28, 164, 42, 16, "PREV"},  {YARD_NEXT, 74, 164, 42, 16, "NEXT"},
    {YARD_BUY, 118, 164, 46, 16, "BUY"},   {YARD_HULL, 166, 164, 42, 16, "HULL"},
    {YARD_SAIL, 212, 164, 42, 16, "SAIL"}, {YARD_BACK, 258, 164, 42, 16, "BACK"},
};

constexpr HelpLine YARD_HELP[] = {
    {"LEFT, RIGHT", "PREVIOUS / NEXT SHIP"},   {"ENTER", "BUY IT, OR TRADE FOR IT"},
    {"H, S", "REPAIR HULL / SAILS"},           {"ESC", "BACK TO THE PORT"},
    {"SPEED", "FASTER, SHORTER VOYAGES"},      {"CARGO", "UNITS THE HOLD TAKES"},
    {"CREW", "MOST SAILORS IT CARRIES"},       {"HULL, SAIL", "YOUR SHIP'S CONDITION"},
    {"REP H: S:", "REPAIR COST, HULL, SAILS"}, {"VALUE", "YOUR SHIP'S TRADE-IN"},
    {"TRADE", "TO PAY WITH YOUR SHIP"},        {"CREDIT", "YOU GET BACK IN A TRADE"},
};

constexpr int16_t SHIP_SPRITE_SIZE = 32;

// Kept between visits so that coming back to the same ship does not reload its file.
Sprite ship_sprite{};
int16_t ship_sprite_held = 0;
// The type last tried, or -1 for none. It is set even when loading failed; ship_sprite_held is
// then 0, and the pair together means that this type has no usable sprite.
ShipTypeId ship_sprite_type = -1;

void draw_sprite_box() {
    // The 32-pixel sprite is drawn at twice its size, 64, which leaves 6 pixels on each side of a
    // 76-pixel box: 42 + 6 = 48 and 58 + 6 = 64.
    ui_fill_rect(42, 58, 76, 76, UI_SHADOW);
    ui_frame(42, 58, 76, 76, UI_GOLD);
    if (load_ship_sprite()) {
        // The sprite's colours index the port picture's palette; its own palette is not used.
        sprite_draw_scaled(&ship_sprite, 48, 64, 0, 2);
    } else {
        ui_text_centred(42, 118, 88, "NO", UI_TEXT);
        ui_text_centred(42, 118, 100, "SPRITE", UI_TEXT);
    }
}

void draw_catalogue(ShipTypeId type, int16_t price) {
    const ShipType& ship = ship_type_info(type);
    ui_panel_text(130, 54, ship.name, UI_BRIGHT);
    ui_panel_textf(130, 68, UI_TEXT, "PRICE: %d", price);
    ui_panel_textf(130, 80, UI_TEXT, "SPEED: %d", ship.speed);
    ui_panel_textf(130, 92, UI_TEXT, "CARGO: %d", ship.cargo);
    ui_panel_textf(130, 104, UI_TEXT, "CREW: %d", ship.crew);
    ui_panel_text(130, 122, ship.description1, UI_TEXT);
    ui_panel_text(130, 134, ship.description2, UI_TEXT);
    // Above the sprite box: beside the condition line a 5-digit purse has no room.
    ui_panel_textf(42, 45, UI_TEXT, "DUCATS: %d", game_state.ducats);
}

void draw_condition(ShipTypeId type, int16_t price) {
    const GameState& g = game_state;
    char text[64];
    if (g.has_ship != 1) {
        ui_panel_text(130, 144, "NO SHIP OWNED", UI_TEXT);
        return;
    }
    ui_panel_textf(130, 144, UI_GOLD, "HULL:%d SAIL:%d", g.hull, g.sails);
    const int16_t value = trade_in_value();
    if (g.ship_type == type) {
        std::snprintf(text, sizeof text, "VALUE:%d", value);
    } else {
        // What the captain pays after handing over the old ship. A price of 500 against a value of
        // 650 gives -150 and reads "CREDIT:150"; a price of 800 reads "TRADE:150", and equal sums
        // read "TRADE:0".
        const int16_t d = static_cast<int16_t>(price - value);
        if (d < 0) {
            std::snprintf(text, sizeof text, "CREDIT:%d", -d);
        } else {
            std::snprintf(text, sizeof text, "TRADE:%d", d);
        }
    }
    ui_panel_text(42, 154, text, UI_GOLD);
    // The cost is asked for the points missing from 100, so a hull of 70 passes 30 and a whole one
    // passes 0.
    ui_panel_textf(130, 154, UI_TEXT, "REP H:%d S:%d",
                   repair_cost(static_cast<int16_t>(100 - g.hull), 2),
                   repair_cost(static_cast<int16_t>(100 - g.sails), 1));
}

const char* buy_label(ShipTypeId type) {
    if (!game_state.has_ship) {
        // The label alone changes; the button sends YARD_BUY under all three names, and
        // buy_or_trade_ship has to tell the cases apart.
        return "BUY";
    }
    return game_state.ship_type == type ? "OWN" : "TRADE";
}

constexpr KeyButton YARD_KEYS[] = {
    {0, SCAN_LEFT, YARD_PREV}, {0, SCAN_RIGHT, YARD_NEXT}, {KEYCODE_ESC, 0, YARD_BACK},
    {'H', 0, YARD_HULL},       {'S', 0, YARD_SAIL},
};

// Enter buys as BUY does, and then the new ship shows in the shipyard once before the port
// comes back.
ScreenKeyResult shipyard_key(ScreenKey key) {
    if (key.code != KEYCODE_ENTER) {
        return SCREEN_KEY_IGNORED;
    }
    play_effect(CLICK);
    if (!buy_or_trade_ship(shown_ship_type())) {
        return SCREEN_KEY_STAY;
    }
    draw_shipyard_screen(-1);
    return SCREEN_KEY_LEAVE;
}

} // namespace

ShipTypeId shown_ship_type() {
    // The clamped value is stored back, so the next step forward or back also starts from a valid
    // place.
    shipyard_cursor = clamp_cursor(shipyard_cursor, SHIP_TYPE_COUNT);
    return shipyard_order[shipyard_cursor];
}

void shipyard_prev() {
    shipyard_cursor = cursor_back(shipyard_cursor, SHIP_TYPE_COUNT);
}

void shipyard_next() {
    shipyard_cursor = cursor_on(shipyard_cursor, SHIP_TYPE_COUNT);
}

void draw_shipyard_screen(int16_t hot) {
    cursor_hide();
    mouse_hide();
    // Has to precede the sprite box, as it brings in the port picture and with it the palette the
    // ship is drawn in. Passing -1 leaves the port's own buttons unlit.
    draw_port_screen(-1);
    const ShipTypeId type = shown_ship_type();
    const int16_t price = ship_price(type);

    // As wide as the row of buttons with their margins.
    ui_panel(24, 22, 280, 162);
    ui_text_centred_shadow(24, 304, 32, "SHIPYARD", UI_BRIGHT, UI_SHADOW);

    draw_sprite_box();
    draw_catalogue(type, price);
    draw_condition(type, price);

    for (const Button& b : YARD_BUTTONS) {
        draw_button(b, b.id == hot, b.id == YARD_BUY ? buy_label(type) : nullptr);
    }
}

int16_t load_ship_sprite() {
    const ShipTypeId type = shown_ship_type();
    // Also answers for a type whose load failed, returning 0, so that redrawing does not go back
    // to the file each time.
    if (type == ship_sprite_type) {
        return ship_sprite_held;
    }
    // This sets ship_sprite_type to -1, so the new type must be recorded after it and not before.
    release_ship_sprite();
    ship_sprite_type = type;
    sprite_reset(&ship_sprite);
    if (sprite_load(ship_type_info(type).sprite, &ship_sprite)) {
        // The box has room for this size alone when doubled, so a sprite of any other size is
        // freed again and treated as missing.
        if (ship_sprite.width == SHIP_SPRITE_SIZE && ship_sprite.height == SHIP_SPRITE_SIZE) {
            sprite_set_target(SCREEN_SEGMENT);
            ship_sprite_held = 1;
            // Passes the release on to the exit handling, so that a sprite still held when the
            // program ends is freed too.
            at_exit(release_ship_sprite, RELEASE_SHIP_SPRITE, true);
            return 1;
        }
        sprite_free(&ship_sprite);
    }
    ship_sprite_held = 0;
    return 0;
}

void release_ship_sprite() {
    // Frees only what is held, so repeated calls do no harm. Setting the type to -1 makes the next
    // load read the file again, even for the same ship.
    if (ship_sprite_held == 1) {
        sprite_free(&ship_sprite);
        ship_sprite_held = 0;
    }
    ship_sprite_type = -1;
}

int16_t shipyard_action(int16_t id) {
    switch (id) {
    case YARD_PREV:
        shipyard_prev();
        return 0;
    case YARD_NEXT:
        shipyard_next();
        return 0;
    case YARD_BUY:
        // A purchase or trade answers 1 and closes the shipyard; if nothing was bought the screen
        // stays open.
        return buy_or_trade_ship(shown_ship_type()) ? 1 : 0;
    case YARD_BACK:
        return 1;
    case YARD_HULL:
        repair_hull();
        return 0;
    case YARD_SAIL:
        repair_sails();
        return 0;
    default:
        return 0;
    }
}

void run_shipyard_screen() {
    // shipyard_key claims Enter alone and answers SCREEN_KEY_IGNORED to the rest, which leaves the
    // arrows, Esc, H and S to YARD_KEYS.
    run_screen(Screen{.draw = draw_shipyard_screen,
                      .buttons = YARD_BUTTONS,
                      .keys = YARD_KEYS,
                      .help = {"SHIPYARD", YARD_HELP},
                      .action = shipyard_action,
                      .key = shipyard_key});
}
