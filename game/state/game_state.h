// The one persistent record of a game. Rules read and write it in place; the save file
// holds it in a packed little-endian layout written field by field (game/records), so the
// in-memory layout here is free.
#pragma once

#include <cstdint>

using PortId = int16_t;     // 0..7
using GoodId = int16_t;     // 0..5
using ShipTypeId = int16_t; // 0..4, -1 for none
using Difficulty = int16_t; // 0 EASY, 1 NORMAL, 2 HARD
using PortEventType = int16_t;
using SupplyShortage = int16_t;

constexpr int PORT_COUNT = 8;
constexpr int GOOD_COUNT = 6;
constexpr int SHIP_TYPE_COUNT = 5;
constexpr int RECORD_RING_SIZE = 24;
constexpr int RECORD_TEXT_SIZE = 64;
constexpr int CAPTAIN_NAME_SIZE = 17;
constexpr int CONTRACT_GOODS_SIZE = 20;

enum : int16_t { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };

struct LogEntry {
    char text[RECORD_TEXT_SIZE];
};
using LedgerEntry = LogEntry;

struct GameState {
    char captain_name[CAPTAIN_NAME_SIZE];
    PortId port;
    int16_t ducats;
    Difficulty difficulty;
    int16_t year;
    int16_t month;
    int16_t day;
    int16_t hour;
    int16_t has_ship;
    ShipTypeId ship_type;
    int16_t ship_speed;
    int16_t cargo_capacity;
    int16_t cargo_used;
    int16_t crew_capacity;
    int16_t hull;
    int16_t sails;
    int16_t crew;
    int16_t morale;
    int16_t fatigue;
    int16_t wage;
    int16_t wages_unpaid;
    SupplyShortage supply_shortage;
    int16_t deserters;
    int16_t contract_active;
    PortId contract_from;
    PortId contract_to;
    int16_t contract_cargo;
    int16_t contract_reward;
    int16_t contract_deadline;
    int16_t contract_hours;
    char contract_goods[CONTRACT_GOODS_SIZE];
    int16_t hold[GOOD_COUNT];
    int16_t log_count;
    int16_t log_head;
    LogEntry log[RECORD_RING_SIZE];
    int16_t standing[PORT_COUNT];
    int16_t ledger_count;
    int16_t ledger_head;
    LedgerEntry ledger[RECORD_RING_SIZE];
    PortEventType port_event[PORT_COUNT];
    int16_t port_event_hours[PORT_COUNT];
};

// The single game record of the program run.
extern GameState game_state;
