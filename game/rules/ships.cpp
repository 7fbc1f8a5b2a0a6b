/*
 * Runs the shipyard's deals and keeps the owned ship's fields in game_state. A request for a ship
 * becomes a first purchase or a trade-in; both settle the money before the new ship's fields are
 * written over the old ones. Hull and sail repairs share one routine that takes the gauge, the
 * rate and the texts. Refusals are decided before money or ship fields change and answer 0, so a
 * caller can tell them from the 1 of a finished deal.
 */
#include "ships.h"

#include <cstdio>

#include "clock.h"
#include "feedback.h"
#include "logbook.h"
#include "purse.h"
#include "refusal.h"
#include "saturate.h"
#include "standing.h"
#include "world.h"

namespace {

constexpr int16_t CRITICAL_HULL = 20;

bool valid_type(ShipTypeId type) {
    return type >= 0 && type < SHIP_TYPE_COUNT;
}

// Name of the owned ship; a damaged type reads as the first catalogue row.
const char* owned_ship_name() {
    return ship_type_info(valid_type(game_state.ship_type) ? game_state.ship_type : 0).name;
}

int16_t refuse_at_yard(const char* title, const char* line) {
    return refuse(MSG_SHIPYARD, {title, line});
}

// The type must be in range here, which buy_or_trade_ship sees to. The new ship starts with no
// crew, morale 75 and no fatigue, so sailors still have to be hired before it can sail.
int16_t buy_first_ship(ShipTypeId type, int16_t price) {
    GameState& g = game_state;
    if (g.ducats < price) {
        return refuse_at_yard("SHIPYARD", "NOT ENOUGH DUCATS");
    }
    const char* name = ship_type_info(type).name;
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "BOUGHT %s", name);
    pay_ducats(price, text);
    fit_out_ship(type, 0, 75, 0);
    show_message(MSG_SHIPYARD, "SHIP PURCHASED", name);
    log_event(text);
    return 1;
}

int16_t trade_ship(ShipTypeId type, int16_t price) {
    GameState& g = game_state;
    // Taken before fit_out_ship replaces the type, because the last log line names both ships.
    const char* old_name = owned_ship_name();
    const int16_t value = trade_in_value();
    // Only the difference changes hands: a price of 500 against a value of 300 costs 200, while a
    // price of 200 against 300 gives -100, a credit of 100.
    const int16_t difference = static_cast<int16_t>(price - value);
    char line[RECORD_TEXT_SIZE];
    // An even trade or one with a credit goes through however little is in the purse.
    if (difference > 0 && g.ducats < difference) {
        std::snprintf(line, sizeof line, "NEED %d DUCATS", difference);
        return refuse_at_yard("TRADE-IN FAILED", line);
    }
    // The crew moves over with its morale and fatigue. Unpaid wages do not: fit_out_ship sets them
    // to 0 and the wage back to 2.
    const int16_t crew = g.crew;
    const int16_t morale = g.morale;
    const int16_t fatigue = g.fatigue;
    if (difference > 0) {
        pay_ducats(difference, "SHIP TRADE-IN");
    } else if (difference < 0) {
        add_ducats(static_cast<int16_t>(-difference));
        play_effect(COININ);
        record_income(static_cast<int16_t>(-difference), "SHIP TRADE-IN");
    }
    fit_out_ship(type, crew, morale, fatigue);
    // The capacity is already the new ship's, so 12 sailors moving to a ship for 8 become 8.
    if (g.crew > g.crew_capacity) {
        g.crew = g.crew_capacity;
        log_event("EXTRA CREW LEFT AFTER TRADE");
    }
    const char* new_name = ship_type_info(type).name;
    show_message(MSG_SHIPYARD, "SHIP TRADED", new_name);
    if (difference > 0) {
        std::snprintf(line, sizeof line, "PAID %d DUCATS", difference);
    } else if (difference < 0) {
        std::snprintf(line, sizeof line, "CREDIT %d DUCATS", -difference);
    } else {
        std::snprintf(line, sizeof line, "NO EXTRA COST");
    }
    show_message(MSG_SHIPYARD, "TRADE-IN", line);
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "TRADED %s FOR %s", old_name, new_name);
    log_event(text);
    return 1;
}

// Repairs one condition gauge to 100; hull and sails differ only in rate and texts.
struct RepairTexts {
    const char* already_perfect;
    const char* ledger;
    const char* done;
};

// condition refers to the gauge inside game_state, so setting it to 100 below repairs the ship
// itself.
int16_t repair(int16_t& condition, int16_t rate, const RepairTexts& texts) {
    GameState& g = game_state;
    if (const char* why = missing_ship()) {
        return refuse_at_yard("SHIPYARD", why);
    }
    if (condition >= 100) {
        return refuse_at_yard("SHIPYARD", texts.already_perfect);
    }
    // A hull at 70 lacks 30 points, which at rate 2 is 60 ducats before scaling and port events. A
    // damaged gauge of -32768 would lack 32868 points, so the difference is saturated to 32767.
    const int16_t cost = repair_cost(saturate16(100 - int32_t{condition}), rate);
    char line[RECORD_TEXT_SIZE];
    if (g.ducats < cost) {
        std::snprintf(line, sizeof line, "NEED %d DUCATS", cost);
        return refuse_at_yard("NOT ENOUGH MONEY", line);
    }
    pay_ducats(cost, texts.ledger);
    condition = 100;
    std::snprintf(line, sizeof line, "COST %d DUCATS", cost);
    show_message(MSG_SHIPYARD, texts.done, line);
    log_event(texts.done);
    return 1;
}

} // namespace

