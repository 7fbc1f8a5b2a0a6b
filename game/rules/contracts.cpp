/*
 * Turns rows of a fixed offer table into the single contract the game state can hold.
 * accept_contract copies a row into the contract fields and loads its cargo, the clock then counts
 * contract_hours up, and complete_contract unloads at the destination and compares those hours
 * with the stored deadline. Reward and deadline are worked out once, on acceptance, and delivery
 * uses the stored values rather than the table. The contract fields must stay set until standing
 * and payment are settled, so clearing them comes last.
 */
#include "contracts.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "clock.h"
#include "crew.h"
#include "feedback.h"
#include "logbook.h"
#include "purse.h"
#include "refusal.h"
#include "routes.h"
#include "saturate.h"
#include "standing.h"
#include "world.h"

namespace {

// Kept outside game_state; it moves on at each clear_contract call, even when no contract was
// active.
uint32_t contract_clear_count = 0;

bool valid_row(int16_t row) {
    return row >= 0 && row < OFFER_COUNT;
}

// Sea distance an offer is priced and timed on; 10 when there is no route.
int16_t offer_distance(int16_t row) {
    const ContractOffer& offer = contract_offer(row);
    const int16_t d = route_distance(offer.from, offer.to);
    return d < 1 ? 10 : d;
}

// Reads the reward and both ports from the game state, so it has to run before clear_contract.
void deliver_on_time() {
    GameState& g = game_state;
    const int16_t reward = g.contract_reward;
    add_ducats(reward);
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "REWARD %d DUCATS", reward);
    play_effect(SUCCESS);
    show_message(MSG_SEA, "CONTRACT COMPLETE", text);
    play_effect(COININ);
    record_income(reward, "CONTRACT REWARD");
    std::snprintf(text, sizeof text, "CONTRACT COMPLETE +%d DUCATS", reward);
    log_event(text);
    adjust_standing(g.contract_from, 1);
    adjust_standing(g.contract_to, 3);
}

void deliver_late() {
    GameState& g = game_state;
    fail_contract("DELIVERY TOO LATE", "CONTRACT FAILED LATE", 1, 4);

    // A quarter of the reward, cut to whole ducats before scaling: a reward of 90 gives 22. A
    // reward of 16 gives 4, which at 100 percent is then raised to the minimum of 5.
    int16_t penalty = scale_pct(static_cast<int16_t>(g.contract_reward / 4), late_penalty_pct);
    if (penalty < 5) {
        penalty = 5;
    }
    char line[RECORD_TEXT_SIZE];
    char log_text[RECORD_TEXT_SIZE];
    // A purse equal to the penalty still pays in full. The empty purse is tested before the
    // partial case, so a partial payment is at least 1 ducat: with 10 ducats against a penalty of
    // 22, 10 are taken.
    if (g.ducats >= penalty) {
        pay_ducats(penalty, "LATE PENALTY");
        std::snprintf(line, sizeof line, "PENALTY %d DUCATS", penalty);
        show_message(MSG_SEA, "LATE FEE PAID", line);
        std::snprintf(log_text, sizeof log_text, "LATE PENALTY -%d DUCATS", penalty);
    } else if (g.ducats <= 0) {
        show_message(MSG_SEA, "NO DUCATS TO PAY", "PENALTY UNPAID");
        std::snprintf(log_text, sizeof log_text, "PENALTY UNPAID");
    } else {
        // Whatever is in the purse is taken; the rest of the penalty is forgiven.
        const int16_t paid = g.ducats;
        pay_ducats(paid, "PARTIAL PENALTY");
        std::snprintf(line, sizeof line, "PAID ONLY %d", paid);
        show_message(MSG_SEA, "PENALTY UNPAID", line);
        std::snprintf(log_text, sizeof log_text, "PARTIAL PENALTY -%d DUCATS", paid);
    }
    log_event(log_text);
}

} // namespace

void clear_contract() {
    GameState& g = game_state;
    g.contract_active = 0;
    // -1 stands for no port, since 0 is a real port number.
    g.contract_from = -1;
    g.contract_to = -1;
    g.contract_cargo = 0;
    g.contract_reward = 0;
    g.contract_deadline = 0;
    g.contract_hours = 0;
    std::memset(g.contract_goods, 0, sizeof g.contract_goods);
    ++contract_clear_count;
}

uint32_t contract_clears() {
    return contract_clear_count;
}

void tick_contract_hours() {
    GameState& g = game_state;
    // Saturates: a contract kept for years must stay late rather than wrap round to on time.
    if (g.contract_active != 0 && g.contract_hours < INT16_MAX) {
        ++g.contract_hours;
    }
}

int16_t offers_at(PortId port) {
    int16_t count = 0;
    for (int16_t row = 0; row < OFFER_COUNT; ++row) {
        if (contract_offer(row).from == port) {
            ++count;
        }
    }
    return count;
}

// Counts only the port's own offers, in table order: if they stand in rows 2, 5 and 9, n = 1 gives
// row 5 and n = 3 gives -1. A negative n also ends in -1, because seen starts at 0.
int16_t nth_offer(PortId port, int16_t n) {
    int16_t seen = 0;
    for (int16_t row = 0; row < OFFER_COUNT; ++row) {
        if (contract_offer(row).from != port) {
            continue;
        }
        if (seen == n) {
            return row;
        }
        ++seen;
    }
    return -1;
}

