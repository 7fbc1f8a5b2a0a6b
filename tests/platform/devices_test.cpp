// Device models, driven through ports as the programs drive them.
#include "platform/headless.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace pc;

// ---- VGA DAC ----------------------------------------------------------------------------------

TEST(VgaDac, ThreeByteCycleAdvancesTheIndexAndKeepsSixBits) {
    Headless h;
    h.run([] {
        outb(0x3C8, 10);
        const uint8_t bytes[] = {1, 2, 3, 4, 5, 0xFF};
        for (uint8_t b : bytes)
            outb(0x3C9, b);
        outb(0x3C8, 255); // the index wraps from 255 to 0
        for (uint8_t b : {7, 8, 9, 10, 11, 12})
            outb(0x3C9, b);
        return 0;
    });
    EXPECT_EQ(h.dac(10), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(h.dac(11), (std::array<uint8_t, 3>{4, 5, 0x3F}));
    EXPECT_EQ(h.dac(255), (std::array<uint8_t, 3>{7, 8, 9}));
    EXPECT_EQ(h.dac(0), (std::array<uint8_t, 3>{10, 11, 12}));
}

TEST(VgaDac, ReadBackThroughTheReadIndex) {
    Headless h;
    std::vector<uint8_t> read;
    h.run([&] {
        outb(0x3C8, 40);
        for (uint8_t b : {20, 30, 40, 50, 60, 63})
            outb(0x3C9, b);
        outb(0x3C7, 40);
        for (int i = 0; i < 6; ++i)
            read.push_back(inb(0x3C9));
        return 0;
    });
    EXPECT_EQ(read, (std::vector<uint8_t>{20, 30, 40, 50, 60, 63}));
}

// ---- OPL2 -------------------------------------------------------------------------------------

void opl_write(uint8_t reg, uint8_t value) {
    outb(0x388, reg);
    for (int i = 0; i < 6; ++i)
        inb(0x388);
    outb(0x389, value);
    for (int i = 0; i < 35; ++i)
        inb(0x388);
}

// The timer test the music driver runs.
int opl_detect() {
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    const uint8_t s1 = inb(0x388);
    opl_write(2, 0xFF);
    opl_write(4, 0x21);
    delay_ms(1);
    const uint8_t s2 = inb(0x388);
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    return (s1 & 0xE0) == 0 && (s2 & 0xE0) == 0xC0;
}

TEST(Opl2, TimerTestFindsAConfiguredChipAndNoneWhenAbsent) {
    Headless with;
    EXPECT_EQ(with.run(opl_detect), 1);
    HardwareConfig none;
    none.opl2 = false;
    Headless without(none);
    EXPECT_EQ(without.run(opl_detect), 0);
    EXPECT_TRUE(without.opl_writes().empty());
}

TEST(Opl2, TimerFlagsFollowStepsMasksAndReset) {
    Headless h;
    std::vector<uint8_t> status;
    h.run([&] {
        opl_write(3, 0xFE); // timer 2: 2 steps of 320 us
        opl_write(4, 0x02);
        status.push_back(inb(0x388) & 0xE0); // not yet
        delay_ms(1);
        status.push_back(inb(0x388) & 0xE0); // timer 2 flag and IRQ
        opl_write(4, 0x80);
        status.push_back(inb(0x388) & 0xE0); // reset
        opl_write(2, 0x00);
        opl_write(4, 0x41); // timer 1 started but masked: no flag
        delay_ms(30);
        status.push_back(inb(0x388) & 0xE0);
        return 0;
    });
    EXPECT_EQ(status, (std::vector<uint8_t>{0x00, 0xA0, 0x00, 0x00}));
}

TEST(Opl2, RegisterWritesAreLoggedWithTheirTimes) {
    Headless h;
    h.run([] {
        opl_write(0xA0, 0x56);
        delay_ms(100);
        opl_write(0xB0, 0x31);
        return 0;
    });
    ASSERT_EQ(h.opl_writes().size(), 2u);
    EXPECT_EQ(h.opl_writes()[0].reg, 0xA0);
    EXPECT_EQ(h.opl_writes()[0].value, 0x56);
    EXPECT_EQ(h.opl_writes()[1].reg, 0xB0);
    const int64_t apart = h.opl_writes()[1].time_ns - h.opl_writes()[0].time_ns;
    EXPECT_GE(apart, 100000000);
    EXPECT_LT(apart, 101000000);
}

TEST(Opl2, AKeyedNoteIsHeardFromTheMomentOfTheWrite) {
    Headless h;
    h.listen(44100);
    h.run([] {
        delay_ms(100);
        const uint8_t patch[][2] = {{0x20, 0x01}, {0x23, 0x01}, {0x40, 0x10}, {0x43, 0x00},
                                    {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77}};
        for (auto& rv : patch)
            opl_write(rv[0], rv[1]);
        opl_write(0xA0, 0x41);
        opl_write(0xB0, 0x32);
        delay_ms(100);
        return 0;
    });
    const std::vector<int16_t> samples = h.audio();
    ASSERT_GE(samples.size(), 44100u / 5);
    int before = 0, after = 0;
    for (size_t i = 0; i < 4000; ++i)
        before = std::max(before, std::abs(samples[i]));
    for (size_t i = 5000; i < 8800; ++i)
        after = std::max(after, std::abs(samples[i]));
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 500);
}

} // namespace
