/*
 * Reads a DMS1 song into a single table and plays it on the FM chip row by row, against deadlines
 * in BIOS ticks. The order is music_init, which also empties the table, then song_load, song_play
 * and repeated calls of music_service. A row sounds until its deadline, a silent gap follows, and
 * then the next row starts. The player points straight into the table, so song_load stops a
 * playing song before it touches the rows.
 */
#include "song_player.h"

#include <cstdio>
#include <initializer_list>

#include "error_text.h"
#include "files.h"
#include "opl.h"
#include "services.h"

namespace {

// Each row is in the byte order opl_set_instrument expects.
constexpr uint8_t PATCH[SONG_CHANNELS][11] = {
    {0x21, 0x21, 0x35, 0x08, 0x87, 0xA8, 0x56, 0x46, 0x00, 0x00, 0x04},
    {0x01, 0x01, 0x28, 0x0A, 0x85, 0x84, 0x65, 0x45, 0x00, 0x00, 0x02},
    {0x12, 0x11, 0x20, 0x10, 0xF2, 0xF3, 0x86, 0x84, 0x00, 0x00, 0x0E},
};

// The BIOS count restarts at midnight after this many ticks.
constexpr int32_t TICKS_PER_DAY = 0x1800B0;

MusicPlayer player = {0, 0, 0, 0, 0, 0, nullptr, 0, 0};
SongTable table;
ErrorText music_error;

void clear_song_table() {
    for (SongRow& row : table.rows) {
        for (SongSlot& slot : row.slot) {
            slot = SongSlot{-1, 4};
        }
        row.duration_ms = 260;
    }
    table.row_count = 0;
    table.loaded = 0;
    table.name[0] = '\0';
}

void key_off_song_channels() {
    for (int16_t channel = 0; channel < SONG_CHANNELS; ++channel) {
        opl_note_off(channel);
    }
}

// Signed distance from the deadline, folded across the midnight restart of the count so that
// a deadline set just before midnight is not taken to lie a day ahead.
int32_t ticks_past(uint32_t now, int32_t deadline) {
    // A deadline of 1573050 set just before midnight, seen at count 10 afterwards, gives -1573040;
    // adding the day's 1573040 ticks makes it 0, which is due.
    int32_t late = static_cast<int32_t>(now) - deadline;
    if (late < -(TICKS_PER_DAY / 2)) {
        late += TICKS_PER_DAY;
    }
    return late;
}

int32_t deadline_after(uint32_t now, int16_t ms) {
    return static_cast<int32_t>(now + ms_to_ticks(static_cast<uint32_t>(ms)));
}

void start_row() {
    if (!player.playing || player.rows == nullptr || player.row < 0 ||
        player.row >= player.row_total) {
        return;
    }
    // Silencing all channels first makes a rest silent and lets a repeated note strike again.
    key_off_song_channels();
    const SongRow& row = player.rows[player.row];
    for (int16_t channel : {1, 2, 0}) {
        const SongSlot& slot = row.slot[channel];
        if (slot.note >= 0) {
            opl_note_on(channel, slot.note, slot.octave);
        }
    }
    // Counted from the present, not from the previous deadline: a late call delays the song
    // instead of making it hurry through rows to catch up.
    player.next_tick = deadline_after(bios_ticks(), row.duration_ms);
    player.in_gap = 0;
}

// A little-endian word of a song file, or -1 when the file ends inside it.
int read_word(File& file) {
    const int low = file_read_byte(file);
    const int high = file_read_byte(file);
    if (low < 0 || high < 0) {
        return -1;
    }
    // Words above 32767 come out negative, so the timing check in song_load refuses them along
    // with a truncated file.
    return static_cast<int16_t>(low | (high << 8));
}

int16_t load_failure(File& file, const char* text) {
    file_close(file);
    return music_error.fail(text);
}

} // namespace

uint32_t ms_to_ticks(uint32_t ms) {
    // The BIOS counts about 18.2 ticks a second, and adding 5000 rounds to the nearest tick. 260
    // ms gives 52320 / 10000 = 5 ticks; 20 ms would round to 0 and is raised to 1, so even a gap
    // of 0 ms lasts a tick.
    const uint32_t ticks = (ms * 182u + 5000u) / 10000u;
    return ticks < 1 ? 1 : ticks;
}

int16_t music_init(int16_t port) {
    const uint16_t chip_port = port <= 0 ? OPL_DEFAULT_PORT : static_cast<uint16_t>(port);
    // Tested before the port is set, so a failed search leaves the current port as it was.
    if (!opl_detect(chip_port)) {
        player.ready = 0;
        return music_error.fail("OPL / ADLIB NOT DETECTED");
    }
    opl_set_port(chip_port);
    opl_reset();
    for (int16_t channel = 0; channel < SONG_CHANNELS; ++channel) {
        opl_set_instrument(channel, PATCH[channel]);
    }
    player.ready = 1;
    player.playing = player.loop = player.in_gap = player.row = 0;
    player.rows = nullptr;
    player.row_total = 0;
    clear_song_table();
    music_error.set("NO ERROR");
    return 1;
}

