// Draws every picture and writes its .RAW and .PAL file into the data directory given as the
// only argument.
#include "assets/pictures/catalogue.h"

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
        FILE* raw = std::fopen(raw_name.c_str(), "wb");
        FILE* palf = std::fopen(pal_name.c_str(), "wb");
        bool ok = raw && palf &&
                  std::fwrite(p.canvas.pixels().data(), 1, pictures::PICTURE_BYTES, raw) ==
                      size_t(pictures::PICTURE_BYTES) &&
                  std::fwrite(pal.data(), 1, pal.size(), palf) == pal.size();
        ok = (raw ? std::fclose(raw) == 0 : false) && ok;
        ok = (palf ? std::fclose(palf) == 0 : false) && ok;
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", raw_name.c_str());
            return 1;
        }
    }
    return 0;
}
