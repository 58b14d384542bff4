#include "drill/clock.h"
#include "drill/errors.h"

#include "tests/drill/fakes.h"

#include <gtest/gtest.h>

namespace koropon::drill {
namespace {

using testing::FakeDisplay;
using testing::FakeTrigger;

TEST(clockText, ShowsWholeMinutesAndSecondsWithAtLeastTwoDigits)
{
    const struct { std::uint32_t ms; const char* text; } cases[] = {
        {0, "00ふん00びょう"},        {999, "00ふん00びょう"},
        {59999, "00ふん59びょう"},    {60000, "01ふん00びょう"},
        {83999, "01ふん23びょう"},    {599999, "09ふん59びょう"},
        {6000000, "100ふん00びょう"}, {2147483647u, "35791ふん23びょう"},
        // past 2^31 ms the clock goes on counting up
        {2147483648u, "35791ふん23びょう"}, {4294967295u, "71582ふん47びょう"},
    };
    for (const auto& c : cases) EXPECT_EQ(clockText(c.ms), c.text) << c.ms;
    EXPECT_STREQ(kInitialClockText, "00ふん00びょう");
}

struct ClockFixture : ::testing::Test {
    std::uint32_t now = 0;
    TickCounter ticks = [this] { return now; };
    DrillClock clock;
    FakeTrigger trigger;
    FakeDisplay display;
};

TEST_F(ClockFixture, StartShowsZeroAtOnceAndSwitchesTheTriggerOn)
{
    now = 5000;
    display.text = "07ふん07びょう";
    startClock(clock, trigger, display, ticks);
    EXPECT_EQ(display.text, "00ふん00びょう");
    EXPECT_TRUE(trigger.on);
    EXPECT_EQ(clock.startTick, 5000);
}

TEST_F(ClockFixture, UpdateWorksTheTimeOutAfreshFromTheStartTick)
{
    now = 1000;
    startClock(clock, trigger, display, ticks);
    now = 1000 + 83999; // however many ticks were missed on the way
    updateClock(clock, display, ticks);
    EXPECT_EQ(display.text, "01ふん23びょう");
}

TEST_F(ClockFixture, CounterWrapBetweenStartAndUpdateDoesNotDisturbTheClock)
{
    now = 4294967000u;
    startClock(clock, trigger, display, ticks);
    now = 704;
    updateClock(clock, display, ticks);
    EXPECT_EQ(display.text, "00ふん01びょう");
}

TEST_F(ClockFixture, RestartWhileRunningResetsTheTextButKeepsTheTriggerRhythm)
{
    startClock(clock, trigger, display, ticks);
    now = 42000;
    updateClock(clock, display, ticks);
    startClock(clock, trigger, display, ticks);
    EXPECT_EQ(display.text, "00ふん00びょう");
    EXPECT_EQ(trigger.switches, 1) << "a running trigger must not be switched again";
    now = 43000;
    updateClock(clock, display, ticks);
    EXPECT_EQ(display.text, "00ふん01びょう");
}

TEST_F(ClockFixture, StopSwitchesOffAndLeavesTheText)
{
    startClock(clock, trigger, display, ticks);
    now = 83999;
    updateClock(clock, display, ticks);
    stopClock(trigger);
    EXPECT_FALSE(trigger.on);
    EXPECT_EQ(display.text, "01ふん23びょう");

    stopClock(trigger);
    EXPECT_EQ(trigger.switches, 2) << "stopping a stopped clock changes nothing";
}

TEST_F(ClockFixture, RefusedTimerLeavesStartTickAndFirstTextInPlace)
{
    trigger.refuse = true;
    now = 7000;
    display.text = "03ふん00びょう";
    try {
        startClock(clock, trigger, display, ticks);
        ADD_FAILURE() << "start succeeded without a timer";
    } catch (const OutOfResources& e) {
        EXPECT_STREQ(e.what(), "タイマーを取得できません");
    }
    EXPECT_FALSE(trigger.on);
    EXPECT_EQ(clock.startTick, 7000);
    EXPECT_EQ(display.text, "00ふん00びょう");
}

} // namespace
} // namespace koropon::drill
