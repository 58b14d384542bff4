#include "drill/answer_table.h"
#include "drill/errors.h"
#include "drill/random_source.h"

#include "tests/drill/fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace drill {
namespace {

using testing::ConstantCounter;
using testing::ConstantTicks;
using testing::SequenceCounter;
using Texts = std::vector<std::string>;

// From this seed the next 100 draws of RandomBelow(5) never give 0, so a
// list drawn with it reseeded every slot ends one entry short.
constexpr std::uint64_t SeedMissingZero = 381799145;

Texts Entries(const HeaderList& list)
{
    Texts texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.Strings(i));
    return texts;
}

Texts Row(const AnswerTable& table, int row)
{
    Texts texts;
    for (int column = 0; column < AnswerTable::Size; ++column) texts.push_back(table.Cells(column, row));
    return texts;
}

Texts Column(const AnswerTable& table, int column)
{
    Texts texts;
    for (int row = 0; row < AnswerTable::Size; ++row) texts.push_back(table.Cells(column, row));
    return texts;
}

struct Drill {
    explicit Drill(PerformanceCounter counter) : random(std::move(counter), ConstantTicks(0)) {}

    void Generate() { GenerateDrill(random, columns, rows, table); }

    RandomSource random;
    HeaderList columns;
    HeaderList rows;
    AnswerTable table;
};

TEST(AnswerTable, EveryCellStartsEmpty)
{
    const AnswerTable table;
    for (int row = 0; row < AnswerTable::Size; ++row) EXPECT_EQ(Row(table, row), Texts(6, "")) << row;
}

TEST(AnswerTable, SetRowEmptiesTheRowAndFillsItFromTheLeft)
{
    AnswerTable table;
    table.SetRow(0, {"a", "b", "c", "d", "e", "f"});
    table.SetRow(0, {"+", "1"});
    EXPECT_EQ(Row(table, 0), (Texts{"+", "1", "", "", "", ""}));
}

TEST(HeaderList, ReadingPastTheEndNamesTheZeroBasedIndex)
{
    HeaderList list;
    list.Add("3");
    EXPECT_EQ(list.Strings(0), "3");
    for (const int index : {1, 4, -1}) {
        try {
            list.Strings(index);
            ADD_FAILURE() << "read index " << index;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.what(), "リストのインデックスが範囲を超えています (" + std::to_string(index) + ")");
        }
    }
}

TEST(GenerateDrill, SeedZeroGivesTheKnownBoard)
{
    Drill drill(ConstantCounter(0));
    drill.Generate();

    EXPECT_EQ(Entries(drill.columns), (Texts{"0", "4", "1", "3", "2"}));
    EXPECT_EQ(Entries(drill.rows), (Texts{"1", "5", "2", "4", "3"}));
    const Texts board[] = {
        {"+", "0", "4", "1", "3", "2"},
        {"1", "1", "5", "2", "4", "3"},
        {"5", "5", "9", "6", "8", "7"},
        {"2", "2", "6", "3", "5", "4"},
        {"4", "4", "8", "5", "7", "6"},
        {"3", "3", "7", "4", "6", "5"},
    };
    for (int row = 0; row < AnswerTable::Size; ++row) EXPECT_EQ(Row(drill.table, row), board[row]) << row;
}

TEST(GenerateDrill, RedrawRewritesEveryCellFromTheNewHeaders)
{
    Drill drill(SequenceCounter({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12345}));
    drill.Generate();
    drill.Generate();

    EXPECT_EQ(Entries(drill.columns), (Texts{"1", "0", "2", "3", "4"}));
    EXPECT_EQ(Entries(drill.rows), (Texts{"2", "1", "3", "4", "5"}));
    EXPECT_EQ(Row(drill.table, 0), (Texts{"+", "1", "0", "2", "3", "4"}));
    EXPECT_EQ(Column(drill.table, 0), (Texts{"+", "2", "1", "3", "4", "5"}));
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            EXPECT_EQ(std::stoi(drill.table.Cells(column, row)),
                      std::stoi(drill.table.Cells(column, 0)) + std::stoi(drill.table.Cells(0, row)))
                << column << ", " << row;
}

