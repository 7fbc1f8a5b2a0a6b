/*
 * Writes dated lines into the two text rings of game_state and reads them back by age. The logging
 * functions compose a whole line from the record's own date, so the date must be current before
 * they are called; append then cuts the line to one slot and moves the head on. Lookups count from
 * the oldest line held.
 */
#include "logbook.h"

#include <cstdio>
#include <cstring>

#include "game_state.h"

namespace {

// These live outside game_state, so replacing the record's contents leaves them as they are; only
// the clear functions move them.
uint32_t logbook_clear_count = 0;
uint32_t ledger_clear_count = 0;

// The references point into game_state, so a Ring passed by value still changes the record.
struct Ring {
    int16_t& count;
    int16_t& head;
    LogEntry* slots;
};

Ring logbook() {
    return {game_state.log_count, game_state.log_head, game_state.log};
}
Ring ledger() {
    return {game_state.ledger_count, game_state.ledger_head, game_state.ledger};
}

// The remainder of a negative number is negative in C++, hence the added ring size: -19 gives -19
// + 24 = 5.
int wrap(int slot) {
    return ((slot % RECORD_RING_SIZE) + RECORD_RING_SIZE) % RECORD_RING_SIZE;
}

// Damaged counters (only a save file can bring them) are read as the nearest sane value, so
// no index ever leaves the ring.
int held(const Ring& ring) {
    return ring.count < 0 ? 0 : ring.count > RECORD_RING_SIZE ? RECORD_RING_SIZE : ring.count;
}

void append(Ring ring, const char* text) {
    int slot = wrap(ring.head);
    char* entry = ring.slots[slot].text;
    // Clearing the whole slot removes an older, longer text and supplies the terminator, as at
    // most 63 bytes are copied.
    std::memset(entry, 0, RECORD_TEXT_SIZE);
    std::memcpy(entry, text, strnlen(text, RECORD_TEXT_SIZE - 1));
    ring.head = static_cast<int16_t>((slot + 1) % RECORD_RING_SIZE);
    ring.count =
        static_cast<int16_t>(held(ring) < RECORD_RING_SIZE ? held(ring) + 1 : RECORD_RING_SIZE);
}

void clear(Ring ring) {
    ring.count = 0;
    ring.head = 0;
    for (int i = 0; i < RECORD_RING_SIZE; ++i) {
        // An empty first byte is enough, because a cleared ring holds no entry to look up.
        ring.slots[i].text[0] = '\0';
    }
}

const char* entry(const Ring& ring, int16_t n) {
    if (n < 0 || n >= held(ring)) {
        return "";
    }
    // The head is the next slot to write. With head 5 and 24 entries, n = 0 gives 5 - 24 = -19,
    // slot 5: the oldest text, next to be overwritten.
    return ring.slots[wrap(ring.head - held(ring) + n)].text;
}

// Amounts and dates are composed here whole and cut to the entry width by append.
constexpr int COMPOSE_SIZE = 160;

void record_money(char sign, int16_t amount, const char* text) {
    char composed[COMPOSE_SIZE];
    std::snprintf(composed, sizeof composed, "%02d.%02d.%d %c%d %s", game_state.day,
                  game_state.month, game_state.year, sign, amount, text);
    append(ledger(), composed);
}

} // namespace

void log_event(const char* text) {
    if (!text) {
        return;
    }
    char composed[COMPOSE_SIZE];
    std::snprintf(composed, sizeof composed, "%02d.%02d.%d %s", game_state.day, game_state.month,
                  game_state.year, text);
    append(logbook(), composed);
}

void record_income(int16_t amount, const char* text) {
    if (amount > 0) {
        record_money('+', amount, text ? text : "INCOME");
    }
}

void record_expense(int16_t amount, const char* text) {
    if (amount > 0) {
        record_money('-', amount, text ? text : "EXPENSE");
    }
}

void clear_logbook() {
    clear(logbook());
    ++logbook_clear_count;
}

void clear_ledger() {
    clear(ledger());
    ++ledger_clear_count;
}

uint32_t logbook_clears() {
    return logbook_clear_count;
}

uint32_t ledger_clears() {
    return ledger_clear_count;
}

const char* logbook_entry(int16_t n) {
    return entry(logbook(), n);
}

const char* ledger_entry(int16_t n) {
    return entry(ledger(), n);
}
