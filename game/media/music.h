// FM music: the OPL2 chip driver, the DMS1 song player, and the game's music glue.
#pragma once

#include <cstdint>

constexpr uint16_t OPL_DEFAULT_PORT = 0x388;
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
    uint16_t port;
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

// Chip access.
void opl_write(uint8_t reg, uint8_t value);
int16_t opl_detect(uint16_t port);
void opl_reset();
void opl_set_instrument(int16_t channel, const uint8_t patch[11]);
void opl_note_on(int16_t channel, int16_t note, int16_t octave);
void opl_note_off(int16_t channel);

// Driver.
int16_t music_init(int16_t port);
void music_shutdown();
int16_t song_load(const char* file_name);
void song_play(int16_t loop);
void song_stop();
void music_service();
int16_t song_playing();
const char* music_error_text();
uint32_t ms_to_ticks(uint32_t ms);
const SongTable& song_table();
const MusicPlayer& music_player();

// Game glue.
extern int16_t music_ready;
extern int16_t music_state; // 0 no song, 1 intro song, 2 main song

void music_start();
void play_intro_song();
void play_main_song();
void music_pump();
void music_stop_song();
void music_end();
