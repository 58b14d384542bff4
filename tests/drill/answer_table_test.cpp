#include "drill/answer_table.h"
#include "drill/errors.h"
#include "drill/random_source.h"

#include "tests/drill/fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace koropon::drill {
namespace {

using testing::constantCounter;
using testing::constantTicks;
using testing::sequenceCounter;
using Texts = std::vector<std::string>;

// From this seed the next 100 draws of randomBelow(5) never give 0, so a
// list drawn with it reseeded every slot ends one entry short.
constexpr std::uint64_t kSeedMissingZero = 381799145;

Texts entries(const HeaderList& list)
{
    Texts texts;
    for (int i = 0; i < list.count(); ++i) texts.push_back(list.at(i));
    return texts;
}

Texts rowTexts(const AnswerTable& table, int row)
{
    Texts texts;
    for (int column = 0; column < AnswerTable::kSize; ++column) texts.push_back(table.cells(column, row));
    return texts;
}

Texts columnTexts(const AnswerTable& table, int column)
{
    Texts texts;
    for (int row = 0; row < AnswerTable::kSize; ++row) texts.push_back(table.cells(column, row));
    return texts;
}

struct Drill {
    explicit Drill(PerformanceCounter counter) : random(std::move(counter), constantTicks(0)) {}

    void generate() { generateDrill(random, columns, rows, table); }

    RandomSource random;
    HeaderList columns;
    HeaderList rows;
    AnswerTable table;
};

TEST(AnswerTable, EveryCellStartsEmpty)
{
    const AnswerTable table;
    for (int row = 0; row < AnswerTable::kSize; ++row) EXPECT_EQ(rowTexts(table, row), Texts(6, "")) << row;
}

TEST(AnswerTable, SetRowEmptiesTheRowAndFillsItFromTheLeft)
{
    AnswerTable table;
    table.setRow(0, {"a", "b", "c", "d", "e", "f"});
    table.setRow(0, {"+", "1"});
    EXPECT_EQ(rowTexts(table, 0), (Texts{"+", "1", "", "", "", ""}));
}

TEST(HeaderList, ReadingPastTheEndNamesTheZeroBasedIndex)
{
    HeaderList list;
    list.add("3");
    EXPECT_EQ(list.at(0), "3");
    for (const int index : {1, 4, -1}) {
        try {
            list.at(index);
            ADD_FAILURE() << "read index " << index;
        } catch (const StringListError& e) {
            EXPECT_EQ(e.what(), "リストのインデックスが範囲を超えています (" + std::to_string(index) + ")");
        }
    }
}

TEST(generateDrill, SeedZeroGivesTheKnownBoard)
{
    Drill drill(constantCounter(0));
    drill.generate();

    EXPECT_EQ(entries(drill.columns), (Texts{"0", "4", "1", "3", "2"}));
    EXPECT_EQ(entries(drill.rows), (Texts{"1", "5", "2", "4", "3"}));
    const Texts board[] = {
        {"+", "0", "4", "1", "3", "2"},
        {"1", "1", "5", "2", "4", "3"},
        {"5", "5", "9", "6", "8", "7"},
        {"2", "2", "6", "3", "5", "4"},
        {"4", "4", "8", "5", "7", "6"},
        {"3", "3", "7", "4", "6", "5"},
    };
    for (int row = 0; row < AnswerTable::kSize; ++row) EXPECT_EQ(rowTexts(drill.table, row), board[row]) << row;
}

TEST(generateDrill, RedrawRewritesEveryCellFromTheNewHeaders)
{
    Drill drill(sequenceCounter({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12345}));
    drill.generate();
    drill.generate();

    EXPECT_EQ(entries(drill.columns), (Texts{"1", "0", "2", "3", "4"}));
    EXPECT_EQ(entries(drill.rows), (Texts{"2", "1", "3", "4", "5"}));
    EXPECT_EQ(rowTexts(drill.table, 0), (Texts{"+", "1", "0", "2", "3", "4"}));
    EXPECT_EQ(columnTexts(drill.table, 0), (Texts{"+", "2", "1", "3", "4", "5"}));
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            EXPECT_EQ(std::stoi(drill.table.cells(column, row)),
                      std::stoi(drill.table.cells(column, 0)) + std::stoi(drill.table.cells(0, row)))
                << column << ", " << row;
}

TEST(generateDrill, ReseedsOncePerSlotNotPerTry)
{
    // Seed 0 makes slots retry after duplicates (its draws begin 0, 0, 4, ...),
    // yet each list takes exactly five counter reads.
    const auto reads = std::make_shared<int>(0);
    Drill drill(sequenceCounter({0}, reads));
    drill.generate();
    EXPECT_EQ(*reads, 10);
}

TEST(drawHeaderList, SlotThatOnlyHitsTakenValuesAddsNothingAndTheNextSlotsRun)
{
    const auto reads = std::make_shared<int>(0);
    RandomSource random(sequenceCounter({kSeedMissingZero, 0}, reads), constantTicks(0));
    HeaderList list;
    for (const char* taken : {"1", "2", "3", "4"}) list.add(taken);

    drawHeaderList(random, list, 0);

    EXPECT_EQ(entries(list), (Texts{"1", "2", "3", "4", "0"}));
    EXPECT_EQ(*reads, 5);
    // Slots 3 to 5 found the list full; the last one spent exactly 100 tries.
    RandomSource replay(constantCounter(0), constantTicks(0));
    replay.reseed();
    for (int i = 0; i < 100; ++i) replay.randomBelow(5);
    EXPECT_EQ(random.seed(), replay.seed());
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
    Drill drill(sequenceCounter(seeds));
    drill.generate();
    const AnswerTable previous = drill.table;

    try {
        drill.generate();
        ADD_FAILURE() << "generation completed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), std::string(c.message));
    }

    ASSERT_EQ(drill.columns.count(), c.columnHeaders);
    Texts top{"+"};
    for (const auto& header : entries(drill.columns)) top.push_back(header);
    top.resize(AnswerTable::kSize);
    EXPECT_EQ(rowTexts(drill.table, 0), top);

    for (int row = 1; row <= 5; ++row) {
        for (int column = 0; column <= 5; ++column) {
            const bool columnFailedHere = c.columnHeaders < 5 && row == 1;
            const bool reached = row <= c.rowsRebuilt || (columnFailedHere && column <= c.columnHeaders);
            const std::string& cell = drill.table.cells(column, row);
            if (!reached) {
                EXPECT_EQ(cell, previous.cells(column, row)) << column << ", " << row;
            } else if (column == 0) {
                EXPECT_EQ(cell, drill.rows.at(row - 1)) << row;
            } else {
                EXPECT_EQ(std::stoi(cell), std::stoi(top[column]) + std::stoi(drill.rows.at(row - 1)))
                    << column << ", " << row;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateDrillWithShortList,
    ::testing::Values(
        ShortListCase{"ColumnHeadersShort", {kSeedMissingZero, kSeedMissingZero, kSeedMissingZero, kSeedMissingZero,
                                             kSeedMissingZero, 0},
                      "'' は整数ではありません", 4, 0},
        ShortListCase{"RowHeadersShort", {0, 0, 0, 0, 0, kSeedMissingZero},
                      "リストのインデックスが範囲を超えています (4)", 5, 4},
        ShortListCase{"BothShortColumnsFailFirst", {kSeedMissingZero}, "'' は整数ではありません", 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace koropon::drill
