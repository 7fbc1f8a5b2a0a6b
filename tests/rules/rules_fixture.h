// Shared set-up for the rules tests: a plain game in RAGUSA on 12.05.1487 at 08:00 at NORMAL,
// with helpers to read back the logbook and ledger and to compare whole states.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "feedback_recorder.h"
#include "game_state.h"
#include "state_helpers.h"

class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Owns a ship of the type in perfect condition with the crew given (morale 75).
    static void give_ship(ShipTypeId type, int16_t crew);

    static std::vector<std::string> log_lines();
    static std::vector<std::string> ledger_lines();

    // Remembers the state; expect_unchanged() then checks that nothing at all moved.
    void snapshot();
    void expect_unchanged() const;

    // One refusal, from a fresh set-up changed by prepare: action answers 0, moves nothing in
    // the state and makes only the calls given.
    void expect_refused(const std::function<void()>& prepare,
                        const std::function<int16_t()>& action,
                        const std::vector<RecordedCall>& calls);

    GameState before_{};
};

// Date prefix the records carry for the fixture's start day.
inline const std::string TODAY = "12.05.1487 ";
