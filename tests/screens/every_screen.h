// Every screen a player can stand on with F1 at hand, by the name its help shows, each run
// straight from a port as PortScreenSession::open runs it.
#pragma once

#include <utility>

#include "cabin.h"
#include "contract_board.h"
#include "front_end.h"
#include "log_screens.h"
#include "market_screen.h"
#include "options_panel.h"
#include "port.h"
#include "sea_map.h"
#include "shipyard.h"
#include "tavern.h"

inline constexpr std::pair<const char*, void (*)()> EVERY_SCREEN[] = {
    {"MAIN MENU", run_main_menu},      {"CREDITS", run_credits_screen},
    {"LOAD GAME", run_load_screen},    {"NEW VOYAGE", run_new_voyage_form},
    {"PORT", run_port_screen},         {"MARKET", run_market_screen},
    {"CONTRACTS", run_contract_board}, {"TAVERN", run_tavern_screen},
    {"SHIPYARD", run_shipyard_screen}, {"CABIN", run_cabin_screen},
    {"LOGBOOK", run_logbook_screen},   {"LEDGER", run_ledger_screen},
    {"SEA MAP", run_sea_map},          {"OPTIONS", run_options_panel},
};