void music_shutdown() {
    song_stop();
    if (player.ready) {
        opl_reset();
        player.ready = 0;
    }
}

int16_t song_load(const char* file_name) {
    if (file_name == nullptr || file_name[0] == '\0') {
        return music_error.fail("BAD DMS FILENAME");
    }
    // Happens before the file is even opened: a failed load also ends the song that was playing.
    if (player.playing) {
        song_stop();
    }
    File in;
    if (!file_open(in, file_name, FileMode::READ)) {
        return music_error.fail("DMS FILE NOT FOUND");
    }
    for (const char magic : {'D', 'M', 'S', '1'}) {
        if (file_read_byte(in) != magic) {
            return load_failure(in, "BAD DMS FILE");
        }
    }
    const int version = file_read_byte(in);
    const int row_count = file_read_byte(in);
    const int channel_count = file_read_byte(in);
    if (version != 1) {
        return load_failure(in, "BAD DMS VERSION");
    }
    if (row_count < 1 || row_count > SONG_MAX_ROWS) {
        return load_failure(in, "BAD DMS ROW COUNT");
    }
    if (channel_count != SONG_CHANNELS) {
        return load_failure(in, "BAD DMS CHANNEL COUNT");
    }
    const int row_ms = read_word(in);
    const int gap_ms = read_word(in);
    if (row_ms < 1 || gap_ms < 0) {
        return load_failure(in, "BAD DMS TIMING");
    }
    // Up to here a refused file leaves the previous song in the table, ready to play again. From
    // here on the old song is gone, and a read error leaves the table empty.
    clear_song_table();
    player.gap_ms = static_cast<int16_t>(gap_ms);
    for (int r = 0; r < row_count; ++r) {
        // The file holds a single duration, which is copied to every row.
        table.rows[r].duration_ms = static_cast<int16_t>(row_ms);
        for (SongSlot& slot : table.rows[r].slot) {
            const int note = file_read_byte(in);
            const int octave = file_read_byte(in);
            if (note < 0 || octave < 0) {
                clear_song_table();
                return load_failure(in, "DMS READ ERROR");
            }
            // A note above 11 becomes a rest and an octave above 7 becomes 4, so opl_note_on gets
            // values it accepts.
            slot.note = static_cast<int16_t>(note <= 11 ? note : -1);
            slot.octave = static_cast<int16_t>(octave <= 7 ? octave : 4);
        }
    }
    file_close(in);
    table.row_count = static_cast<int16_t>(row_count);
    // Set once all rows are in, since song_play takes this flag as proof of a complete table.
    table.loaded = 1;
    std::snprintf(table.name, sizeof table.name, "%s", file_name);
    music_error.set("NO ERROR");
    return 1;
}

// Answers nothing: a refusal shows in music_error_text, and whatever was playing before is left
// alone.
void song_play(int16_t loop) {
    if (!player.ready) {
        music_error.set("MUSIC SYSTEM NOT READY");
        return;
    }
    if (!table.loaded) {
        music_error.set("NO DMS SONG LOADED");
        return;
    }
    player.rows = table.rows;
    player.row_total = table.row_count;
    player.row = 0;
    player.loop = loop;
    player.in_gap = 0;
    // Must be set before start_row, which does nothing while the player is stopped.
    player.playing = 1;
    key_off_song_channels();
    start_row();
    music_error.set("NO ERROR");
}

// The table stays loaded, so song_play can start the same song again without reading the file.
void song_stop() {
    key_off_song_channels();
    player.playing = 0;
    player.row = 0;
    player.in_gap = 0;
    player.rows = nullptr;
    player.row_total = 0;
}

// Takes at most one step per call, from row to gap or from gap to row, however late the call
// comes.
void music_service() {
    if (!player.ready || !player.playing || player.rows == nullptr) {
        return;
    }
    const uint32_t now = bios_ticks();
    if (ticks_past(now, player.next_tick) < 0) {
        return;
    }
    if (player.in_gap) {
        // The row number moves on when the gap ends, so the last row gets its gap too before the
        // song loops or stops.
        ++player.row;
        if (player.row >= player.row_total) {
            if (!player.loop) {
                song_stop();
                return;
            }
            player.row = 0;
        }
        start_row();
    } else {
        key_off_song_channels();
        player.next_tick = deadline_after(now, player.gap_ms);
        player.in_gap = 1;
    }
}

int16_t song_playing() {
    return player.playing;
}

const char* music_error_text() {
    return music_error.text;
}

const SongTable& song_table() {
    return table;
}

const MusicPlayer& music_player() {
    return player;
}
