#include "drill/grading.h"

#include "drill/answer_table.h"
#include "drill/int_text.h"

#include <cstdio>

namespace koropon::drill {

namespace {

bool isBlank(char ch)
{
    return static_cast<unsigned char>(ch) <= 0x20;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

bool checkCell(AnswerCell& cell, std::string_view expected)
{
    const std::string text = cell.text();
    if (trimmed(text).empty()) {
        cell.addMark(Mark::Empty);
        return false;
    }
    cell.addMark(Mark::Filled);
    // The untrimmed text is converted: a trailing space is an error, not a
    // right answer.
    const std::int32_t answer = textToInteger(text);
    const bool right = answer == textToInteger(expected);
    cell.addMark(right ? Mark::Right : Mark::Wrong);
    return right;
}

std::string historyLine(std::string_view clockText, int count)
{
    char field[16];
    std::snprintf(field, sizeof field, "%4d", count);
    return std::string(clockText) + field;
}

int grade(AnswerCell* const (&cells)[kAnswerCellCount], const AnswerTable& table,
          std::string_view clockText, HistoryList& history)
{
    int count = 0;
    for (int k = 1; k <= kAnswerCellCount; ++k) {
        if (checkCell(*cells[k - 1], table.cells(columnOfCell(k), rowOfCell(k)))) ++count;
    }
    history.insertAtTop(historyLine(clockText, count));
    return count;
}

} // namespace koropon::drill
