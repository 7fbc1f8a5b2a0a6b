// A place a screen keeps between visits (a selected good, an offer, a page, a focused row) that
// goes back to 0 when the game moves on under it: after a new voyage, a load or a cleared
// contract, as counted by the rules and records (`moves`). The lower layers only count; they
// never reach up to reset what the screens keep.
#pragma once

#include <cstdint>

class ViewValue {
  public:
    explicit constexpr ViewValue(uint32_t (*moves)()) : moves_(moves) {}
    ViewValue(const ViewValue&) = delete;
    ViewValue& operator=(const ViewValue&) = delete;

    operator int16_t() const { return seen_ == moves_() ? value_ : int16_t{0}; }
    ViewValue& operator=(int16_t value) {
        value_ = value;
        seen_ = moves_();
        return *this;
    }

  private:
    uint32_t (*moves_)();
    uint32_t seen_ = 0;
    int16_t value_ = 0;
};
