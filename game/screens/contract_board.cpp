/*
 * Shows the offers of the current port, or the running contract in their place, and takes an offer
 * on. run_contract_board hands the drawing, button and key functions to run_screen; the ids from
 * BOARD_BUTTONS and BOARD_KEYS are handled in contract_board_action, while Enter and A go to
 * contract_board_key. Both ways accept through current_offer, which brings the shared
 * contract_offer_index into range and turns it into an offer table row. Drawing an offer calls it
 * too, before the index is printed.
 */
#include "contract_board.h"

#include "contracts.h"
#include "crew.h"
#include "list_cursor.h"
#include "port.h"
#include "routes.h"
#include "save.h"
#include "standing.h"
#include "toolkit.h"
#include "world.h"

namespace {

// Adds the two counts so that one number covers both events: a cleared contract or a loaded game
// changes the sum, and contract_offer_index starts over at 0.
uint32_t board_moves() {
    return contract_clears() + games_loaded();
}

} // namespace

ViewValue contract_offer_index{board_moves};

namespace {

enum : int16_t {
    BOARD_PREV = 501,
    BOARD_NEXT = 502,
    BOARD_ACCEPT = 503,
    BOARD_BACK = 504,
};

constexpr Button BOARD_BUTTONS[] = {
    {BOARD_PREV, 54, 154, 46, 16, "PREV"},
    {BOARD_NEXT, 104, 154, 46, 16, "NEXT"},
    {BOARD_ACCEPT, 158, 154, 64, 16, "ACCEPT"},
    {BOARD_BACK, 226, 154, 42, 16, "BACK"},
};

constexpr HelpLine BOARD_HELP[] = {
    {"LEFT, P", "PREVIOUS OFFER"},          {"RIGHT, N", "NEXT OFFER"},
    {"ENTER, A", "ACCEPT THE OFFER"},       {"ESC, B", "BACK TO THE PORT"},
    {"REP", "YOUR STANDING HERE, 0-100"},   {"DIST", "LENGTH OF THE SEA ROUTE"},
    {"CARGO", "HOLD SPACE THE GOODS TAKE"}, {"DEADLINE", "HOURS TO DELIVER IN"},
    {"TIME", "HOURS GONE / ALLOWED"},
};

constexpr int16_t TEXT_X = 54;
// The warning pair stands beside FROM and TO, the shortest rows of the offer.
constexpr int16_t WARNING_X = 190;

void draw_active_contract() {
    const GameState& g = game_state;
    ui_panel_text(TEXT_X, 60, "ACTIVE CONTRACT", UI_BRIGHT);
    ui_panel_textf(TEXT_X, 76, UI_TEXT, "GOODS: %.19s", g.contract_goods);
    ui_panel_textf(TEXT_X, 90, UI_TEXT, "FROM: %s", port_name(g.contract_from));
    ui_panel_textf(TEXT_X, 104, UI_TEXT, "TO: %s", port_name(g.contract_to));
    ui_panel_textf(TEXT_X, 118, UI_TEXT, "CARGO:%d  REWARD:%d", g.contract_cargo,
                   g.contract_reward);
    ui_panel_textf(TEXT_X, 132, UI_TEXT, "TIME:%d/%d HOURS", g.contract_hours, g.contract_deadline);
    // The deadline hour itself still counts as in time: 48 of 48 hours is on schedule, 49 is too
    // late.
    if (g.contract_hours > g.contract_deadline) {
        ui_panel_text(TEXT_X, 145, "STATUS: TOO LATE", UI_BRIGHT);
    } else {
        ui_panel_text(TEXT_X, 145, "STATUS: ON SCHEDULE", UI_GOLD);
    }
}

void draw_warning(const char* first, const char* second) {
    ui_panel_text(WARNING_X, 88, first, UI_BRIGHT);
    ui_panel_text(WARNING_X, 102, second, UI_TEXT);
}

void draw_offer() {
    const GameState& g = game_state;
    const int16_t count = offers_at(g.port);
    // Fetched before the heading is drawn, since current_offer may move contract_offer_index: an
    // index of 4 at a port with 2 offers becomes 1, and the heading reads OFFER 2/2.
    const int16_t row = current_offer();
    if (row == -1 || count <= 0) {
        ui_panel_text(TEXT_X, 78, "NO CONTRACT AVAILABLE", UI_TEXT);
        return;
    }
    const ContractOffer& offer = contract_offer(row);
    ui_panel_textf(TEXT_X, 60, UI_GOLD, "OFFER %d/%d AT %s", contract_offer_index + 1, count,
                   port_name(g.port));
    // Beside the goods: the offer's first line is too long to share.
    ui_panel_textf(214, 74, UI_TEXT, "REP:%d", standing_of(g.port));
    ui_panel_textf(TEXT_X, 74, UI_BRIGHT, "DELIVER %s", offer.goods);
    ui_panel_textf(TEXT_X, 88, UI_TEXT, "FROM: %s", port_name(offer.from));
    ui_panel_textf(TEXT_X, 102, UI_TEXT, "TO: %s", port_name(offer.to));
    // The board shows the route as it is, without the stand-in distance of the formulas.
    ui_panel_textf(TEXT_X, 116, UI_TEXT, "DIST:%d  CARGO:%d", route_distance(offer.from, offer.to),
                   offer.cargo);
    ui_panel_textf(TEXT_X, 130, UI_TEXT, "REWARD: %d DUCATS", offer_reward(row));
    ui_panel_textf(TEXT_X, 144, UI_TEXT, "DEADLINE: %d HOURS", offer_deadline(row));

    // One warning at most, in this order: a missing crew hides the morale warning, and either
    // hides the one about space. ACCEPT is drawn all the same, and accept_contract gives its own
    // answer.
    if (g.crew <= 0) {
        draw_warning("NO CREW", "VISIT TAVERN");
    } else if (!crew_will_work()) {
        draw_warning("LOW MORALE", "CREW REFUSES");
    } else if (!offer_fits_hold(row)) {
        draw_warning("NO SPACE", "FREE CARGO");
    }
}

// Enter and A are absent, since contract_board_key handles them and shows the accepted contract
// before leaving.
constexpr KeyButton BOARD_KEYS[] = {
    {0, SCAN_LEFT, BOARD_PREV}, {'P', 0, BOARD_PREV},         {0, SCAN_RIGHT, BOARD_NEXT},
    {'N', 0, BOARD_NEXT},       {KEYCODE_ESC, 0, BOARD_BACK}, {'B', 0, BOARD_BACK},
};

// Enter and A accept as ACCEPT does, and then the accepted contract shows on the board for a
// moment before the port comes back.
ScreenKeyResult contract_board_key(ScreenKey key) {
    if (key.code != KEYCODE_ENTER && !is_letter_key(key, 'A')) {
        return SCREEN_KEY_IGNORED;
    }
    play_effect(CLICK);
    if (!accept_contract(current_offer())) {
        return SCREEN_KEY_STAY;
    }
    // Draws before leaving, so that draw_contract_board runs once more with the state
    // accept_contract left behind and can show the contract instead of the offer.
    draw_contract_board(-1);
    return SCREEN_KEY_LEAVE;
}

// Offers in the current port; without any, the index goes back to 0.
int16_t offers_here() {
    const int16_t count = offers_at(game_state.port);
    if (count <= 0) {
        contract_offer_index = 0;
    }
    return count;
}

} // namespace

