/*
 * Holds the choices of the new-voyage form and builds a fresh game from them. new_voyage
 * overwrites the game state in place, piece by piece, leaving the form as it was, and finishes by
 * writing the opening log and ledger entries.
 */
#include "new_voyage.h"

#include <cstdio>
#include <cstring>

#include "contracts.h"
#include "logbook.h"
#include "market.h"
#include "ships.h"
#include "standing.h"
#include "world.h"

NewVoyageForm new_voyage_form;

namespace {

uint32_t form_reset_count = 0;

} // namespace

void reset_new_voyage_form() {
    NewVoyageForm& f = new_voyage_form;
    std::memset(f.name, 0, sizeof f.name);
    std::strcpy(f.name, "CAPTAIN");
    f.port = PORT_RAGUSA;
    f.purse = 1;
    f.difficulty = DIFFICULTY_NORMAL;
    ++form_reset_count;
}

uint32_t form_resets() {
    return form_reset_count;
}

void new_voyage() {
    const NewVoyageForm& f = new_voyage_form;
    GameState& g = game_state;

    std::memset(g.captain_name, 0, sizeof g.captain_name);
    // Copies at most CAPTAIN_NAME_SIZE - 1 characters into the zeroed field, so the name always
    // ends in a 0 byte.
    std::memcpy(g.captain_name, f.name, strnlen(f.name, CAPTAIN_NAME_SIZE - 1));
    g.port = f.port;
    g.ducats = purse_info(f.purse).ducats;
    g.difficulty = f.difficulty;

    g.year = 1487;
    g.month = 5;
    g.day = 12;
    g.hour = 8;

    clear_ship();
    g.morale = 75;
    g.wage = 2;

    reset_hold();
    clear_contract();
    clear_logbook();
    clear_ledger();
    reset_standing();
    clear_port_events();

    // The opening entries must follow the clearing of logbook and ledger, which would wipe them.
    // The purse was already filled above; record_income only adds its ledger line.
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "VOYAGE BEGINS AT %s", port_name(g.port));
    log_event(text);
    std::snprintf(text, sizeof text, "DIFFICULTY %s", difficulty_name(g.difficulty));
    log_event(text);
    record_income(g.ducats, "STARTING PURSE");
}
