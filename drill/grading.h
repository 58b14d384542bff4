// Marking the 25 answer cells against the answer table, and the history line.
#pragma once

#include <string>
#include <string_view>

namespace koropon::drill {

class AnswerTable;

// What grading finds in a cell, reported as it finds it: Empty; or Filled,
// then Right or Wrong once the text is converted. A text that does not
// convert stops grading after Filled, so the window shows everything found
// up to that point.
enum class Mark { Empty, Filled, Right, Wrong };

// An answer cell as grading sees it: grading reads the text and reports
// marks, never writes the text.
class AnswerCell {
public:
    virtual ~AnswerCell() = default;
    virtual std::string text() const = 0;
    virtual void addMark(Mark mark) = 0;
};

// The results, newest first.
class HistoryList {
public:
    virtual ~HistoryList() = default;
    // May raise OutOfResources "行を挿入できません".
    virtual void insertAtTop(const std::string& line) = 0;
};

constexpr int kAnswerCellCount = 25;

// Column and row of the table cell that answer cell k (1..25) is graded
// against.
constexpr int columnOfCell(int k) { return (k - 1) % 5 + 1; }
constexpr int rowOfCell(int k) { return (k - 1) / 5 + 1; }

// Right or wrong, with the cell's marks. May raise ConvertError (the cell's
// text is converted first).
bool checkCell(AnswerCell& cell, std::string_view expected);

// clockText followed by the count right-aligned in four places ("%4D").
std::string historyLine(std::string_view clockText, int count);

// cells[0..24] are the answer cells row by row. Checks every cell in order,
// then inserts the history line at the top of `history`. Returns the count of
// right cells.
int grade(AnswerCell* const (&cells)[kAnswerCellCount], const AnswerTable& table,
          std::string_view clockText, HistoryList& history);

} // namespace koropon::drill
