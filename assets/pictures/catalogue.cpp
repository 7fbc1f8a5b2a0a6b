/*
 * Ties the file names to their presets and drawing functions, and draws an entry on request.
 * render() starts from a new Picture and hands it to the entry's function, so canvas and palette
 * are not shared between pictures.
 */
#include "catalogue.h"

namespace pictures {

const std::vector<PictureEntry>& picture_catalogue() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const std::vector<PictureEntry> catalogue = {
        {"INTRO_SC", Preset::None, false, draw_intro},
        {"SPLASH", Preset::None, false, draw_splash},
        {"MENU", Preset::Menu, false, draw_menu},
        {"BOOK", Preset::Book, false, draw_book},
        {"CABIN", Preset::Scene, false, draw_cabin},
        {"MAP", Preset::Scene, false, draw_sea_map},
        {"RAGUSA", Preset::Scene, true, draw_ragusa},
        {"VENICE", Preset::Scene, true, draw_venice},
        {"SPLIT", Preset::Scene, true, draw_split},
        {"ZADAR", Preset::Scene, true, draw_zadar},
        {"GENOA", Preset::Scene, true, draw_genoa},
        {"NAPLES", Preset::Scene, true, draw_naples},
        {"ATHENS", Preset::Scene, true, draw_athens},
        {"ALEXANDR", Preset::Scene, true, draw_alexandria},
    };
    return catalogue;
}

Picture render(const PictureEntry& entry) {
    Picture p;
    entry.draw(p);
    return p;
}

} // namespace pictures
