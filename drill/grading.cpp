#include "drill/grading.h"

#include "drill/answer_table.h"
#include "drill/int_text.h"

#include <cstdio>

namespace drill {

namespace {

bool IsBlank(char ch)
{
    return static_cast<unsigned char>(ch) <= 0x20;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

bool CheckCell(AnswerCell& cell, std::string_view expected)
{
    const std::string text = cell.Text();
    if (Trimmed(text).empty()) {
        cell.AddMark(Mark::Empty);
        return false;
    }
    cell.AddMark(Mark::Filled);
    // The untrimmed text is converted: a trailing space is an error, not a
    // right answer.
    const std::int32_t answer = TextToInteger(text);
    const bool right = answer == TextToInteger(expected);
    cell.AddMark(right ? Mark::Right : Mark::Wrong);
    return right;
}

std::string HistoryLine(std::string_view clockText, int count)
{
    char field[16];
    std::snprintf(field, sizeof field, "%4d", count);
    return std::string(clockText) + field;
}

int Grade(AnswerCell* const (&cells)[AnswerCellCount], const AnswerTable& table,
          std::string_view clockText, HistoryList& history)
{
    int count = 0;
    for (int k = 1; k <= AnswerCellCount; ++k) {
        if (CheckCell(*cells[k - 1], table.Cells(ColumnOfCell(k), RowOfCell(k)))) ++count;
    }
    history.InsertAtTop(HistoryLine(clockText, count));
    return count;
}

} // namespace drill
