// The captain's standing in each port and the temporary port events with their effects.
#pragma once

#include <cstdint>

#include "game_state.h"

enum : PortEventType {
    EVENT_NONE = 0,
    EVENT_FOOD_SHORTAGE = 1,
    EVENT_WATER_SHORTAGE = 2,
    EVENT_GOOD_MARKET = 3,
    EVENT_DOCK_STRIKE = 4,
    EVENT_CALM_SEAS = 5,
    EVENT_ROUGH_SEAS = 6,
    EVENT_MERCHANT_FESTIVAL = 7,
    EVENT_SICKNESS_IN_PORT = 8
};

constexpr int PORT_EVENT_TYPE_COUNT = 9;

// Standing in every port at the start of a voyage and where a save lacks it.
constexpr int16_t START_STANDING = 50;

void reset_standing();
// Entries outside 0..100 become 50.
void validate_standing();
// 0..100; 50 for a port outside 0..7 or a stored value outside 0..100.
int16_t standing_of(PortId port);
// "HONOURED", "TRUSTED", "NEUTRAL", "DOUBTFUL" or "DISTRUSTED".
const char* standing_label(PortId port);
// Changes the standing by the difficulty-scaled delta (clamped to 0..100) and logs the change.
void adjust_standing(PortId port, int16_t delta);

void clear_port_events();
// Repairs the events after loading: bad types and negative hours dropped, leftovers cleared.
void validate_port_events();
// One hour of countdown in every port.
void tick_port_events();
// 1 when the port is 0..7 and an event with hours left runs there.
int16_t port_event_active(PortId port);
// "NO EVENT" and an empty text for any type outside 1..8.
const char* event_name(PortEventType type);
const char* event_effect_text(PortEventType type);
// On arrival: may start a new event in the port; 1 when one started (and was logged).
int16_t roll_port_event(PortId port);
// Plays EVENT and shows the two news boxes for the event running in the port, if any.
void show_port_news(PortId port);

// Effects of the event running in the port where the action happens.
int16_t event_buy_price(PortId port, GoodId good, int16_t price);
int16_t event_sell_price(PortId port, GoodId good, int16_t price);
int16_t event_repair_cost(PortId port, int16_t cost);
int16_t event_rest_cost(PortId port, int16_t cost);
// Storm chance in percent (0..90) for a voyage leaving the port.
int16_t storm_chance(PortId port);