const char* missing_ship() {
    return game_state.has_ship == 0 ? "YOU NEED A SHIP FIRST" : nullptr;
}

// Looks at the hull alone. Without a ship the hull is 0 and also counts as critical, so a caller
// that may have no ship checks has_ship first.
int16_t hull_critical() {
    return game_state.hull <= CRITICAL_HULL ? 1 : 0;
}

void fit_out_ship(ShipTypeId type, int16_t crew, int16_t morale, int16_t fatigue) {
    GameState& g = game_state;
    const ShipType& row = ship_type_info(type);
    g.has_ship = 1;
    g.ship_type = type;
    g.ship_speed = row.speed;
    g.cargo_capacity = row.cargo;
    g.crew_capacity = row.crew;
    // The count is reset but the units in hold are not touched, so the hold must be empty before a
    // ship is fitted out.
    g.cargo_used = 0;
    g.hull = 100;
    g.sails = 100;
    g.crew = crew;
    g.morale = morale;
    g.fatigue = fatigue;
    g.wage = 2;
    g.wages_unpaid = 0;
    g.supply_shortage = 0;
    g.deserters = 0;
}

void clear_ship() {
    GameState& g = game_state;
    g.has_ship = 0;
    // Type 0 is a real catalogue row, so having no ship needs a number that valid_type rejects.
    g.ship_type = -1;
    g.ship_speed = 0;
    g.cargo_capacity = 0;
    g.cargo_used = 0;
    g.crew_capacity = 0;
    g.hull = 0;
    g.sails = 0;
    g.crew = 0;
    g.fatigue = 0;
    g.wages_unpaid = 0;
    g.supply_shortage = 0;
    g.deserters = 0;
}

int16_t ship_price(ShipTypeId type) {
    return scale_pct(ship_type_info(valid_type(type) ? type : 0).price, ship_price_pct);
}

int16_t trade_in_value() {
    const GameState& g = game_state;
    if (g.has_ship == 0 || !valid_type(g.ship_type)) {
        return 0;
    }
    const int32_t price = ship_price(g.ship_type);
    int32_t condition = int32_t{g.hull} + g.sails;
    if (condition < 0) {
        condition = 0;
    } else if (condition > 200) {
        condition = 200;
    }
    // A perfect ship brings half its price. At price 1000 with hull 80 and sails 60 the condition
    // is 140, so the credit is 140 * 1000 / 200 / 2 = 350.
    const int32_t value = condition * price / 200 / 2;
    return static_cast<int16_t>(value < 0 ? 0 : value);
}

int16_t repair_cost(int16_t points, int16_t rate) {
    if (points <= 0) {
        return 0;
    }
    int16_t cost = scale_pct(saturate16(int32_t{points} * rate), repair_cost_pct);
    // The event works on the cost already scaled by the difficulty: 61 becomes 92 during a dock
    // strike.
    cost = event_repair_cost(game_state.port, cost);
    return cost < 0 ? 0 : cost;
}

int16_t effective_speed() {
    const GameState& g = game_state;
    if (g.has_ship == 0) {
        return 1;
    }
    int16_t speed = g.ship_speed;
    // The three checks add up: sails at 60 cost 1 point of speed, at 40 they cost 2 and at 20 they
    // cost 3.
    if (g.sails < 75) {
        --speed;
    }
    if (g.sails < 50) {
        --speed;
    }
    if (g.sails < 25) {
        --speed;
    }
    return speed < 1 ? 1 : speed;
}

int16_t buy_or_trade_ship(ShipTypeId type) {
    const GameState& g = game_state;
    if (!valid_type(type)) {
        type = 0;
    }
    const int16_t price = ship_price(type);
    if (g.has_ship == 0) {
        return buy_first_ship(type, price);
    }
    if (g.ship_type == type) {
        return refuse_at_yard("SHIPYARD", "YOU OWN THIS TYPE");
    }
    if (g.contract_active != 0) {
        return refuse_at_yard("SHIPYARD", "FINISH CONTRACT FIRST");
    }
    // Fitting out the new ship sets cargo_used to 0, so goods still aboard would stay in the hold
    // uncounted.
    if (g.cargo_used > 0) {
        return refuse_at_yard("SHIPYARD", "EMPTY CARGO FIRST");
    }
    return trade_ship(type, price);
}

int16_t repair_hull() {
    // A point of hull costs 2 ducats before scaling, a point of sails 1.
    return repair(game_state.hull, 2, {"HULL ALREADY PERFECT", "HULL REPAIR", "HULL REPAIRED"});
}

int16_t repair_sails() {
    return repair(game_state.sails, 1, {"SAILS ALREADY PERFECT", "SAILS REPAIR", "SAILS REPAIRED"});
}
