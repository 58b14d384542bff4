#include "drill/answer_table.h"

#include "drill/errors.h"
#include "drill/int_text.h"
#include "drill/random_source.h"
#include "drill/verify.h"

#include <algorithm>

namespace drill {

namespace {

constexpr int HeaderCount = 5;
constexpr int TriesPerSlot = 100;

void VerifyCell(int column, int row)
{
    Verify(column >= 0 && column < AnswerTable::Size && row >= 0 && row < AnswerTable::Size,
           "answer table cell outside 0..5");
}

} // namespace

bool HeaderList::Contains(std::string_view text) const
{
    return std::find(items_.begin(), items_.end(), text) != items_.end();
}

const std::string& HeaderList::Strings(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError("リストのインデックスが範囲を超えています ("
                               + std::to_string(index) + ")");
    return items_[static_cast<std::size_t>(index)];
}

const std::string& AnswerTable::Cells(int column, int row) const
{
    VerifyCell(column, row);
    return cells_[row][column];
}

void AnswerTable::SetCell(int column, int row, std::string text)
{
    VerifyCell(column, row);
    cells_[row][column] = std::move(text);
}

void AnswerTable::SetRow(int row, const std::vector<std::string>& items)
{
    VerifyCell(0, row);
    Verify(items.size() <= Size, "a table row holds at most six texts");
    auto& cells = cells_[row];
    std::fill(cells.begin(), cells.end(), std::string());
    std::copy(items.begin(), items.end(), cells.begin());
}

void DrawHeaderList(RandomSource& random, HeaderList& list, int base)
{
    for (int slot = 0; slot < HeaderCount; ++slot) {
        random.Reseed();
        for (int attempt = 0; attempt < TriesPerSlot; ++attempt) {
            std::string text = IntegerToText(static_cast<std::int32_t>(random.RandomBelow(HeaderCount)) + base);
            if (!list.Contains(text)) {
                list.Add(std::move(text));
                break;
            }
        }
    }
}

void GenerateDrill(RandomSource& random, HeaderList& columns, HeaderList& rows, AnswerTable& table)
{
    columns.Clear();
    rows.Clear();
    DrawHeaderList(random, columns, 0);
    DrawHeaderList(random, rows, 1);

    std::vector<std::string> topRow{"+"};
    for (int i = 0; i < columns.Count(); ++i) topRow.push_back(columns.Strings(i));
    table.SetRow(0, topRow);

    // A short header list stops this loop part-way: the column headers are
    // read back from row 0, where a missing one is the empty text, and the
    // row headers from their list, where a missing one is a bad index.
    for (int row = 1; row <= HeaderCount; ++row) {
        table.SetCell(0, row, rows.Strings(row - 1));
        for (int column = 1; column <= HeaderCount; ++column) {
            const std::int32_t columnHeader = TextToInteger(table.Cells(column, 0));
            const std::int32_t rowHeader = TextToInteger(rows.Strings(row - 1));
            table.SetCell(column, row, IntegerToText(columnHeader + rowHeader));
        }
    }
}

} // namespace drill
