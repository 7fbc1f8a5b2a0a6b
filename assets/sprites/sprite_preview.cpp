// Renders the cursor and the ship sprites for review, as the game shows them:
//   sprite_preview <data dir> <preview dir>
// sprites.png: every sprite enlarged on black (the shipyard's sprite box) and on grey.
// ships_<PORT>.png: for each port picture in the data directory, with the scene colours set as
// the game sets them, the shipyard's sprite box with one ship at scale 2 (each port shows the
// next ship type), every ship at scale 1 on the water and the cursor over the darkest and the
// brightest place outside the box; doubled in size.

#include "canvas.h"
#include "dspr_file.h"
#include "interface_colours.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using asset_io::Canvas;
using asset_io::Rgb;

const char* const SHIP_FILES[] = {"SBOAT.SPR", "COG.SPR", "CARAVEL.SPR", "FELUCCA.SPR",
                                  "CARRACK.SPR"};
const char* const PORTS[] = {"RAGUSA", "VENICE", "SPLIT",  "ZADAR",
                             "GENOA",  "NAPLES", "ATHENS", "ALEXANDR"};

using Palette = std::array<Rgb, 256>;

// Any component above 63 marks a palette of 8-bit components, as the game decides it.
Palette palette_from(const uint8_t* bytes) {
    bool eight_bit = false;
    for (int i = 0; i < 768; ++i)
        eight_bit = eight_bit || bytes[i] > 63;
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = eight_bit ? bytes[i * 3 + k] / 4 : bytes[i * 3 + k];
        palette[size_t(i)] = asset_io::rgb_from6(c[0], c[1], c[2]);
    }
    return palette;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Cursor colours go to 240.. in order of first appearance in frame 0.
std::vector<int> cursor_colour_list(const sprites::SpriteFile& cursor) {
    std::vector<int> list;
    for (int i = 0; i < cursor.size * cursor.size; ++i) {
        const int p = cursor.pixels[size_t(i)];
        if (p != cursor.transparent && std::find(list.begin(), list.end(), p) == list.end())
            list.push_back(p);
    }
    return list;
}

void apply_scene_colours(Palette& palette, const sprites::SpriteFile& cursor) {
    const Palette own = palette_from(cursor.palette.data());
    const auto list = cursor_colour_list(cursor);
    for (size_t k = 0; k < list.size() && k < 8; ++k)
        palette[240 + k] = own[size_t(list[k])];
    for (const auto& c : SCENE_COLOURS)
        palette[size_t(c.index)] = asset_io::rgb_from6(c.red, c.green, c.blue);
}

// Draws frame 0 at scale with the screen palette; the cursor maps its colours to 240 + k.
void draw_sprite(Canvas& canvas, const sprites::SpriteFile& sprite, const Palette& palette, int x,
                 int y, int scale, bool is_cursor) {
    const auto list = cursor_colour_list(sprite);
    for (int r = 0; r < sprite.size; ++r)
        for (int c = 0; c < sprite.size; ++c) {
            int p = sprite.pixels[size_t(r * sprite.size + c)];
            if (p == sprite.transparent)
                continue;
            if (is_cursor)
                p = 240 + int(std::find(list.begin(), list.end(), p) - list.begin());
            canvas.fill_rect(x + c * scale, y + r * scale, scale, scale, palette[size_t(p)]);
        }
}

void frame_rect(Canvas& canvas, int x, int y, int w, int h, Rgb colour) {
    canvas.fill_rect(x, y, w, 1, colour);
    canvas.fill_rect(x, y + h - 1, w, 1, colour);
    canvas.fill_rect(x, y, 1, h, colour);
    canvas.fill_rect(x + w - 1, y, 1, h, colour);
}

