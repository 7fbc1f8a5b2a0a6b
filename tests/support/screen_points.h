// Where the screen tests click: a point inside each button of the game's screens and on each
// port of the sea map.
#pragma once

namespace screen_points {

struct Point {
    int x, y;
};

// Main menu and new-voyage form.
constexpr Point NEW_GAME{270, 61}, OPTIONS{270, 173}, FORM_NAME{141, 73}, START_VOYAGE{116, 170};
// Load screen: a list row (0..4 from the top shown) and its DEL button, the paging buttons.
constexpr Point load_row(int row) {
    return {120, 69 + 22 * row};
}
constexpr Point load_delete(int row) {
    return {290, 69 + 22 * row};
}
constexpr Point LOAD_UP{222, 46}, LOAD_DOWN{277, 46};
// The options panel: a row's arrows (0 sound, 1 music, 2 effects, 3 full screen, 4 FM), BACK.
constexpr Point option_prev(int row) {
    return {181, 49 + 18 * row};
}
constexpr Point option_next(int row) {
    return {267, 49 + 18 * row};
}
constexpr Point OPTIONS_BACK{252, 171};
// Port screen.
constexpr Point MARKET{270, 36}, CONTRACTS{270, 56}, SHIPYARD{270, 76}, TAVERN{270, 96},
    CABIN{270, 120}, HOURGLASS{270, 146}, MENU{270, 174};
// Screens over the port.
constexpr Point YARD_PREV{49, 172}, YARD_BUY{141, 172}, YARD_BACK{279, 172}, HIRE{92, 162},
    REST{160, 162}, TAVERN_BACK{228, 162}, GOODS_PREV{58, 172}, GOODS_NEXT{112, 172},
    GOODS_BUY{168, 172}, GOODS_SELL{224, 172}, MARKET_BACK{280, 172}, BOARD_NEXT{127, 162},
    ACCEPT{190, 162}, BOARD_BACK{247, 162};
// Cabin and the lists over it.
constexpr Point SHIP_REPORT{53, 16}, CREW_REPORT{105, 16}, MAP{157, 16}, FINANCES{228, 16},
    CARGO_REPORT{72, 36}, LOGBOOK{147, 36}, SAVE{215, 36}, CABIN_BACK{267, 36}, LIST_NEXT{161, 172},
    LIST_BACK{231, 172};
// Sea map: a point on each port's marker.
constexpr Point RAGUSA{178, 74}, VENICE{110, 20}, SPLIT{150, 50}, ZADAR{145, 37}, GENOA{60, 20},
    ATHENS{224, 128}, ALEXANDRIA{222, 168};

} // namespace screen_points
