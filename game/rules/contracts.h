// Delivery contracts: the fixed offers of each port, their reward and deadline, accepting one
// and delivering it on arrival.
#pragma once

#include <cstdint>

#include "game_state.h"

// Drops the active contract (if any). Leaves cargo_used.
void clear_contract();
// How often a contract was cleared this program run: the contract board shows a port's first
// offer again when this moves on.
uint32_t contract_clears();

// One game hour of an active contract; the clock calls it every hour, in port and at sea.
void tick_contract_hours();

// Number of offers posted in a port.
int16_t offers_at(PortId port);

// Offer table row of the n-th (0-based) offer of a port, or -1.
int16_t nth_offer(PortId port, int16_t n);

// Weight of a goods name in the reward: 1 provisions, 2 oil and wine (and anything unknown),
// 3 timber, 5 silk.
int16_t goods_class(const char* goods);

// Reward in ducats and deadline in hours of an offer row at the current difficulty.
int16_t offer_reward(int16_t row);
int16_t offer_deadline(int16_t row);

// Whether the offer's cargo fits into the hold beside what is in it.
bool offer_fits_hold(int16_t row);

// Takes the offer of that table row, which must be one of the current port's (-1: none); 1
// accepted, 0 refused.
int16_t accept_contract(int16_t row);

// Delivers the active contract when the ship lies in its destination port: reward on time,
// standing loss and a penalty when late. Does nothing otherwise.
void complete_contract();

// Tells that the active contract failed for the reason given, logs it and costs standing at
// both ends (points lost at the port of origin and at the destination); the contract itself
// is the caller's to clear.
void fail_contract(const char* reason, const char* log_text, int16_t from_loss, int16_t to_loss);