// The darkest and the brightest 16 x 16 cell of the picture right of the shipyard's sprite box,
// to try the cursor on both.
std::pair<std::pair<int, int>, std::pair<int, int>> dark_and_light(const Canvas& picture) {
    int best_dark = 1 << 30, best_light = -1;
    std::pair<int, int> dark{0, 0}, light{0, 0};
    for (int y = 0; y + 16 <= 200; y += 8)
        for (int x = 128; x + 16 <= 320; x += 8) {
            int sum = 0;
            for (int j = 0; j < 16; ++j)
                for (int i = 0; i < 16; ++i) {
                    const Rgb c = picture.get(x + i, y + j);
                    sum += c.r + c.g + c.b;
                }
            if (sum < best_dark)
                best_dark = sum, dark = {x, y};
            if (sum > best_light)
                best_light = sum, light = {x, y};
        }
    return {dark, light};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sprite_preview <data dir> <preview dir>\n");
        return 2;
    }
    const std::string data = std::string(argv[1]) + "/", out = std::string(argv[2]) + "/";
    std::string error;
    sprites::SpriteFile cursor;
    if (!sprites::read_sprite(data + "CURSOR.SPR", cursor, error)) {
        std::fprintf(stderr, "CURSOR.SPR: %s\n", error.c_str());
        return 1;
    }
    std::vector<sprites::SpriteFile> ships(std::size(SHIP_FILES));
    for (size_t i = 0; i < ships.size(); ++i)
        if (!sprites::read_sprite(data + SHIP_FILES[i], ships[i], error)) {
            std::fprintf(stderr, "%s: %s\n", SHIP_FILES[i], error.c_str());
            return 1;
        }

    // Without a picture, a grey ramp palette stands in for the port palettes.
    Palette stand_in{};
    for (int i = 0; i < 256; ++i)
        stand_in[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    const Palette own = palette_from(ships[0].palette.data());
    for (int i = 224; i < 240; ++i)
        stand_in[size_t(i)] = own[size_t(i)];
    apply_scene_colours(stand_in, cursor);

    constexpr int scale = 6, cell = 32 * scale + 16;
    Canvas sheet(int(ships.size() + 1) * cell + 8, 2 * cell + 8, {96, 96, 96});
    for (size_t i = 0; i <= ships.size(); ++i) {
        const bool is_cursor = i == ships.size();
        const auto& sprite = is_cursor ? cursor : ships[i];
        const int x = 8 + int(i) * cell;
        sheet.fill_rect(x, 8, cell - 8, cell - 8, {0, 0, 0});
        draw_sprite(sheet, sprite, stand_in, x + 4, 12, scale, is_cursor);
        draw_sprite(sheet, sprite, stand_in, x + 4, cell + 4, scale, is_cursor);
    }
    if (!sheet.save_png(out + "sprites.png"))
        return 1;

    for (const char* const& port : PORTS) {
        const auto raw = read_file(data + port + ".RAW");
        const auto pal = read_file(data + port + ".PAL");
        if (raw.size() < 64000 || pal.size() < 768)
            continue;
        Palette palette = palette_from(pal.data());
        apply_scene_colours(palette, cursor);
        Canvas screen(320, 200, {0, 0, 0});
        for (int i = 0; i < 64000; ++i)
            screen.put(i % 320, i / 320, palette[raw[size_t(i)]]);
        const auto [dark, light] = dark_and_light(screen);
        const Rgb black = palette[UI_SHADOW], gold = palette[UI_GOLD];
        // The shipyard's sprite box with its ship at scale 2.
        screen.fill_rect(42, 58, 76, 76, black);
        frame_rect(screen, 42, 58, 76, 76, gold);
        const size_t shown = size_t(&port - PORTS) % ships.size();
        draw_sprite(screen, ships[shown], palette, 48, 64, 2, false);
        for (size_t i = 0; i < ships.size(); ++i)
            draw_sprite(screen, ships[i], palette, 8 + int(i) * 62, 160, 1, false);
        draw_sprite(screen, cursor, palette, dark.first, dark.second, 1, true);
        draw_sprite(screen, cursor, palette, light.first, light.second, 1, true);
        Canvas doubled(640, 400, {0, 0, 0});
        doubled.blit_scaled(screen, 0, 0, 2);
        if (!doubled.save_png(out + "ships_" + port + ".png"))
            return 1;
    }
    return 0;
}
