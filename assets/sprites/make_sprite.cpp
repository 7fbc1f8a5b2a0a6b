// Builds a sprite file from its pixel sheet.
//   make_sprite <sheet.txt> <NAME.SPR>
// Sheet lines: "include <file>" (shared colour lines), "size 16|32", "transparent <index>", "colour
// <char> <index> [<r> <g> <b>]" and "frame" followed by one row of characters per pixel row. A
// colour without components must lie in the shared band that every picture palette holds, and takes
// its components from there.

#include "dspr_file.h"
#include "shared_band.h"
#include "sheet.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace {

using asset_io::fail;

using Colours = std::map<char, uint8_t>;

// Calls itself for included files with the same sprite and colours, so everything a nested sheet
// sets or adds carries on in the sheet that names it. On false both may be partly filled, and main
// then writes nothing.
bool read_sheet(const std::string& path, sprites::SpriteFile& sprite, Colours& colours) {
    asset_io::Sheet sheet(path);
    if (!sheet.is_open())
        return fail(path, "cannot open");
    std::string line;
    while (sheet.next(line)) {
        // Taken before any frame rows are read, so "frame ends early" points at the frame line,
        // while errors in a row ask the sheet again.
        const std::string where = sheet.where();
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "size") {
            words >> sprite.size;
            if (sprite.size != 16 && sprite.size != 32)
                return fail(where, "size must be 16 or 32");
        } else if (keyword == "include") {
            std::string name;
            words >> name;
            // An included name is relative to the including sheet's directory: "art/ship.txt"
            // gives "art/", and a path without a slash gives an empty prefix.
            const auto slash = path.find_last_of('/');
            const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
            if (!read_sheet(dir + name, sprite, colours))
                return fail(where, "in the included file");
        } else if (keyword == "transparent") {
            words >> sprite.transparent;
        } else if (keyword == "colour") {
            std::string symbol;
            int index = -1, r = -1, g = -1, b = -1;
            words >> symbol >> index;
            if (symbol.size() != 1 || index < 0 || index > 255)
                return fail(where, "bad colour line");
            if (words >> r >> g >> b) {
                if (r > 63 || g > 63 || b > 63 || r < 0 || g < 0 || b < 0)
                    return fail(where, "components must be 0..63");
            } else if (index != sprite.transparent) {
                // Signed, so that an index below the band turns negative and is refused;
                // SHARED_BAND_FIRST itself gives entry 0.
                const int band = index - pictures::SHARED_BAND_FIRST;
                if (band < 0 || band >= pictures::SHARED_BAND_COUNT)
                    return fail(where, "colour outside the shared band needs components");
                const auto& c = pictures::SHARED_BAND[size_t(band)];
                r = c.r, g = c.g, b = c.b;
            }
            // With nothing after the index, r is still -1 for the transparent colour: its symbol
            // is mapped but its palette entry stays as it was.
            if (r >= 0) {
                // Three bytes per entry: index 255 fills bytes 765 to 767, the last of the
                // palette.
                sprite.palette[size_t(index) * 3] = uint8_t(r);
                sprite.palette[size_t(index) * 3 + 1] = uint8_t(g);
                sprite.palette[size_t(index) * 3 + 2] = uint8_t(b);
            }
            // A repeated symbol takes the newer index for later frames; pixels already stored keep
            // the old one.
            colours[symbol[0]] = uint8_t(index);
        } else if (keyword == "frame") {
            if (sprite.size == 0)
                return fail(where, "size comes before the frames");
            for (int y = 0; y < sprite.size; ++y) {
                if (!sheet.next_row(line))
                    return fail(where, "frame ends early");
                if (int(line.size()) != sprite.size)
                    return fail(sheet.where(), "row has the wrong width");
                for (char ch : line) {
                    const auto found = colours.find(ch);
                    if (found == colours.end())
                        return fail(sheet.where(), std::string("unknown colour '") + ch + "'");
                    sprite.pixels.push_back(found->second);
                }
            }
            // Counted only once all rows are in; at size 16 each frame has added 256 pixels.
            ++sprite.frame_count;
        } else {
            return fail(where, "unknown line");
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sprite <sheet.txt> <NAME.SPR>\n");
        return 2;
    }
    sprites::SpriteFile sprite;
    Colours colours;
    if (!read_sheet(argv[1], sprite, colours))
        return 1;
    // Checked after the whole sheet, so frames from included files count too.
    if (sprite.frame_count < 1 || sprite.frame_count > 8)
        return fail(argv[1], "needs 1..8 frames"), 1;
    // The comma drops the result of fail and makes the exit status 1; wrong usage gives 2.
    if (!asset_io::write_file(argv[2], sprites::encode_sprite(sprite)))
        return fail(argv[2], "cannot write"), 1;
    return 0;
}
