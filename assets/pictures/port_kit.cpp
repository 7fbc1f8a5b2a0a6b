/*
 * Turns a port's list of colours into palette ramps and materials, then paints the sky, rows of
 * houses and the water from them. The kit has to be made first, because the painters only read it,
 * and it is made from the palette of the picture it will paint. The kit's seed is offset for
 * hills, walls and roofs, so their grain differs while the same seed repeats the same picture.
 */
#include "port_kit.h"

#include <algorithm>

namespace pictures {

PortKit make_port_kit(Picture& p, const PortColours& c, uint32_t seed) {
    PortKit k;
    k.colours = c;
    Palette& pal = p.palette;
    k.sky.sky = pal.ramp(30, {c.zenith, c.sky_mid, c.horizon});
    k.sky.cloud = pal.ramp(12, {c.cloud_dark, c.cloud_light});
    k.sky.seed = seed;
    k.sun = pal.ramp(6, {c.horizon, c.sun});
    k.far_hill = {pal.ramp(10, {c.far_hill_dark, c.far_hill_light}), 0.06, 4.0, seed + 1};
    k.hill = {pal.ramp(16, {c.hill_dark, c.hill_light}), 0.1, 3.0, seed + 2};
    k.green_ramp = pal.ramp(12, {c.green_dark, c.green_light});
    k.green = {k.green_ramp, 0.2, 1.5, seed + 3};
    k.stone = {pal.ramp(18, {c.stone_dark, c.stone_light}), 0.1, 2.0, seed + 4};
    k.plaster = {pal.ramp(14, {c.plaster_dark, c.plaster_light}), 0.07, 2.5, seed + 5};
    k.roof = {pal.ramp(10, {c.roof_dark, c.roof_light}), 0.08, 2.0, seed + 6};
    k.water = pal.ramp(16, {c.water_far, mix(c.water_far, c.water_near, 0.5), c.water_near});
    k.window = pal.ramp(1, {mix(c.stone_dark, Rgb{10, 8, 12}, 0.7)}).first;
    return k;
}

void paint_port_sky(Picture& p, const PortKit& k, int axis, const PortSun& sun) {
    SkyStyle sky = k.sky;
    sky.sun_x = sun.x;
    sky.sun_y = sun.y;
    sky.glow = sun.glow;
    sky.clouds = sun.clouds;
    paint_sky(p, sky, axis);
}

void paint_town(Picture& p, const PortKit& k, int x0, int x1, int base, int low, int high,
                uint32_t seed, double light) {
    int x = x0;
    int i = 0;
    while (x < x1) {
        int w = 9 + int(hash01(i, 1, seed) * 12);
        int h = low + int(hash01(i, 2, seed) * (high - low + 1));
        const Material& wall = hash01(i, 3, seed) < 0.7 ? k.plaster : k.stone;
        double l = light + (hash01(i, 4, seed) - 0.5) * 0.35;
        paint_house(p, x, std::min(x + w, x1), base + int(hash01(i, 5, seed) * 3), h, wall, k.roof,
                    l, k.window);
        // With hash01 from 0 up to but not including 1, w is 9 to 20 and the step is w - 2 to w +
        // 1. Neighbours overlap a little or nearly touch, and x grows by at least 7, so the loop
        // ends.
        x += w - 2 + int(hash01(i, 6, seed) * 4);
        ++i;
    }
}

void paint_port_water(Picture& p, const PortKit& k, int axis, double sun_x, double reflect) {
    WaterStyle w;
    w.far_colour = k.colours.water_far;
    w.near_colour = k.colours.water_near;
    w.reflect_far = reflect;
    w.reflect_near = reflect * 0.45;
    w.sun_x = sun_x;
    w.seed = k.sky.seed + 9;
    paint_water(
        p, [axis](int, int y) { return y >= axis; }, axis, w);
}

} // namespace pictures
