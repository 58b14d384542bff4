// A whole drill run without any window: draw, time, answer, grade.
#include "drill/answer_table.h"
#include "drill/clock.h"
#include "drill/grading.h"
#include "drill/random_source.h"

#include "tests/drill/fakes.h"

#include <gtest/gtest.h>

namespace drill {
namespace {

TEST(WindowlessDrill, DrawsTimesAndGradesADrill)
{
    std::uint32_t now = 10'000;
    const TickCounter ticks = [&now] { return now; };
    RandomSource random(testing::ConstantCounter(0), ticks);
    HeaderList columns;
    HeaderList rows;
    AnswerTable table;
    testing::FakeTrigger trigger;
    testing::FakeDisplay display;
    testing::FakeHistory history;

    GenerateDrill(random, columns, rows, table);
    StartClock(trigger, display, ticks);

    // The child answers every cell but gets Edit7 wrong and leaves Edit25 empty.
    testing::FakeCell cells[AnswerCellCount];
    AnswerCell* pointers[AnswerCellCount];
    for (int k = 1; k <= AnswerCellCount; ++k) {
        pointers[k - 1] = &cells[k - 1];
        cells[k - 1].text = table.Cells(ColumnOfCell(k), RowOfCell(k));
    }
    cells[6].text = "1";
    cells[24].text = "";

    now += 83'999;
    UpdateClock(trigger, display, ticks);
    StopClock(trigger);
    now += 60'000;
    trigger.Elapse([&] { UpdateClock(trigger, display, ticks); });
    EXPECT_FALSE(trigger.Enabled());
    EXPECT_EQ(display.text, "01ふん23びょう");

    EXPECT_EQ(Grade(pointers, table, display.text, history), 23);
    EXPECT_EQ(history.lines, std::vector<std::string>{"01ふん23びょう  23"});
    EXPECT_EQ(cells[0].marks, (std::vector<Mark>{Mark::Filled, Mark::Right}));
    EXPECT_EQ(cells[6].marks, (std::vector<Mark>{Mark::Filled, Mark::Wrong}));
    EXPECT_EQ(cells[24].marks, std::vector<Mark>{Mark::Empty});
}

} // namespace
} // namespace drill
