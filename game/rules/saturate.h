// The rules compute in 32 bits and store 16-bit fields; damaged saved values must not wrap
// round into nonsense (a negative purse, a negative cargo count).
#pragma once

#include <cstdint>

inline int16_t saturate16(int32_t value) {
    if (value > INT16_MAX) {
        return INT16_MAX;
    }
    if (value < INT16_MIN) {
        return INT16_MIN;
    }
    return static_cast<int16_t>(value);
}
