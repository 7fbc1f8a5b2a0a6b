#include "game/media/music.h"

#include <cstdio>
#include <initializer_list>

#include "common/at_exit.h"
#include "common/config.h"
#include "common/files.h"
#include "game/media/fatal_error.h"
#include "platform/pc.h"

int16_t music_ready = 0;
int16_t music_state = 0;

namespace {

constexpr uint8_t MODULATOR_OFFSET[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr uint8_t CARRIER_OFFSET[9] = {0x03, 0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x13, 0x14, 0x15};
constexpr uint16_t F_NUMBER[12] = {0x156, 0x16B, 0x181, 0x198, 0x1B0, 0x1CA,
                                   0x1E5, 0x202, 0x220, 0x241, 0x263, 0x287};
constexpr uint8_t PATCH[SONG_CHANNELS][11] = {
    {0x21, 0x21, 0x35, 0x08, 0x87, 0xA8, 0x56, 0x46, 0x00, 0x00, 0x04},
    {0x01, 0x01, 0x28, 0x0A, 0x85, 0x84, 0x65, 0x45, 0x00, 0x00, 0x02},
    {0x12, 0x11, 0x20, 0x10, 0xF2, 0xF3, 0x86, 0x84, 0x00, 0x00, 0x0E},
};

// The BIOS count restarts at midnight after this many ticks.
constexpr int32_t TICKS_PER_DAY = 0x1800B0;

MusicPlayer player = {OPL_DEFAULT_PORT, 0, 0, 0, 0, 0, 0, nullptr, 0, 0};
SongTable table;
char error_text[80] = "NO ERROR";

void set_error(const char* text) {
    std::snprintf(error_text, sizeof error_text, "%s", text);
}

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
    key_off_song_channels();
    const SongRow& row = player.rows[player.row];
    for (int16_t channel : {1, 2, 0}) {
        const SongSlot& slot = row.slot[channel];
        if (slot.note >= 0) {
            opl_note_on(channel, slot.note, slot.octave);
        }
    }
    player.next_tick = deadline_after(pc::bios_ticks(), row.duration_ms);
    player.in_gap = 0;
}

// A little-endian word of a song file, or -1 when the file ends inside it.
int read_word(File& file) {
    const int low = file_read_byte(file);
    const int high = file_read_byte(file);
    if (low < 0 || high < 0) {
        return -1;
    }
    return static_cast<int16_t>(low | (high << 8));
}

int16_t load_failure(File& file, const char* text) {
    file_close(file);
    set_error(text);
    return 0;
}

void start_game_song(const char* file_name, int16_t loop, int16_t state) {
    if (!sound_enabled || !music_ready) {
        music_state = 0;
        return;
    }
    if (!song_load(file_name)) {
        fatal_error("Cannot load music file", file_name);
    }
    song_play(loop);
    music_state = state;
}

// Silences the chip and shuts the driver down, on the way out of the program.
void release_music() {
    music_stop_song();
    music_end();
}

} // namespace

uint32_t ms_to_ticks(uint32_t ms) {
    const uint32_t ticks = (ms * 182u + 5000u) / 10000u;
    return ticks < 1 ? 1 : ticks;
}

void opl_write(uint8_t reg, uint8_t value) {
    pc::outb(player.port, reg);
    for (int i = 0; i < 6; ++i) {
        pc::inb(player.port);
    }
    pc::outb(static_cast<uint16_t>(player.port + 1), value);
    for (int i = 0; i < 35; ++i) {
        pc::inb(player.port);
    }
}

int16_t opl_detect(uint16_t port) {
    const uint16_t saved = player.port;
    player.port = port;
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    const uint8_t s1 = pc::inb(port);
    opl_write(2, 0xFF);
    opl_write(4, 0x21);
    pc::delay_ms(1);
    const uint8_t s2 = pc::inb(port);
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    player.port = saved;
    return (s1 & 0xE0) == 0 && (s2 & 0xE0) == 0xC0;
}

void opl_reset() {
    for (int reg = 0x01; reg <= 0xF5; ++reg) {
        opl_write(static_cast<uint8_t>(reg), 0);
    }
    opl_write(0x01, 0x20);
    opl_write(0xBD, 0);
    for (int16_t channel = 0; channel < 9; ++channel) {
        opl_note_off(channel);
    }
}

void opl_set_instrument(int16_t channel, const uint8_t patch[11]) {
    if (channel < 0 || channel > 8) {
        return;
    }
    const uint8_t mod = MODULATOR_OFFSET[channel];
    const uint8_t car = CARRIER_OFFSET[channel];
    const uint8_t regs[11] = {static_cast<uint8_t>(0x20 + mod),    static_cast<uint8_t>(0x20 + car),
                              static_cast<uint8_t>(0x40 + mod),    static_cast<uint8_t>(0x40 + car),
                              static_cast<uint8_t>(0x60 + mod),    static_cast<uint8_t>(0x60 + car),
                              static_cast<uint8_t>(0x80 + mod),    static_cast<uint8_t>(0x80 + car),
                              static_cast<uint8_t>(0xE0 + mod),    static_cast<uint8_t>(0xE0 + car),
                              static_cast<uint8_t>(0xC0 + channel)};
    for (int i = 0; i < 11; ++i) {
        opl_write(regs[i], patch[i]);
    }
}

