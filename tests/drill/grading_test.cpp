#include "drill/answer_table.h"
#include "drill/errors.h"
#include "drill/grading.h"
#include "drill/int_text.h"

#include "tests/drill/fakes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace drill {
namespace {

using testing::FakeCell;
using testing::FakeHistory;
using Marks = std::vector<Mark>;

const Marks RightMarks{Mark::Filled, Mark::Right};
const Marks WrongMarks{Mark::Filled, Mark::Wrong};
const Marks EmptyMarks{Mark::Empty};
const Marks UnconvertedMarks{Mark::Filled};

// Cell (c, r) expects 10 r + c, so a cell graded against the wrong table
// cell is caught.
AnswerTable DistinctTable()
{
    AnswerTable table;
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column) table.SetCell(column, row, IntegerToText(10 * row + column));
    return table;
}

struct GradingFixture : ::testing::Test {
    GradingFixture()
    {
        for (int k = 0; k < AnswerCellCount; ++k) pointers[k] = &cells[k];
    }
    // Fills cell k (1..25) with its right answer.
    void AnswerRight(int k) { cells[k - 1].text = table.Cells(ColumnOfCell(k), RowOfCell(k)); }
    int Grade() { return drill::Grade(pointers, table, "01ふん23びょう", history); }

    std::array<FakeCell, AnswerCellCount> cells;
    AnswerCell* pointers[AnswerCellCount] = {};
    AnswerTable table = DistinctTable();
    FakeHistory history;
};

TEST(HistoryLine, PutsTheCountRightAlignedInFourPlacesAfterTheClockText)
{
    const struct { const char* clock; int count; const char* line; } cases[] = {
        {"01ふん23びょう", 25, "01ふん23びょう  25"},
        {"01ふん23びょう", 7, "01ふん23びょう   7"},
        {"00ふん00びょう", 0, "00ふん00びょう   0"},
    };
    for (const auto& c : cases) EXPECT_EQ(HistoryLine(c.clock, c.count), c.line) << c.count;
}

TEST(CheckCell, ComparesIntegerValuesAndMarksTheCell)
{
    const struct { const char* text; const char* expected; bool right; Marks marks; } cases[] = {
        {"5", "5", true, RightMarks},
        {"05", "5", true, RightMarks},
        {" 5", "5", true, RightMarks},
        {"10", "9", false, WrongMarks},
        {"", "5", false, EmptyMarks},
        {" \t", "5", false, EmptyMarks},
        {"", "", false, EmptyMarks}, // an empty cell never reads its expected text
    };
    for (const auto& c : cases) {
        FakeCell cell;
        cell.text = c.text;
        EXPECT_EQ(CheckCell(cell, c.expected), c.right) << '"' << c.text << '"';
        EXPECT_EQ(cell.marks, c.marks) << '"' << c.text << '"';
        EXPECT_EQ(cell.text, c.text) << "grading never writes the text";
    }
}

TEST(CheckCell, UnconvertibleTextFailsAfterTheCellIsMarkedFilled)
{
    const struct { const char* text; const char* expected; const char* message; } cases[] = {
        {"5 ", "5", "'5 ' は整数ではありません"}, // the cell's own text goes first
        {"5 ", "", "'5 ' は整数ではありません"},
        {"5", "", "'' は整数ではありません"},
    };
    for (const auto& c : cases) {
        FakeCell cell;
        cell.text = c.text;
        try {
            CheckCell(cell, c.expected);
            ADD_FAILURE() << '"' << c.text << "\" graded";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(cell.marks, UnconvertedMarks) << '"' << c.text << '"';
    }
}

TEST_F(GradingFixture, AllRightCountsTwentyFiveAgainstTheirOwnTableCells)
{
    for (int k = 1; k <= AnswerCellCount; ++k) AnswerRight(k);
    EXPECT_EQ(Grade(), 25);
    for (const FakeCell& cell : cells) EXPECT_EQ(cell.marks, RightMarks);
    EXPECT_EQ(history.lines, std::vector<std::string>{"01ふん23びょう  25"});
}

TEST_F(GradingFixture, AllEmptyMarksEveryCellEmpty)
{
    EXPECT_EQ(Grade(), 0);
    for (const FakeCell& cell : cells) EXPECT_EQ(cell.marks, EmptyMarks);
    EXPECT_EQ(history.lines, std::vector<std::string>{"01ふん23びょう   0"});
}

TEST_F(GradingFixture, EachGradingInsertsItsLineAboveTheEarlierOnes)
{
    AnswerRight(1);
    Grade();
    AnswerRight(2);
    Grade();
    Grade();
    EXPECT_EQ(history.lines, (std::vector<std::string>{"01ふん23びょう   2", "01ふん23びょう   2",
                                                        "01ふん23びょう   1"}));
}

TEST_F(GradingFixture, CorrectedAnswerIsMarkedRightAfterItsEarlierWrong)
{
    cells[6].text = "99";
    Grade();
    EXPECT_EQ(cells[6].marks, WrongMarks);
    AnswerRight(7);
    EXPECT_EQ(Grade(), 1);
    EXPECT_EQ(cells[6].marks, (Marks{Mark::Filled, Mark::Wrong, Mark::Filled, Mark::Right}));
}

TEST_F(GradingFixture, DigitsBeforeTheFirstDrillStopAtTheFirstFilledCell)
{
    table = AnswerTable();
    cells[2].text = "7";
    cells[9].text = "4";
    try {
        Grade();
        ADD_FAILURE() << "graded against the empty table";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' は整数ではありません");
    }
    EXPECT_EQ(cells[0].marks, EmptyMarks);
    EXPECT_EQ(cells[1].marks, EmptyMarks);
    EXPECT_EQ(cells[2].marks, UnconvertedMarks);
    for (int k = 4; k <= AnswerCellCount; ++k) EXPECT_EQ(cells[k - 1].marks, Marks{}) << "Edit" << k;
    EXPECT_TRUE(history.lines.empty());
}

TEST_F(GradingFixture, UnconvertibleAnswerEndsGradingWithoutALine)
{
    AnswerRight(1);
    cells[7].text = "5 ";
    AnswerRight(9);
    try {
        Grade();
        ADD_FAILURE() << "graded past \"5 \"";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'5 ' は整数ではありません");
    }
    EXPECT_EQ(cells[0].marks, RightMarks);
    EXPECT_EQ(cells[1].marks, EmptyMarks);
    EXPECT_EQ(cells[6].marks, EmptyMarks);
    EXPECT_EQ(cells[7].marks, UnconvertedMarks);
    for (int k = 9; k <= AnswerCellCount; ++k) EXPECT_EQ(cells[k - 1].marks, Marks{}) << "Edit" << k;
    EXPECT_TRUE(history.lines.empty());
}

TEST_F(GradingFixture, RefusedHistoryLineComesAfterEveryCellIsMarked)
{
    history.refuse = true;
    AnswerRight(25);
    EXPECT_THROW(Grade(), EOutOfResources);
    EXPECT_EQ(cells[0].marks, EmptyMarks);
    EXPECT_EQ(cells[24].marks, RightMarks);
}

} // namespace
} // namespace drill
