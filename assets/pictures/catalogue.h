// The game's full-screen pictures: each one's file name, the colour preset the game applies
// over it, and the code that draws it.
#pragma once

#include "raster.h"

#include <string>
#include <vector>

namespace pictures {

enum class Preset { None, Menu, Book, Scene };

struct Picture {
    Canvas canvas;
    Palette palette;
};

struct PictureEntry {
    std::string name; // base name of the .RAW and .PAL files
    Preset preset;
    bool port; // a port picture, covered by the port screen's panel and buttons
    void (*draw)(Picture&);
};

const std::vector<PictureEntry>& picture_catalogue();

// Draws one picture from scratch.
Picture render(const PictureEntry& entry);

// The pictures' drawing code, one function per picture.
void draw_intro(Picture& p);
void draw_splash(Picture& p);
void draw_menu(Picture& p);
void draw_book(Picture& p);
void draw_cabin(Picture& p);
void draw_sea_map(Picture& p);
void draw_ragusa(Picture& p);
void draw_venice(Picture& p);
void draw_split(Picture& p);
void draw_zadar(Picture& p);
void draw_genoa(Picture& p);
void draw_naples(Picture& p);
void draw_athens(Picture& p);
void draw_alexandria(Picture& p);

} // namespace pictures