void opl_note_on(int16_t channel, int16_t note, int16_t octave) {
    if (channel < 0 || channel > 8 || note < 0 || note > 11 || octave < 0 || octave > 7) {
        return;
    }
    const uint16_t f = F_NUMBER[note];
    opl_write(static_cast<uint8_t>(0xA0 + channel), static_cast<uint8_t>(f & 0xFF));
    opl_write(static_cast<uint8_t>(0xB0 + channel),
              static_cast<uint8_t>(0x20 + octave * 4 + ((f >> 8) & 3)));
}

void opl_note_off(int16_t channel) {
    if (channel < 0 || channel > 8) {
        return;
    }
    opl_write(static_cast<uint8_t>(0xB0 + channel), 0);
}

int16_t music_init(int16_t port) {
    const uint16_t chip_port = port <= 0 ? OPL_DEFAULT_PORT : static_cast<uint16_t>(port);
    if (!opl_detect(chip_port)) {
        player.ready = 0;
        set_error("OPL / ADLIB NOT DETECTED");
        return 0;
    }
    player.port = chip_port;
    opl_reset();
    for (int16_t channel = 0; channel < SONG_CHANNELS; ++channel) {
        opl_set_instrument(channel, PATCH[channel]);
    }
    player.ready = 1;
    player.playing = player.loop = player.in_gap = player.row = 0;
    player.rows = nullptr;
    player.row_total = 0;
    clear_song_table();
    set_error("NO ERROR");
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
        set_error("BAD DMS FILENAME");
        return 0;
    }
    if (player.playing) {
        song_stop();
    }
    File in;
    if (!file_open(in, file_name, FileMode::READ)) {
        set_error("DMS FILE NOT FOUND");
        return 0;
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
    clear_song_table();
    player.gap_ms = static_cast<int16_t>(gap_ms);
    for (int r = 0; r < row_count; ++r) {
        table.rows[r].duration_ms = static_cast<int16_t>(row_ms);
        for (SongSlot& slot : table.rows[r].slot) {
            const int note = file_read_byte(in);
            const int octave = file_read_byte(in);
            if (note < 0 || octave < 0) {
                clear_song_table();
                return load_failure(in, "DMS READ ERROR");
            }
            slot.note = static_cast<int16_t>(note <= 11 ? note : -1);
            slot.octave = static_cast<int16_t>(octave <= 7 ? octave : 4);
        }
    }
    file_close(in);
    table.row_count = static_cast<int16_t>(row_count);
    table.loaded = 1;
    std::snprintf(table.name, sizeof table.name, "%s", file_name);
    set_error("NO ERROR");
    return 1;
}

void song_play(int16_t loop) {
    if (!player.ready) {
        set_error("MUSIC SYSTEM NOT READY");
        return;
    }
    if (!table.loaded) {
        set_error("NO DMS SONG LOADED");
        return;
    }
    player.rows = table.rows;
    player.row_total = table.row_count;
    player.row = 0;
    player.loop = loop;
    player.in_gap = 0;
    player.playing = 1;
    key_off_song_channels();
    start_row();
    set_error("NO ERROR");
}

void song_stop() {
    key_off_song_channels();
    player.playing = 0;
    player.row = 0;
    player.in_gap = 0;
    player.rows = nullptr;
    player.row_total = 0;
}

void music_service() {
    if (!player.ready || !player.playing || player.rows == nullptr) {
        return;
    }
    const uint32_t now = pc::bios_ticks();
    if (ticks_past(now, player.next_tick) < 0) {
        return;
    }
    if (player.in_gap) {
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
    return error_text;
}

const SongTable& song_table() {
    return table;
}

const MusicPlayer& music_player() {
    return player;
}

void music_start() {
    music_ready = 0;
    music_state = 0;
    if (!sound_enabled) {
        return;
    }
    if (!music_init(OPL_DEFAULT_PORT)) {
        fatal_error("Cannot initialize music system", music_error_text());
    }
    music_ready = 1;
    at_exit(release_music, RELEASE_MUSIC, true);
}

void play_intro_song() {
    start_game_song("INTRO.DMS", 0, 1);
}

void play_main_song() {
    start_game_song("MAIN.DMS", 1, 2);
}

void music_pump() {
    if (!sound_enabled || !music_ready) {
        return;
    }
    music_service();
    if ((music_state == 1 || music_state == 2) && !song_playing()) {
        play_main_song();
    }
}

void music_stop_song() {
    if (music_ready) {
        song_stop();
    }
    music_state = 0;
}

void music_end() {
    if (music_ready) {
        music_shutdown();
        music_ready = 0;
    }
    music_state = 0;
}
