#include "game/screens/contract_board.h"

#include <iterator>

#include "game/rules/contracts.h"
#include "game/rules/routes.h"
#include "game/screens/port.h"
#include "game/screens/toolkit.h"
#include "game/state/clock.h"
#include "game/state/standing.h"
#include "game/state/world.h"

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
constexpr int16_t BOARD_BUTTON_COUNT = static_cast<int16_t>(std::size(BOARD_BUTTONS));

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

    if (g.crew <= 0) {
        draw_warning("NO CREW", "VISIT TAVERN");
    } else if (g.morale < min_work_morale) {
        draw_warning("LOW MORALE", "CREW REFUSES");
    } else if (g.cargo_used + offer.cargo > g.cargo_capacity) {
        draw_warning("NO SPACE", "FREE CARGO");
    }
}

int16_t hit_contract_board(int16_t x, int16_t y) {
    return hit_button(BOARD_BUTTONS, BOARD_BUTTON_COUNT, x, y);
}

ScreenKeyResult contract_board_key(ScreenKey key) {
    const uint8_t c = key.code;
    const bool prev = is_extended_key(key, SCAN_LEFT) || is_letter_key(key, 'P');
    const bool next = is_extended_key(key, SCAN_RIGHT) || is_letter_key(key, 'N');
    const bool accept = c == KEYCODE_ENTER || is_letter_key(key, 'A');
    const bool leave = c == KEYCODE_ESC || is_letter_key(key, 'B');
    if (!prev && !next && !accept && !leave) {
        return SCREEN_KEY_IGNORED;
    }
    play_effect(CLICK);
    if (leave) {
        return SCREEN_KEY_LEAVE;
    }
    if (prev) {
        prev_offer();
    } else if (next) {
        next_offer();
    } else if (accept_contract()) {
        // The accepted contract shows on the board for a moment before the port comes back.
        draw_contract_board(-1);
        return SCREEN_KEY_LEAVE;
    }
    return SCREEN_KEY_STAY;
}

} // namespace

void draw_contract_board(int16_t hot) {
    draw_port_screen(-1);
    // Centred like the tavern's panel and sixteen pixels wider, for the warnings beside FROM
    // and TO.
    ui_panel(30, 34, 260, 142);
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
        return accept_contract() ? 1 : 0;
    case BOARD_BACK:
        return 1;
    default:
        return 0;
    }
}

void run_contract_board() {
    run_screen(Screen{.draw = draw_contract_board,
                      .hit = hit_contract_board,
                      .action = contract_board_action,
                      .key = contract_board_key});
}
