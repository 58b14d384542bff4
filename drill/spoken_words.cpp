#include "drill/spoken_words.h"

#include <charconv>
#include <optional>

namespace koropon::drill {
namespace {

constexpr std::string_view kMinutes = "ふん";
constexpr std::string_view kSeconds = "びょう";

struct Elapsed {
    unsigned long minutes = 0;
    unsigned long seconds = 0;
};

// Reads the digits at the front of `text` and takes them off; none, none.
std::optional<unsigned long> takeNumber(std::string_view& text)
{
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(std::size_t(end - text.data()));
    return value;
}

bool takeWord(std::string_view& text, std::string_view word)
{
    if (!text.starts_with(word))
        return false;
    text.remove_prefix(word.size());
    return true;
}

// The clock text at the front of `text`, taken off; none if it is not one.
std::optional<Elapsed> takeClockText(std::string_view& text)
{
    std::string_view rest = text;
    const auto minutes = takeNumber(rest);
    if (!minutes || !takeWord(rest, kMinutes))
        return std::nullopt;
    const auto seconds = takeNumber(rest);
    if (!seconds || !takeWord(rest, kSeconds))
        return std::nullopt;
    text = rest;
    return Elapsed{*minutes, *seconds};
}

// The counter of minutes sounds "ぷん" after いっ, さん, よん, ろっ, はっ and
// じゅっ (and the tens and hundreds that end like it), "ふん" after に, ご,
// なな and きゅう: it follows the last digit.
std::string_view minuteCounter(unsigned long minutes)
{
    constexpr std::string_view kByLastDigit[10] = {"ぷん", "ぷん", "ふん", "ぷん", "ぷん",
                                                   "ふん", "ぷん", "ふん", "ぷん", "ふん"};
    return kByLastDigit[minutes % 10];
}

std::string spoken(const Elapsed& e)
{
    std::string words;
    if (e.minutes > 0)
        words += std::to_string(e.minutes) + std::string(minuteCounter(e.minutes));
    if (e.seconds > 0 || e.minutes == 0) {
        if (!words.empty())
            words += ' ';
        words += std::to_string(e.seconds) + std::string(kSeconds);
    }
    return words;
}

std::string spokenCount(unsigned long count) { return std::to_string(count) + "もん せいかい"; }

} // namespace

std::string spokenClockText(std::string_view clockText)
{
    std::string_view rest = clockText;
    const auto elapsed = takeClockText(rest);
    if (!elapsed || !rest.empty())
        return std::string(clockText);
    return spoken(*elapsed);
}

std::string spokenResult(int count, std::string_view clockText)
{
    return std::to_string(kAnswerCellCount) + "もん ちゅう " + spokenCount(unsigned(count)) + "、"
           + spokenClockText(clockText);
}

std::string spokenHistoryLine(std::string_view line)
{
    std::string_view rest = line;
    const auto elapsed = takeClockText(rest);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    const auto count = takeNumber(rest);
    if (!elapsed || !count || !rest.empty())
        return std::string(line);
    return spoken(*elapsed) + "、" + spokenCount(*count);
}

std::string_view spokenMark(Mark mark)
{
    switch (mark) {
    case Mark::Right: return "せいかい";
    case Mark::Wrong: return "まちがい";
    case Mark::Empty: return "こたえなし";
    case Mark::Filled: break;
    }
    return {};
}

} // namespace koropon::drill
