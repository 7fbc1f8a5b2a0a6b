// Pieces the outdoor pictures are built from: skies, hills, reflecting water, buildings,
// trees, boats and smoke, all shaded through palette ramps with ordered dithering.
#pragma once

#include "catalogue.h"

#include <functional>

namespace pictures {

// A material: a ramp from its darkest to its lightest colour plus surface grain.
struct Material {
    Ramp ramp;
    double grain = 0.12; // strength of the noise texture
    double scale = 3.0;  // size of the texture in pixels
    uint32_t seed = 1;
};

// Shade t (0 dark .. 1 light) of a material at a pixel, grain added and dithered.
uint8_t shade(const Material& m, double t, int x, int y);

struct SkyStyle {
    Ramp sky;           // zenith (0) to horizon (1)
    Ramp cloud;         // cloud shadow (0) to lit edge (1)
    double sun_x = 160; // centre of the glow
    double sun_y = 120;
    double glow = 0.25;  // how much the sky brightens towards the sun
    double clouds = 0.5; // 0 clear .. 1 overcast
    uint32_t seed = 7;
};
void paint_sky(Picture& p, const SkyStyle& s, int horizon);
void paint_sun(Picture& p, double cx, double cy, double r, const Ramp& disc);

// A ridge line: y of the top of a hill range at column x.
using Profile = std::function<double(int)>;
Profile ridge(double base, double amplitude, double wavelength, uint32_t seed);
// Hills below a profile, lit from the left (light > 0) or the right (light < 0).
void paint_hills(Picture& p, int x0, int x1, const Profile& top, int bottom, const Material& m,
                 double light, double base = 0.5);

struct WaterStyle {
    Rgb near_colour;          // water colour at the bottom of the picture
    Rgb far_colour;           // water colour at the horizon
    double reflect_far = 0.6; // share of the mirrored scene at the horizon
    double reflect_near = 0.25;
    double ripple = 1.5; // sideways wobble of reflections in pixels
    double sun_x = -1;   // column of the sun's glitter, or -1
    uint32_t seed = 11;
};
// Recolours every pixel for which is_water holds with the scene mirrored at row axis, tinted
// with the water's colour and broken by waves. Call after everything above the water is drawn.
void paint_water(Picture& p, const std::function<bool(int, int)>& is_water, int axis,
                 const WaterStyle& s);

// A wall face from x0 to x1 (inclusive) and y0 to y1, lit by light (0..1) with a shadow
// gradient at the bottom, stone grain from its material.
void paint_wall(Picture& p, int x0, int y0, int x1, int y1, const Material& m, double light);
// Block courses on a wall: darker joints every course rows, bricks of width brick.
void paint_courses(Picture& p, int x0, int y0, int x1, int y1, const Material& m, double light,
                   int course, int brick);
// Rows of windows on a facade: w x h openings on a grid, arched when arched is set.
void paint_windows(Picture& p, int x0, int y0, int x1, int y1, int w, int h, int step_x, int step_y,
                   bool arched, uint8_t dark, uint8_t sill);
// A pitched roof over x0..x1 with its eaves at base and ridge height h, tiles in rows.
void paint_gable_roof(Picture& p, int x0, int x1, int base, int h, const Material& m);
// A house: wall, windows and a tiled roof.
void paint_house(Picture& p, int x0, int x1, int base, int height, const Material& wall,
                 const Material& roof, double light, uint8_t window);
// A dome of radius r standing on base, lit from the upper left.
void paint_dome(Picture& p, double cx, double base, double rx, double ry, const Material& m);
// An upright cylinder (tower, drum, lighthouse shaft) shaded round.
void paint_cylinder(Picture& p, double cx, int y0, int y1, double r_top, double r_bottom,
                    const Material& m);
// A cone or pyramid roof from the base width to a point.
void paint_cone(Picture& p, double cx, int base, double half_width, int height, const Material& m);
// Crenellations along the top of a wall.
void paint_merlons(Picture& p, int x0, int x1, int top, int w, int h, int gap, const Material& m,
                   double light);

void paint_cypress(Picture& p, int x, int base, int height, const Ramp& green);
void paint_palm(Picture& p, int x, int base, int height, double lean, const Ramp& trunk,
                const Ramp& leaves, uint32_t seed);
void paint_tree_clump(Picture& p, double cx, double cy, double r, const Ramp& green, uint32_t seed);
// A rising plume of smoke drifting right.
void paint_smoke(Picture& p, double x, double y, double height, double drift, const Ramp& grey,
                 uint32_t seed);

// Boats in the shared band colours: hull from x to x + length at the waterline.
void paint_rowing_boat(Picture& p, int x, int waterline, int length);
void paint_sailing_ship(Picture& p, int x, int waterline, int length, bool lateen);

// Stars in a night sky above a row.
void paint_stars(Picture& p, int y1, int count, const Ramp& star, uint32_t seed);

} // namespace pictures
