// Saving the game record to one file per captain in the current directory, and loading it
// back from the current or any older format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game_state.h"

// Up to 8 characters, ".SAV" and the terminator.
constexpr size_t SAVE_FILE_NAME_SIZE = 13;

// The file name for a captain: the first 8 letters and digits in upper case, or CAPTAIN when
// there are none, with ".SAV". It never has a directory part.
void save_file_name(const char* captain_name, char (&file_name)[SAVE_FILE_NAME_SIZE]);

// The file name game_state saves under: save_file_name of its captain.
void game_save_file_name(char (&file_name)[SAVE_FILE_NAME_SIZE]);

// Saves game_state under its captain's file name; 1 on success, 0 on failure, which a line on
// standard error explains. The previous save stays whole until the new one is on the disk.
int16_t save_game(char (&file_name)[SAVE_FILE_NAME_SIZE]);
// The same under another file name, leaving what counts as unsaved as it was.
int16_t write_save_file(const char (&file_name)[SAVE_FILE_NAME_SIZE]);

// Loads the file chosen by the typed name into game_state; 1 on success, 0 on failure, when
// game_state is left as it was.
int16_t load_game(const char* typed_name, char (&file_name)[SAVE_FILE_NAME_SIZE]);
// The same for a file chosen by its name, as the load screen's list of captains does.
int16_t load_game_file(const char* file_name);

// What a save file holds, read without loading it.
enum class SaveFileState : uint8_t {
    MISSING,  // no file of that name
    DAMAGED,  // there, but it cannot be read or would not load
    READABLE, // a save that loads; what it holds is given
};
// What tells one voyage from another: the captain (cut to 16 characters), where and when the
// voyage stands, and the purse, as the game would load them.
struct SaveSummary {
    char captain_name[CAPTAIN_NAME_SIZE];
    PortId port;
    int16_t day, month, year;
    int16_t ducats;
};
// The state of the file and, when READABLE, its summary (otherwise all zero).
SaveFileState read_save_summary(const char* file_name, SaveSummary& summary);

// What a file's bytes would be to the load, for a file that comes from elsewhere.
enum class SaveImageVerdict : uint8_t {
    NOT_A_SAVE,    // no save header at all
    NEWER_VERSION, // a save header of a later version than this game reads
    DAMAGED,       // a save header, but cut short or of no version this game wrote
    READABLE,      // it loads
};
// Reads the bytes as the load does, without touching game_state: what they are to the load and,
// when READABLE, their summary (otherwise all zero).
SaveImageVerdict summarize_save_image(const uint8_t* bytes, size_t size, SaveSummary& summary);

// Whether game_state changed since the last save, load or new voyage. Saving and loading mark
// the state they leave as unchanged; a new voyage calls forget_unsaved_changes itself.
bool has_unsaved_changes();
void forget_unsaved_changes();
// Counts the whole of game_state as unsaved, as for a voyage loaded from elsewhere than its
// save.
void mark_unsaved_changes();

// The loading steps after the file has been read: checks the header and size, migrates older
// versions and repairs what a damaged file can hold.
int16_t load_save_image(const uint8_t* bytes, size_t size);
// How many games were loaded this program run: the screens that keep a place in the game's
// lists (the contract board, the logbook and ledger) start again from the first when this moves
// on.
uint32_t games_loaded();
