// Draws every picture and writes its .RAW and .PAL file into the data directory given as the
// only argument.
#include "catalogue.h"
#include "sheet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    for (const pictures::PictureEntry& entry : pictures::picture_catalogue()) {
        pictures::Picture p = pictures::render(entry);
        const auto pal = p.palette.bytes();
        const std::string raw_name = dir + "/" + entry.name + ".RAW";
        const std::string pal_name = dir + "/" + entry.name + ".PAL";
        if (!asset_io::write_file(raw_name, p.canvas.pixels().data(), pictures::PICTURE_BYTES) ||
            !asset_io::write_file(pal_name, pal.data(), pal.size())) {
            std::fprintf(stderr, "cannot write %s\n", raw_name.c_str());
            return 1;
        }
    }
    return 0;
}
