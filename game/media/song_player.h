// The music driver: the DMS1 song table and the player that steps through it on the BIOS tick
// count, with its module-wide error text. It has no interrupt: music_service must be called
// often.
#pragma once

#include <cstdint>

constexpr int SONG_MAX_ROWS = 32;
constexpr int SONG_CHANNELS = 3;

struct SongSlot {
    int16_t note; // -1 for a rest
    int16_t octave;
};

struct SongRow {
    SongSlot slot[SONG_CHANNELS];
    int16_t duration_ms;
};

struct SongTable {
    SongRow rows[SONG_MAX_ROWS];
    int16_t row_count;
    int16_t loaded;
    char name[80];
};

struct MusicPlayer {
    int16_t ready;
    int16_t playing;
    int16_t loop;
    int16_t in_gap;
    int16_t row;
    int32_t next_tick;
    const SongRow* rows;
    int16_t row_total;
    int16_t gap_ms;
};

// Finds and sets up the chip at the port (0 or less: the default); 1 when ready.
int16_t music_init(int16_t port);
// Stops the song and, when ready, resets the chip.
void music_shutdown();
int16_t song_load(const char* file_name);
void song_play(int16_t loop);
void song_stop();
// One step of the player when one is due; never blocks.
void music_service();
int16_t song_playing();
const char* music_error_text();
uint32_t ms_to_ticks(uint32_t ms);
const SongTable& song_table();
const MusicPlayer& music_player();
