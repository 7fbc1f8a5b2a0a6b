// Delivery contracts: the fixed offers of each port, their reward and deadline, accepting one
// and delivering it on arrival.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"

// Which of the current port's offers the contract board shows (0-based); not saved.
extern int16_t contract_offer_index;

// Drops the active contract (if any) and resets the board's offer index. Leaves cargo_used.
void clear_contract();

// One game hour of an active contract; the clock calls it every hour, in port and at sea.
void tick_contract_hours();

// Number of offers posted in a port.
int16_t offers_at(PortId port);

// Offer table row of the n-th (0-based) offer of a port, or -1.
int16_t nth_offer(PortId port, int16_t n);

// Offer table row selected at the current port, or -1 when the port has none.
int16_t current_offer();

// Page through the current port's offers, wrapping round.
void prev_offer();
void next_offer();

// Weight of a goods name in the reward: 1 provisions, 2 oil and wine (and anything unknown),
// 3 timber, 5 silk.
int16_t goods_class(const char* goods);

// Reward in ducats and deadline in hours of an offer row at the current difficulty.
int16_t offer_reward(int16_t row);
int16_t offer_deadline(int16_t row);

// Takes the offer shown at the current port; 1 accepted, 0 refused.
int16_t accept_contract();

// Delivers the active contract when the ship lies in its destination port: reward on time,
// standing loss and a penalty when late. Does nothing otherwise.
void complete_contract();

// Tells that the active contract failed for the reason given, logs it and costs standing at
// both ends (points lost at the port of origin and at the destination); the contract itself
// is the caller's to clear.
void fail_contract(const char* reason, const char* log_text, int16_t from_loss, int16_t to_loss);