// Names are compared whole and in capitals; a null pointer gets the same class as an unknown name.
int16_t goods_class(const char* goods) {
    if (goods == nullptr) {
        return 2;
    }
    // Bounded: the name may come from a save's fixed-width field.
    const std::string_view name(goods, strnlen(goods, CONTRACT_GOODS_SIZE));
    if (name == "FOOD" || name == "WATER") {
        return 1;
    }
    if (name == "TIMBER") {
        return 3;
    }
    if (name == "SILK") {
        return 5;
    }
    return 2;
}

int16_t offer_reward(int16_t row) {
    const ContractOffer& offer = contract_offer(row);
    const int32_t d = offer_distance(row);
    // Distance 32 with 10 units of TIMBER gives 6 + 64 + 10 * 4 = 110. The sum stays in 32 bits
    // until saturate16, before the difficulty percentage is applied.
    int32_t r = 6 + 2 * d + int32_t{offer.cargo} * (goods_class(offer.goods) + 1);
    // Only one long-haul bonus applies, so the longest distance is tested first: 32 adds 32 / 3 =
    // 10, while 45 adds 22.
    if (d >= 45) {
        r += d / 2;
    } else if (d >= 30) {
        r += d / 3;
    } else if (d >= 20) {
        r += d / 4;
    }
    const int16_t reward = scale_pct(saturate16(r), contract_reward_pct);
    return reward < 6 ? 6 : reward;
}

int16_t offer_deadline(int16_t row) {
    const ContractOffer& offer = contract_offer(row);
    const int32_t d = offer_distance(row);
    // Half the distance, rounded up: 33 gives 16 + 1 = 17.
    int32_t h = d / 2 + d % 2;
    if (h < 1) {
        h = 1;
    }
    // Distance 33, cargo 10 and no bonus give 17 + 11 + 12 + 3 = 43 hours. The minimum of h + 4
    // matters when a negative bonus would eat up the slack.
    const int32_t t = h + d / 3 + 12 + offer.cargo / 3 + contract_deadline_bonus;
    return saturate16(t < h + 4 ? h + 4 : t);
}

bool offer_fits_hold(int16_t row) {
    const GameState& g = game_state;
    // Added in 32 bits so that the sum cannot overflow; a cargo that fills the hold exactly still
    // fits.
    return int32_t{g.cargo_used} + contract_offer(row).cargo <= g.cargo_capacity;
}

int16_t accept_contract(int16_t row) {
    GameState& g = game_state;
    if (g.contract_active != 0) {
        return refuse(MSG_STANDARD, {"CONTRACTS", "ALREADY ACTIVE"});
    }
    if (const char* why = missing_ship_or_crew()) {
        return refuse(MSG_STANDARD, {"CONTRACTS", why});
    }
    if (!crew_will_work()) {
        return refuse(MSG_STANDARD, {"CREW MORALE LOW", "THEY REFUSE WORK"});
    }
    // The row is checked before the table is read, so the -1 that nth_offer gives for no offer is
    // refused here.
    if (!valid_row(row) || contract_offer(row).from != g.port) {
        return refuse(MSG_STANDARD, {"CONTRACTS", "NO CONTRACT HERE"});
    }
    if (!offer_fits_hold(row)) {
        return refuse(MSG_STANDARD, {"CONTRACTS", "NOT ENOUGH CARGO SPACE"});
    }
    const ContractOffer& offer = contract_offer(row);
    g.contract_active = 1;
    g.contract_from = offer.from;
    g.contract_to = offer.to;
    g.contract_cargo = offer.cargo;
    g.contract_reward = offer_reward(row);
    g.contract_deadline = offer_deadline(row);
    g.contract_hours = 0;
    std::memset(g.contract_goods, 0, sizeof g.contract_goods);
    std::snprintf(g.contract_goods, sizeof g.contract_goods, "%s", offer.goods);
    // Contract cargo takes up space in cargo_used but has no entry in hold, so the two need not
    // add up while a contract is active. The fit check above keeps the sum within the capacity.
    g.cargo_used = static_cast<int16_t>(g.cargo_used + offer.cargo);

    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "SAIL TO %s", port_name(offer.to));
    show_message(MSG_STANDARD, "CONTRACT ACCEPTED", text);
    std::snprintf(text, sizeof text, "ACCEPTED %s TO %s", offer.goods, port_name(offer.to));
    log_event(text);
    return 1;
}

void complete_contract() {
    GameState& g = game_state;
    if (g.contract_active == 0 || g.port != g.contract_to) {
        return;
    }
    // Takes out what accept_contract added, stopping at 0 if cargo_used has meanwhile become
    // smaller than the contract's cargo.
    g.cargo_used = g.cargo_used < g.contract_cargo
                       ? int16_t{0}
                       : saturate16(int32_t{g.cargo_used} - g.contract_cargo);
    // Arriving exactly on the deadline is on time: with a deadline of 43, hour 43 earns the reward
    // and hour 44 is late.
    if (g.contract_hours > g.contract_deadline) {
        deliver_late();
    } else {
        deliver_on_time();
    }
    clear_contract();
}

// Losses are passed as positive points and negated here. The contract's ports must still be set
// when this is called.
void fail_contract(const char* reason, const char* log_text, int16_t from_loss, int16_t to_loss) {
    const GameState& g = game_state;
    play_effect(FAIL);
    show_message(MSG_SEA, "CONTRACT FAILED", reason);
    log_event(log_text);
    adjust_standing(g.contract_from, static_cast<int16_t>(-from_loss));
    adjust_standing(g.contract_to, static_cast<int16_t>(-to_loss));
}
