// Arbitrary bytes as a song file: the loader answers one of its error texts or a song whose
// every slot is a rest or a playable note, and that song plays a few steps on the chip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/media/fuzz_scratch.h"
#include "game/media/music.h"
#include "platform/headless.h"

namespace {

const char* const LOAD_ERRORS[] = {"BAD DMS FILE",          "BAD DMS VERSION", "BAD DMS ROW COUNT",
                                   "BAD DMS CHANNEL COUNT", "BAD DMS TIMING",  "DMS READ ERROR"};

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void check_song() {
    const SongTable& table = song_table();
    require(table.loaded == 1 && table.row_count >= 1 && table.row_count <= SONG_MAX_ROWS);
    require(std::strcmp(table.name, "FUZZ.DMS") == 0);
    require(music_player().gap_ms >= 0);
    for (int r = 0; r < table.row_count; ++r) {
        require(table.rows[r].duration_ms >= 1);
        for (const SongSlot& slot : table.rows[r].slot) {
            require(slot.note >= -1 && slot.note <= 11);
            require(slot.octave >= 0 && slot.octave <= 7);
        }
    }
}

int load_and_play() {
    // The driver set up on this input's own chip, so an input plays the same alone.
    require(music_init(0) == 1);
    if (song_load("FUZZ.DMS")) {
        check_song();
        song_play(1);
        require(song_playing() == 1);
        for (int step = 0; step < 4; ++step) {
            music_service();
        }
        song_stop();
        return 0;
    }
    bool known = false;
    for (const char* text : LOAD_ERRORS) {
        known = known || std::strcmp(music_error_text(), text) == 0;
    }
    require(known);
    require(song_table().loaded == 0 || std::strcmp(music_error_text(), "DMS READ ERROR") != 0);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_arguments(argc, argv, {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratchDirectory scratch;
    write_fuzz_input("FUZZ.DMS", data, size);
    // A fresh machine and clock for every input, run on this thread: the player reads only
    // the clock, and no input can wait for a test that is not there.
    pc::Headless harness;
    harness.machine().run(load_and_play);
    return 0;
}
