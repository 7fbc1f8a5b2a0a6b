// The palette and the common layers of a port picture. The port screen covers the top left
// (its status panel) and the right edge (its buttons), so each port puts its landmark into the
// lower left and its tallest tower into the free column between panel and buttons.
#pragma once

#include "scenery.h"

namespace pictures {

// Free column between the status panel and the buttons.
constexpr int TOWER_X0 = 197;
constexpr int TOWER_X1 = 222;

struct PortColours {
    Rgb zenith, sky_mid, horizon;
    Rgb cloud_dark, cloud_light;
    Rgb far_hill_dark, far_hill_light;
    Rgb hill_dark, hill_light;
    Rgb green_dark, green_light;
    Rgb stone_dark, stone_light;
    Rgb plaster_dark, plaster_light;
    Rgb roof_dark, roof_light;
    Rgb water_far, water_near;
    Rgb sun;
};

struct PortKit {
    SkyStyle sky;
    Ramp sun;
    Material far_hill, hill, green, stone, plaster, roof;
    Ramp green_ramp;
    Ramp water;
    uint8_t window; // darkest shadow
    PortColours colours;
};

PortKit make_port_kit(Picture& p, const PortColours& c, uint32_t seed);

// Where the sun stands in a port's sky and how clouded the sky is.
struct PortSun {
    double x, y, glow, clouds;
};

// The port's sky above the axis row, in its kit's colours.
void paint_port_sky(Picture& p, const PortKit& k, int axis, const PortSun& sun);

// A row of houses between x0 and x1 on base, heights from low to high, roofs in the port's
// tiles; the walls alternate between plaster and stone.
void paint_town(Picture& p, const PortKit& k, int x0, int x1, int base, int low, int high,
                uint32_t seed, double light = 0.6);

// Water everywhere below the axis row that is not covered yet by a protected region.
void paint_port_water(Picture& p, const PortKit& k, int axis, double sun_x, double reflect);

} // namespace pictures
