// Wall time of one full redraw of a screen (picture and palette reloaded from disk, panels,
// texts and buttons) and of one hover change (the redraw with another button highlighted and
// the pointer shown again), on the headless machine with the built data files. The aim is a
// full redraw under 1 ms.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "config.h"

#include "cursor.h"
#include "display.h"
#include "font.h"
#include "game_state.h"
#include "headless.h"
#include "market_screen.h"
#include "mouse_calls.h"
#include "music.h"
#include "new_voyage.h"
#include "port.h"
#include "sea_map.h"
#include "shipyard.h"
#include "world.h"

namespace {

constexpr int ROUNDS = 500;

struct Figures {
    double full_redraw_us = 0;
    double hover_change_us = 0;
};

Figures port_figures;
Figures sea_map_figures;
Figures market_figures;
Figures shipyard_figures;

double microseconds_per_round(void (*round)(int)) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ROUNDS; ++i) {
        round(i);
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / ROUNDS;
}

int measure_screens() {
    set_video_mode(VIDEO_MODE_GRAPHICS);
    load_game_font();
    cursor_load();
    find_mouse();
    reset_new_voyage_form();
    new_voyage();
    game_state.has_ship = 1;
    game_state.ship_type = 2;
    port_figures.full_redraw_us = microseconds_per_round([](int) { draw_port_screen(-1); });
    port_figures.hover_change_us = microseconds_per_round([](int i) {
        draw_port_screen(static_cast<int16_t>(201 + i % 2));
        cursor_show(270, static_cast<int16_t>(36 + 20 * (i % 2)));
    });
    // The sea map draws its fourteen routes line by line; the hover moves between two ports.
    game_state.crew = 5;
    sea_map_figures.full_redraw_us = microseconds_per_round([](int) { draw_sea_map(-1); });
    sea_map_figures.hover_change_us = microseconds_per_round([](int i) {
        const PortId hot = i % 2 == 0 ? PORT_SPLIT : PORT_ATHENS;
        const PortInfo& port = port_info(hot);
        draw_sea_map(hot);
        cursor_show(port.map_x, port.map_y);
    });
    // The market and the shipyard draw their panels over the port screen; the shipyard's ship
    // sprite is loaded once and then drawn from memory at scale 2.
    market_figures.full_redraw_us = microseconds_per_round([](int) { draw_market_screen(-1); });
    market_figures.hover_change_us = microseconds_per_round([](int i) {
        draw_market_screen(static_cast<int16_t>(601 + i % 2));
        cursor_show(static_cast<int16_t>(58 + 54 * (i % 2)), 172);
    });
    shipyard_figures.full_redraw_us = microseconds_per_round([](int) { draw_shipyard_screen(-1); });
    shipyard_figures.hover_change_us = microseconds_per_round([](int i) {
        draw_shipyard_screen(static_cast<int16_t>(301 + i % 2));
        cursor_show(static_cast<int16_t>(49 + 46 * (i % 2)), 172);
    });
    release_ship_sprite();
    cursor_free();
    return 0;
}

} // namespace

int main() {
    std::filesystem::current_path(VELMARO_DATA_DIR);
    pc::Headless machine;
    if (machine.run(measure_screens) != 0) {
        std::fprintf(stderr, "screen_redraw: the measuring program failed\n");
        return 1;
    }
    std::printf("screen_redraw: %d rounds each, wall time per round (the game thread alone)\n",
                ROUNDS);
    std::printf("  port screen, full redraw:  %8.1f us\n", port_figures.full_redraw_us);
    std::printf("  port screen, hover change: %8.1f us\n", port_figures.hover_change_us);
    std::printf("  sea map, full redraw:      %8.1f us\n", sea_map_figures.full_redraw_us);
    std::printf("  sea map, hover change:     %8.1f us\n", sea_map_figures.hover_change_us);
    std::printf("  market, full redraw:       %8.1f us\n", market_figures.full_redraw_us);
    std::printf("  market, hover change:      %8.1f us\n", market_figures.hover_change_us);
    std::printf("  shipyard, full redraw:     %8.1f us\n", shipyard_figures.full_redraw_us);
    std::printf("  shipyard, hover change:    %8.1f us\n", shipyard_figures.hover_change_us);
    std::printf("  aim: a full redraw under 1000 us\n");
    return 0;
}
