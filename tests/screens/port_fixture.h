// A captain lying in port with a ship and a crew, and one of the port's screens run straight
// from there on the headless machine.
#pragma once

#include <functional>

#include "game/rules/ships.h"
#include "game/state/game_state.h"
#include "game/state/new_voyage.h"
#include "game/state/world.h"
#include "platform/keys.h"
#include "tests/support/game_session.h"

// Fitted out as a COG (hold 45, crew 12) with five sailors and a perfect ship.
inline void fit_out_cog() {
    fit_out_ship(1, 5, 75, 0);
}

class PortScreenSession : public GameSession {
  protected:
    // Leaves every screen so that the program ends through its shutdown, which releases what
    // the screens hold for the program run (the shipyard's ship sprite); then the next open
    // starts on a fresh machine.
    void close() {
        for (int i = 0; i < 8 && started_program_ && !finished(); ++i) {
            press(pc::KEY_ESC);
            if (message(MSG_PORT).title == "LEAVE WITHOUT SAVING?") {
                press('y');
            }
        }
        started_program_ = false;
        restart();
    }

    void TearDown() override {
        close();
        GameSession::TearDown();
    }

    // A new voyage from the form's defaults (CAPTAIN, RAGUSA, 320 ducats, NORMAL), fitted out
    // by fit_out_cog, changed by adjust, then screen runs; the program ends when it returns.
    // The pointer rests in the bottom-left corner, clear of every panel text.
    void open(
        void (*screen)(), std::function<void()> adjust = [] {}) {
        machine().mouse(0, 199, 0);
        started_program_ = true;
        start_program([screen, adjust] {
            new_voyage();
            fit_out_cog();
            adjust();
            screen();
        });
    }

  private:
    bool started_program_ = false;
};
