/*
 * Answers how far apart two ports are and how long a voyage between them lasts. The direct lookup
 * scans the route table, while the shortest distance comes from a search that settles the nearest
 * open port first. Travel time divides a distance by the owned ship's present speed, and a count
 * of hours can then be turned into days; both round up.
 */
#include "routes.h"

#include "saturate.h"
#include "ships.h"
#include "world.h"

namespace {

// Distance of a port not (yet) reached in the shortest-distance search.
constexpr int16_t UNREACHED = 30000;

} // namespace

int16_t direct_route(PortId a, PortId b) {
    if (a == b) {
        return 0;
    }
    // A row serves both directions, so its ends match in either order; the first matching row
    // decides.
    for (int16_t row = 0; row < ROUTE_COUNT; ++row) {
        const SeaRoute& route = sea_route(row);
        if ((route.a == a && route.b == b) || (route.a == b && route.b == a)) {
            return route.distance;
        }
    }
    return -1;
}

int16_t route_distance(PortId from, PortId to) {
    if (!valid_port(from) || !valid_port(to)) {
        return -1;
    }
    if (from == to) {
        return 0;
    }
    int16_t distance[PORT_COUNT];
    bool done[PORT_COUNT];
    for (int port = 0; port < PORT_COUNT; ++port) {
        distance[port] = UNREACHED;
        done[port] = false;
    }
    distance[from] = 0;
    for (int pass = 0; pass < PORT_COUNT; ++pass) {
        // Strictly below the best so far: ties go to the lower port, unreached ports never.
        int picked = -1;
        int16_t best = UNREACHED;
        for (int port = 0; port < PORT_COUNT; ++port) {
            if (!done[port] && distance[port] < best) {
                best = distance[port];
                picked = port;
            }
        }
        // Ends when no reachable port is left open, or when to is the nearest one: with no
        // negative route distances, no later detour could shorten it.
        if (picked < 0 || picked == to) {
            break;
        }
        done[picked] = true;
        for (int16_t row = 0; row < ROUTE_COUNT; ++row) {
            const SeaRoute& route = sea_route(row);
            PortId neighbour;
            if (route.a == picked) {
                neighbour = route.b;
            } else if (route.b == picked) {
                neighbour = route.a;
            } else {
                continue;
            }
            if (!valid_port(neighbour)) {
                continue;
            }
            // Summed in 32 bits, as two 16-bit distances can pass 32767. A sum is narrowed only
            // when it beats the stored distance, so it is below 30000 by then.
            const int32_t through = int32_t{distance[picked]} + route.distance;
            if (through < distance[neighbour]) {
                distance[neighbour] = static_cast<int16_t>(through);
            }
        }
    }
    return distance[to] < UNREACHED ? distance[to] : -1;
}

int16_t travel_hours(int16_t distance) {
    if (distance <= 0) {
        return 1;
    }
    int16_t speed = effective_speed();
    if (speed < 1) {
        speed = 1;
    }
    // Rounded up: distance 25 at speed 4 gives 6 remainder 1, so 7 hours, and the allowance below
    // makes it 9.
    int32_t hours = distance / speed;
    if (distance % speed != 0) {
        ++hours;
    }
    // Harbour and open-sea allowance.
    if (distance >= 30) {
        hours += 3;
    } else if (distance >= 20) {
        hours += 2;
    } else if (distance >= 12) {
        hours += 1;
    }
    return hours < 1 ? 1 : saturate16(hours);
}

int16_t hours_to_days(int16_t hours) {
    if (hours <= 0) {
        return 0;
    }
    // Adding 23 rounds up: 24 hours give 47 / 24 = 1 day, 25 hours give 48 / 24 = 2.
    const int16_t days = static_cast<int16_t>((int32_t{hours} + 23) / 24);
    return days < 1 ? 1 : days;
}
