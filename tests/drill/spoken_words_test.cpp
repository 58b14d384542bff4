#include "drill/spoken_words.h"

#include <gtest/gtest.h>

namespace koropon::drill {
namespace {

TEST(spokenClockText, ReadsMinutesAndSecondsAsAChildSaysThem)
{
    const struct { const char* clock; const char* words; } cases[] = {
        {"01ふん09びょう", "1ぷん 9びょう"},
        {"00ふん00びょう", "0びょう"},
        {"00ふん59びょう", "59びょう"},
        {"02ふん00びょう", "2ふん"},
        {"03ふん05びょう", "3ぷん 5びょう"},
        {"04ふん10びょう", "4ぷん 10びょう"},
        {"05ふん01びょう", "5ふん 1びょう"},
        {"06ふん01びょう", "6ぷん 1びょう"},
        {"07ふん01びょう", "7ふん 1びょう"},
        {"08ふん01びょう", "8ぷん 1びょう"},
        {"09ふん01びょう", "9ふん 1びょう"},
        {"10ふん30びょう", "10ぷん 30びょう"},
        {"12ふん30びょう", "12ふん 30びょう"},
        {"100ふん00びょう", "100ぷん"},
    };
    for (const auto& c : cases) EXPECT_EQ(spokenClockText(c.clock), c.words) << c.clock;
}

TEST(spokenClockText, LeavesATextThatIsNoClockTextAsItIs)
{
    for (const char* text : {"", "abc", "01ふん", "01ふん09びょうx", "ふん09びょう"})
        EXPECT_EQ(spokenClockText(text), text) << text;
}

TEST(spokenResult, SaysTheCountRightOfAllAndTheTime)
{
    EXPECT_EQ(spokenResult(19, "01ふん09びょう"), "25もん ちゅう 19もん せいかい、1ぷん 9びょう");
    EXPECT_EQ(spokenResult(0, "00ふん00びょう"), "25もん ちゅう 0もん せいかい、0びょう");
}

TEST(spokenHistoryLine, SaysTheTimeThenTheCountRight)
{
    const struct { const char* line; const char* words; } cases[] = {
        {"01ふん09びょう  19", "1ぷん 9びょう、19もん せいかい"},
        {"01ふん23びょう   7", "1ぷん 23びょう、7もん せいかい"},
        {"00ふん00びょう   0", "0びょう、0もん せいかい"},
        {"100ふん00びょう  25", "100ぷん、25もん せいかい"},
    };
    for (const auto& c : cases) EXPECT_EQ(spokenHistoryLine(c.line), c.words) << c.line;
}

TEST(spokenHistoryLine, LeavesALineOfAnotherFormAsItIs)
{
    for (const char* line : {"", "01ふん09びょう", "01ふん09びょう  x", "01ふん09びょう  19 "})
        EXPECT_EQ(spokenHistoryLine(line), line) << line;
}

TEST(spokenMark, NamesEveryVerdictAndNothingForAFilledCell)
{
    EXPECT_EQ(spokenMark(Mark::Right), "せいかい");
    EXPECT_EQ(spokenMark(Mark::Wrong), "まちがい");
    EXPECT_EQ(spokenMark(Mark::Empty), "こたえなし");
    EXPECT_EQ(spokenMark(Mark::Filled), "");
}

} // namespace
} // namespace koropon::drill