TEST(GenerateDrill, ReseedsOncePerSlotNotPerTry)
{
    // Seed 0 makes slots retry after duplicates (its draws begin 0, 0, 4, ...),
    // yet each list takes exactly five counter reads.
    const auto reads = std::make_shared<int>(0);
    Drill drill(SequenceCounter({0}, reads));
    drill.Generate();
    EXPECT_EQ(*reads, 10);
}

TEST(DrawHeaderList, SlotThatOnlyHitsTakenValuesAddsNothingAndTheNextSlotsRun)
{
    const auto reads = std::make_shared<int>(0);
    RandomSource random(SequenceCounter({SeedMissingZero, 0}, reads), ConstantTicks(0));
    HeaderList list;
    for (const char* taken : {"1", "2", "3", "4"}) list.Add(taken);

    DrawHeaderList(random, list, 0);

    EXPECT_EQ(Entries(list), (Texts{"1", "2", "3", "4", "0"}));
    EXPECT_EQ(*reads, 5);
    // Slots 3 to 5 found the list full; the last one spent exactly 100 tries.
    RandomSource replay(ConstantCounter(0), ConstantTicks(0));
    replay.Reseed();
    for (int i = 0; i < 100; ++i) replay.RandomBelow(5);
    EXPECT_EQ(random.Seed(), replay.Seed());
}

struct ShortListCase {
    const char* name;
    std::vector<std::uint64_t> seeds; // one per slot: five column slots, then five row slots
    const char* message;
    int columnHeaders;
    int rowsRebuilt; // rows 1..rowsRebuilt are complete; row rowsRebuilt + 1 is partly rewritten at most
};

class GenerateDrillWithShortList : public ::testing::TestWithParam<ShortListCase> {};

TEST_P(GenerateDrillWithShortList, StopsPartWayAndKeepsThePreviousDrillInCellsItDidNotReach)
{
    const ShortListCase& c = GetParam();
    std::vector<std::uint64_t> seeds{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // the known board first
    seeds.insert(seeds.end(), c.seeds.begin(), c.seeds.end());
    Drill drill(SequenceCounter(seeds));
    drill.Generate();
    const AnswerTable previous = drill.table;

    try {
        drill.Generate();
        ADD_FAILURE() << "generation completed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), std::string(c.message));
    }

    ASSERT_EQ(drill.columns.Count(), c.columnHeaders);
    Texts top{"+"};
    for (const auto& header : Entries(drill.columns)) top.push_back(header);
    top.resize(AnswerTable::Size);
    EXPECT_EQ(Row(drill.table, 0), top);

    for (int row = 1; row <= 5; ++row) {
        for (int column = 0; column <= 5; ++column) {
            const bool columnFailedHere = c.columnHeaders < 5 && row == 1;
            const bool reached = row <= c.rowsRebuilt || (columnFailedHere && column <= c.columnHeaders);
            const std::string& cell = drill.table.Cells(column, row);
            if (!reached) {
                EXPECT_EQ(cell, previous.Cells(column, row)) << column << ", " << row;
            } else if (column == 0) {
                EXPECT_EQ(cell, drill.rows.Strings(row - 1)) << row;
            } else {
                EXPECT_EQ(std::stoi(cell), std::stoi(top[column]) + std::stoi(drill.rows.Strings(row - 1)))
                    << column << ", " << row;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateDrillWithShortList,
    ::testing::Values(
        ShortListCase{"ColumnHeadersShort", {SeedMissingZero, SeedMissingZero, SeedMissingZero, SeedMissingZero,
                                             SeedMissingZero, 0},
                      "'' は整数ではありません", 4, 0},
        ShortListCase{"RowHeadersShort", {0, 0, 0, 0, 0, SeedMissingZero},
                      "リストのインデックスが範囲を超えています (4)", 5, 4},
        ShortListCase{"BothShortColumnsFailFirst", {SeedMissingZero}, "'' は整数ではありません", 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace drill
