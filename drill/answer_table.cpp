#include "drill/answer_table.h"

#include "drill/errors.h"
#include "drill/int_text.h"
#include "drill/random_source.h"
#include "drill/verify.h"

#include <algorithm>

namespace koropon::drill {

namespace {

constexpr int kHeaderCount = 5;
constexpr int kTriesPerSlot = 100;

void verifyCell(int column, int row)
{
    verify(column >= 0 && column < AnswerTable::kSize && row >= 0 && row < AnswerTable::kSize,
           "answer table cell outside 0..5");
}

} // namespace

bool HeaderList::contains(std::string_view text) const
{
    return std::find(items_.begin(), items_.end(), text) != items_.end();
}

const std::string& HeaderList::at(int index) const
{
    if (index < 0 || index >= count())
        throw StringListError("リストのインデックスが範囲を超えています ("
                               + std::to_string(index) + ")");
    return items_[static_cast<std::size_t>(index)];
}

const std::string& AnswerTable::cells(int column, int row) const
{
    verifyCell(column, row);
    return cells_[row][column];
}

void AnswerTable::setCell(int column, int row, std::string text)
{
    verifyCell(column, row);
    cells_[row][column] = std::move(text);
}

void AnswerTable::setRow(int row, const std::vector<std::string>& items)
{
    verifyCell(0, row);
    verify(items.size() <= kSize, "a table row holds at most six texts");
    auto& cells = cells_[row];
    std::fill(cells.begin(), cells.end(), std::string());
    std::copy(items.begin(), items.end(), cells.begin());
}

void drawHeaderList(RandomSource& random, HeaderList& list, int base)
{
    for (int slot = 0; slot < kHeaderCount; ++slot) {
        random.reseed();
        for (int attempt = 0; attempt < kTriesPerSlot; ++attempt) {
            std::string text = integerToText(static_cast<std::int32_t>(random.randomBelow(kHeaderCount)) + base);
            if (!list.contains(text)) {
                list.add(std::move(text));
                break;
            }
        }
    }
}

void generateDrill(RandomSource& random, HeaderList& columns, HeaderList& rows, AnswerTable& table)
{
    columns.clear();
    rows.clear();
    drawHeaderList(random, columns, 0);
    drawHeaderList(random, rows, 1);

    std::vector<std::string> topRow{"+"};
    for (int i = 0; i < columns.count(); ++i) topRow.push_back(columns.at(i));
    table.setRow(0, topRow);

    // A short header list stops this loop part-way: the column headers are
    // read back from row 0, where a missing one is the empty text, and the
    // row headers from their list, where a missing one is a bad index.
    for (int row = 1; row <= kHeaderCount; ++row) {
        table.setCell(0, row, rows.at(row - 1));
        for (int column = 1; column <= kHeaderCount; ++column) {
            const std::int32_t columnHeader = textToInteger(table.cells(column, 0));
            const std::int32_t rowHeader = textToInteger(rows.at(row - 1));
            table.setCell(column, row, integerToText(columnHeader + rowHeader));
        }
    }
}

} // namespace koropon::drill