int16_t current_offer() {
    const int16_t count = offers_here();
    if (count <= 0) {
        return -1;
    }
    // The index can be left over from a port with more offers, so it is clamped and stored back
    // before nth_offer gets it.
    contract_offer_index = clamp_cursor(contract_offer_index, count);
    return nth_offer(game_state.port, contract_offer_index);
}

void prev_offer() {
    const int16_t count = offers_here();
    if (count > 0) {
        // From the first of 3 offers, 0 - 1 is below 0 and the cursor goes to 2.
        contract_offer_index = cursor_back(contract_offer_index, count);
    }
}

void next_offer() {
    const int16_t count = offers_here();
    if (count > 0) {
        contract_offer_index = cursor_on(contract_offer_index, count);
    }
}

void draw_contract_board(int16_t hot) {
    // The port picture goes first, because the panel, text and buttons are painted over it.
    draw_port_screen(-1);
    // Centred like the tavern's panel and sixteen pixels wider, for the warnings beside FROM
    // and TO.
    ui_panel(30, 34, 260, 142);
    // 30 and 290 are the panel's left and right edges (30 + 260); if the panel moves, the title's
    // limits must move with it.
    ui_text_centred_shadow(30, 290, 44, "CONTRACT BOARD", UI_BRIGHT, UI_SHADOW);
    if (game_state.contract_active != 0) {
        draw_active_contract();
    } else {
        draw_offer();
    }
    for (const Button& b : BOARD_BUTTONS) {
        draw_button(b, b.id == hot);
    }
}

int16_t contract_board_action(int16_t id) {
    switch (id) {
    case BOARD_PREV:
        prev_offer();
        return 0;
    case BOARD_NEXT:
        next_offer();
        return 0;
    case BOARD_ACCEPT:
        return accept_contract(current_offer()) ? 1 : 0;
    case BOARD_BACK:
        return 1;
    default:
        return 0;
    }
}

void run_contract_board() {
    run_screen(Screen{.draw = draw_contract_board,
                      .buttons = BOARD_BUTTONS,
                      .keys = BOARD_KEYS,
                      .help = {"CONTRACTS", BOARD_HELP},
                      .action = contract_board_action,
                      .key = contract_board_key});
}
