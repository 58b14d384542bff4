#include "drill/answer_table.h"
#include "drill/errors.h"
#include "drill/grading.h"
#include "drill/int_text.h"

#include "tests/drill/fakes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace koropon::drill {
namespace {

using testing::FakeCell;
using testing::FakeHistory;
using Marks = std::vector<Mark>;

const Marks kRightMarks{Mark::Filled, Mark::Right};
const Marks kWrongMarks{Mark::Filled, Mark::Wrong};
const Marks kEmptyMarks{Mark::Empty};
const Marks kUnconvertedMarks{Mark::Filled};

// Cell (c, r) expects 10 r + c, so a cell graded against the wrong table
// cell is caught.
AnswerTable distinctTable()
{
    AnswerTable table;
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column) table.setCell(column, row, integerToText(10 * row + column));
    return table;
}

struct GradingFixture : ::testing::Test {
    GradingFixture()
    {
        for (int k = 0; k < kAnswerCellCount; ++k) pointers[k] = &cells[k];
    }
    // Fills cell k (1..25) with its right answer.
    void answerRight(int k) { cells[k - 1].typed = table.cells(columnOfCell(k), rowOfCell(k)); }
    int grade() { return drill::grade(pointers, table, "01ふん23びょう", history); }

    std::array<FakeCell, kAnswerCellCount> cells;
    AnswerCell* pointers[kAnswerCellCount] = {};
    AnswerTable table = distinctTable();
    FakeHistory history;
};

TEST(historyLine, PutsTheCountRightAlignedInFourPlacesAfterTheClockText)
{
    const struct { const char* clock; int count; const char* line; } cases[] = {
        {"01ふん23びょう", 25, "01ふん23びょう  25"},
        {"01ふん23びょう", 7, "01ふん23びょう   7"},
        {"00ふん00びょう", 0, "00ふん00びょう   0"},
    };
    for (const auto& c : cases) EXPECT_EQ(historyLine(c.clock, c.count), c.line) << c.count;
}

TEST(checkCell, ComparesIntegerValuesAndMarksTheCell)
{
    const struct { const char* text; const char* expected; bool right; Marks marks; } cases[] = {
        {"5", "5", true, kRightMarks},
        {"05", "5", true, kRightMarks},
        {" 5", "5", true, kRightMarks},
        {"10", "9", false, kWrongMarks},
        {"", "5", false, kEmptyMarks},
        {" \t", "5", false, kEmptyMarks},
        {"", "", false, kEmptyMarks}, // an empty cell never reads its expected text
    };
    for (const auto& c : cases) {
        FakeCell cell;
        cell.typed = c.text;
        EXPECT_EQ(checkCell(cell, c.expected), c.right) << '"' << c.text << '"';
        EXPECT_EQ(cell.marks, c.marks) << '"' << c.text << '"';
        EXPECT_EQ(cell.typed, c.text) << "grading never writes the text";
    }
}

TEST(checkCell, UnconvertibleTextFailsAfterTheCellIsMarkedFilled)
{
    const struct { const char* text; const char* expected; const char* message; } cases[] = {
        {"5 ", "5", "'5 ' は整数ではありません"}, // the cell's own text goes first
        {"5 ", "", "'5 ' は整数ではありません"},
        {"5", "", "'' は整数ではありません"},
    };
    for (const auto& c : cases) {
        FakeCell cell;
        cell.typed = c.text;
        try {
            checkCell(cell, c.expected);
            ADD_FAILURE() << '"' << c.text << "\" graded";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(cell.marks, kUnconvertedMarks) << '"' << c.text << '"';
    }
}

TEST_F(GradingFixture, AllRightCountsTwentyFiveAgainstTheirOwnTableCells)
{
    for (int k = 1; k <= kAnswerCellCount; ++k) answerRight(k);
    EXPECT_EQ(grade(), 25);
    for (const FakeCell& cell : cells) EXPECT_EQ(cell.marks, kRightMarks);
    EXPECT_EQ(history.lines, std::vector<std::string>{"01ふん23びょう  25"});
}

TEST_F(GradingFixture, AllEmptyMarksEveryCellEmpty)
{
    EXPECT_EQ(grade(), 0);
    for (const FakeCell& cell : cells) EXPECT_EQ(cell.marks, kEmptyMarks);
    EXPECT_EQ(history.lines, std::vector<std::string>{"01ふん23びょう   0"});
}

TEST_F(GradingFixture, EachGradingInsertsItsLineAboveTheEarlierOnes)
{
    answerRight(1);
    grade();
    answerRight(2);
    grade();
    grade();
    EXPECT_EQ(history.lines, (std::vector<std::string>{"01ふん23びょう   2", "01ふん23びょう   2",
                                                        "01ふん23びょう   1"}));
}

TEST_F(GradingFixture, CorrectedAnswerIsMarkedRightAfterItsEarlierWrong)
{
    cells[6].typed = "99";
    grade();
    EXPECT_EQ(cells[6].marks, kWrongMarks);
    answerRight(7);
    EXPECT_EQ(grade(), 1);
    EXPECT_EQ(cells[6].marks, (Marks{Mark::Filled, Mark::Wrong, Mark::Filled, Mark::Right}));
}

TEST_F(GradingFixture, DigitsBeforeTheFirstDrillStopAtTheFirstFilledCell)
{
    table = AnswerTable();
    cells[2].typed = "7";
    cells[9].typed = "4";
    try {
        grade();
        ADD_FAILURE() << "graded against the empty table";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'' は整数ではありません");
    }
    EXPECT_EQ(cells[0].marks, kEmptyMarks);
    EXPECT_EQ(cells[1].marks, kEmptyMarks);
    EXPECT_EQ(cells[2].marks, kUnconvertedMarks);
    for (int k = 4; k <= kAnswerCellCount; ++k) EXPECT_EQ(cells[k - 1].marks, Marks{}) << "Edit" << k;
    EXPECT_TRUE(history.lines.empty());
}

TEST_F(GradingFixture, UnconvertibleAnswerEndsGradingWithoutALine)
{
    answerRight(1);
    cells[7].typed = "5 ";
    answerRight(9);
    try {
        grade();
        ADD_FAILURE() << "graded past \"5 \"";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'5 ' は整数ではありません");
    }
    EXPECT_EQ(cells[0].marks, kRightMarks);
    EXPECT_EQ(cells[1].marks, kEmptyMarks);
    EXPECT_EQ(cells[6].marks, kEmptyMarks);
    EXPECT_EQ(cells[7].marks, kUnconvertedMarks);
    for (int k = 9; k <= kAnswerCellCount; ++k) EXPECT_EQ(cells[k - 1].marks, Marks{}) << "Edit" << k;
    EXPECT_TRUE(history.lines.empty());
}

TEST_F(GradingFixture, RefusedHistoryLineComesAfterEveryCellIsMarked)
{
    history.refuse = true;
    answerRight(25);
    EXPECT_THROW(grade(), OutOfResources);
    EXPECT_EQ(cells[0].marks, kEmptyMarks);
    EXPECT_EQ(cells[24].marks, kRightMarks);
}

} // namespace
} // namespace koropon::drill
