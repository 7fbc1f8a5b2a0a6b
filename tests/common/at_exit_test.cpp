#include "at_exit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ran;

void first() {
    ran += "1";
}
void second() {
    ran += "2";
}
void third() {
    ran += "3";
}

TEST(AtExitTest, RunsByRankOnceAndForgets) {
    ran.clear();
    at_exit(third, 3, false);
    at_exit(first, 1, true);
    at_exit(second, 2, true);
    at_exit(first, 0, true); // already there: keeps its first place
    run_at_exit(false);
    EXPECT_EQ(ran, "123");
    run_at_exit(false);
    EXPECT_EQ(ran, "123");
}

TEST(AtExitTest, AnErrorRunsOnlyWhatIsMarkedForIt) {
    ran.clear();
    at_exit(first, 1, true);
    at_exit(second, 2, false);
    at_exit(third, 3, true);
    run_at_exit(true);
    EXPECT_EQ(ran, "13");
    run_at_exit(false); // the unmarked one was forgotten with the rest
    EXPECT_EQ(ran, "13");
}

} // namespace
