// A whole drill run without any window: draw, time, answer, grade.
#include "drill/answer_table.h"
#include "drill/clock.h"
#include "drill/grading.h"
#include "drill/random_source.h"

#include "tests/drill/fakes.h"

#include <gtest/gtest.h>

namespace koropon::drill {
namespace {

TEST(WindowlessDrill, DrawsTimesAndGradesADrill)
{
    std::uint32_t now = 10'000;
    const TickCounter ticks = [&now] { return now; };
    RandomSource random(testing::constantCounter(0), ticks);
    HeaderList columns;
    HeaderList rows;
    AnswerTable table;
    DrillClock clock;
    testing::FakeTrigger trigger;
    testing::FakeDisplay display;
    testing::FakeHistory history;

    generateDrill(random, columns, rows, table);
    startClock(clock, trigger, display, ticks);

    // The child answers every cell but gets the seventh (row 2, column 2)
    // wrong and leaves the last one empty.
    testing::FakeCell cells[kAnswerCellCount];
    AnswerCell* pointers[kAnswerCellCount];
    for (int k = 1; k <= kAnswerCellCount; ++k) {
        pointers[k - 1] = &cells[k - 1];
        cells[k - 1].typed = table.cells(columnOfCell(k), rowOfCell(k));
    }
    cells[6].typed = "1";
    cells[24].typed = "";

    now += 83'999;
    updateClock(clock, display, ticks);
    stopClock(trigger);
    now += 60'000;
    trigger.elapse([&] { updateClock(clock, display, ticks); });
    EXPECT_FALSE(trigger.enabled());
    EXPECT_EQ(display.text, "01ふん23びょう");

    EXPECT_EQ(grade(pointers, table, display.text, history), 23);
    EXPECT_EQ(history.lines, std::vector<std::string>{"01ふん23びょう  23"});
    EXPECT_EQ(cells[0].marks, (std::vector<Mark>{Mark::Filled, Mark::Right}));
    EXPECT_EQ(cells[6].marks, (std::vector<Mark>{Mark::Filled, Mark::Wrong}));
    EXPECT_EQ(cells[24].marks, std::vector<Mark>{Mark::Empty});
}

} // namespace
} // namespace koropon::drill
