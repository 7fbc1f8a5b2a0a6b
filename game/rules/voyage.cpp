/*
 * Carries out one voyage along a direct route and its possible bad end. The checks that can refuse
 * come first; then the hours pass, the crew tires and the storm is rolled while game_state still
 * names the departure port. A storm wears down ship and crew, and a hull at 0 leads to the
 * shipwreck, which puts the captain ashore by itself. A ship that survives enters the port, where
 * a new event may start and the contract gets its turn.
 */
#include "voyage.h"

#include <algorithm>
#include <cstdio>

#include "clock.h"
#include "contracts.h"
#include "crew.h"
#include "feedback.h"
#include "hours.h"
#include "logbook.h"
#include "routes.h"
#include "ships.h"
#include "standing.h"
#include "world.h"

namespace {

int16_t refuse_voyage(const char* title, const char* line) {
    return refuse(MSG_SEA, {title, line});
}

void warn(const char* line) {
    play_effect(WARN);
    show_message(MSG_SEA, "WARNING", line);
}

} // namespace

Refusal why_cannot_sail() {
    // This also stops a captain without a ship, because clear_ship sets the crew to 0.
    if (game_state.crew <= 0) {
        return {"MAP", "YOU NEED A CREW FIRST"};
    }
    if (!crew_will_work()) {
        return {"CREW REFUSES", "MORALE TOO LOW"};
    }
    return {};
}

int16_t sail_to_port(PortId dest) {
    GameState& g = game_state;
    if (!valid_port(dest)) {
        return 0;
    }
    if (const Refusal why = why_cannot_sail()) {
        return refuse(MSG_SEA, why);
    }
    // direct_route answers 0 for the same port, which the test for a negative distance below would
    // let through.
    if (dest == g.port) {
        return refuse_voyage("MAP", "YOU ARE ALREADY HERE");
    }
    const int16_t distance = direct_route(g.port, dest);
    if (distance < 0) {
        return refuse_voyage("MAP", "NO SEA ROUTE");
    }

    // A critical hull brings warnings but does not stop the voyage.
    if (hull_critical()) {
        warn("HULL CRITICAL");
        show_message(MSG_SEA, "SAILING ANYWAY", "CAPTAIN'S RISK");
    }
    // Fixed before the storm is rolled, so sails torn on this voyage slow the next one, not this
    // one.
    const int16_t hours = travel_hours(distance);
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "LEFT %s FOR %s", port_name(g.port), port_name(dest));
    log_event(text);
    play_effect(SAIL);
    std::snprintf(text, sizeof text, "SAILING TO %s", port_name(dest));
    show_message(MSG_SEA, text, "THE VOYAGE BEGINS");

    advance_hours(hours);
    sea_fatigue(hours);
    // The wreck has already set the port and shown its messages, so the arrival is skipped. The
    // voyage still took place, hence 1.
    if (roll_storm(dest) == 1) {
        return 1;
    }

    g.port = dest;
    play_effect(ARRIVE);
    std::snprintf(text, sizeof text, "ARRIVED AT %s", port_name(dest));
    show_message(MSG_SEA, text, "SAFE IN PORT");
    log_event(text);
    // News is shown for an event that starts now; one already running in the port is not announced
    // again on arrival.
    if (roll_port_event(dest) == 1) {
        show_port_news(dest);
    }
    report_crew_troubles(MSG_SEA);
    complete_contract();
    return 1;
}

int16_t roll_storm(PortId dest) {
    GameState& g = game_state;
    if (g.has_ship == 0) {
        return 0;
    }
    // The chance is the departure port's: the ship has not entered dest yet.
    const int16_t chance = storm_chance(g.port);
    if (next_random() % 100 >= chance) {
        return 0;
    }
    int16_t hull_damage = random_range(5, 20);
    int16_t sail_damage = random_range(5, 15);
    hull_damage = scale_pct(hull_damage, storm_damage_pct);
    sail_damage = scale_pct(sail_damage, storm_damage_pct);
    // The gauges stop at 0, but the report gives the full damage: a hull of 8 hit for 12 goes to 0
    // and reads HULL -12.
    g.hull = static_cast<int16_t>(std::max(g.hull - hull_damage, 0));
    g.sails = static_cast<int16_t>(std::max(g.sails - sail_damage, 0));
    if (g.crew > 0) {
        g.fatigue = static_cast<int16_t>(std::min(g.fatigue + scale_hardship(10), 100));
        g.morale = static_cast<int16_t>(std::max(g.morale - scale_hardship(5), 0));
    }

    char text[RECORD_TEXT_SIZE];
    play_effect(STORM);
    show_message(MSG_SEA, "STORM AT SEA", "SHIP DAMAGED");
    std::snprintf(text, sizeof text, "HULL -%d  SAIL -%d", hull_damage, sail_damage);
    show_message(MSG_SEA, "DAMAGE REPORT", text);
    std::snprintf(text, sizeof text, "STORM DAMAGE H-%d S-%d", hull_damage, sail_damage);
    log_event(text);

    // Tested before the warnings, which would make no sense for a ship already lost.
    if (g.hull <= 0) {
        wreck_ship(dest);
        return 1;
    }
    if (hull_critical()) {
        warn("HULL CRITICAL");
    }
    if (g.sails <= 20) {
        warn("SAILS BADLY DAMAGED");
    }
    return 0;
}

void wreck_ship(PortId port) {
    GameState& g = game_state;
    if (!valid_port(port)) {
        port = g.port;
    }
    // Kept for the message at the end, as clear_ship sets the crew to 0 before it.
    const int16_t sailors = g.crew;

    play_effect(WRECK);
    show_message(MSG_SEA, "SHIPWRECK!", "THE SHIP IS LOST");
    log_event("SHIPWRECK - SHIP LOST");
    // The contract has to be failed while it is still active, so this comes before clear_contract.
    if (g.contract_active != 0) {
        fail_contract("CARGO LOST AT SEA", "CONTRACT LOST AT SEA", 2, 5);
    }
    // clear_ship resets cargo_used but not the units, so the hold is emptied here to keep the two
    // in agreement.
    for (int16_t& units : g.hold) {
        units = 0;
    }
    clear_contract();

    g.port = port;
    clear_ship();
    // clear_ship leaves morale to its caller; buying the next ship sets it to 75 again.
    g.morale = 0;

    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "AT %s", port_name(port));
    show_message(MSG_SEA, "CAPTAIN WASHED ASHORE", text);
    if (sailors > 0) {
        std::snprintf(text, sizeof text, "CREW LOST: %d", sailors);
        show_message(MSG_SEA, "CREW MISSING", text);
    }
    show_message(MSG_SEA, "ALL CARGO LOST", "BUY ANOTHER SHIP");
}
