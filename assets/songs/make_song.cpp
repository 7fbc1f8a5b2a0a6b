// Compiles a song from its note notation into the game's song file.
//   make_song <song.song> <NAME.DMS>
// Notation: "row_ms <n>", "gap_ms <n>", then one line per row with three notes (melody,
// counter-line, bass). A note is a letter A..G, an optional '#' or 'b' and the octave block 0..7
// (C4 is middle C); "-" is a rest. ';' starts a comment line.

#include "sheet.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int MAX_ROWS = 32;
constexpr int CHANNELS = 3;
// A rest is marked by a semitone outside 0..11, which the preview's note_on skips; the octave
// still holds a valid value.
constexpr uint8_t REST = 255;
constexpr uint8_t REST_OCTAVE = 4;

struct Note {
    uint8_t semitone = REST;
    uint8_t octave = REST_OCTAVE;
};

using asset_io::fail;

// "C#4", "Bb2", "-". Sharps and flats that cross a C move to the neighbouring octave.
bool parse_note(const std::string& text, Note& note) {
    if (text == "-") {
        note = Note{};
        return true;
    }
    // Semitones count from C, where an octave block begins, so A and B are the highest letters of
    // their block.
    static const int letter_semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return false;
    int semitone = letter_semitones[text[0] - 'A'];
    size_t pos = 1;
    if (text[pos] == '#' || text[pos] == 'b')
        semitone += text[pos++] == '#' ? 1 : -1;
    // Exactly one character, the octave digit, must remain. "C#" stops here with pos = 2 and size
    // 2, before text[2] is looked at as a digit.
    if (pos + 1 != text.size() || text[pos] < '0' || text[pos] > '7')
        return false;
    int octave = text[pos] - '0';
    // Wraps into the next block: "Cb4" gives -1 and becomes semitone 11 of octave 3, "B#4" gives
    // 12 and becomes semitone 0 of octave 5. The octave is checked again afterwards because "Cb0"
    // and "B#7" leave the range.
    if (semitone < 0)
        semitone += 12, --octave;
    if (semitone > 11)
        semitone -= 12, ++octave;
    if (octave < 0 || octave > 7)
        return false;
    note.semitone = uint8_t(semitone);
    note.octave = uint8_t(octave);
    return true;
}

struct Song {
    // Both defaults are invalid values that mean "not given yet"; the gap needs -1 because 0 is a
    // legal gap.
    int row_ms = 0;
    int gap_ms = -1;
    std::vector<std::array<Note, CHANNELS>> rows;
};

bool read_song(const std::string& path, Song& song) {
    asset_io::Sheet sheet(path);
    if (!sheet.is_open())
        return fail(path, "cannot open");
    std::string line;
    while (sheet.next(line)) {
        const std::string where = sheet.where();
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == ';')
            continue;
        if (first == "row_ms" || first == "gap_ms") {
            int value = -1;
            words >> value;
            // A missing number leaves value at -1 and is refused. The upper limit fits the file's
            // two-byte fields, which the preview reads back as signed 16-bit values.
            if (value < (first == "row_ms" ? 1 : 0) || value > 32767)
                return fail(where, first + " must be 1..32767 (gap 0..32767)");
            (first == "row_ms" ? song.row_ms : song.gap_ms) = value;
            continue;
        }
        std::array<Note, CHANNELS> row;
        std::string text = first;
        for (int c = 0; c < CHANNELS; ++c) {
            // The first note is already in text, read as the line's first word, so only the second
            // and third are fetched here.
            if (c > 0 && !(words >> text))
                return fail(where, "a row needs three notes");
            if (!parse_note(text, row[size_t(c)]))
                return fail(where, "bad note '" + text + "'");
        }
        if (words >> text)
            return fail(where, "more than three notes");
        song.rows.push_back(row);
    }
    // Checked after the whole sheet is read, so the two settings may stand anywhere among the
    // rows.
    if (song.row_ms < 1 || song.gap_ms < 0)
        return fail(path, "row_ms and gap_ms are required");
    if (song.rows.empty() || song.rows.size() > MAX_ROWS)
        return fail(path, "a song has 1..32 rows");
    return true;
}

// Writes an 11-byte header, with both times low byte first, then six bytes per row: semitone and
// octave for each channel. A full song of 32 rows takes 11 + 192 = 203 bytes. The preview reads
// these same offsets, so the layout must change in both places.
std::vector<uint8_t> encode_song(const Song& song) {
    std::vector<uint8_t> out = {'D',
                                'M',
                                'S',
                                '1',
                                1,
                                uint8_t(song.rows.size()),
                                CHANNELS,
                                uint8_t(song.row_ms),
                                uint8_t(song.row_ms >> 8),
                                uint8_t(song.gap_ms),
                                uint8_t(song.gap_ms >> 8)};
    for (const auto& row : song.rows)
        for (const Note& note : row) {
            out.push_back(note.semitone);
            out.push_back(note.octave);
        }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_song <song.song> <NAME.DMS>\n");
        return 2;
    }
    Song song;
    if (!read_song(argv[1], song))
        return 1;
    // The comma discards the result of fail and makes the exit status 1.
    if (!asset_io::write_file(argv[2], encode_song(song)))
        return fail(argv[2], "cannot write"), 1;
    return 0;
}
