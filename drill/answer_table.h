// The drill model: the column and row header lists and the 6 x 6 answer
// table, and the drawing of a new drill into them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace koropon::drill {

class RandomSource;

// An ordered list of texts; entries are appended at the end and keep their
// place.
class HeaderList {
public:
    void clear() { items_.clear(); }
    void add(std::string text) { items_.push_back(std::move(text)); }
    bool contains(std::string_view text) const;
    int count() const { return static_cast<int>(items_.size()); }
    // Zero-based; an index outside 0..count()-1 raises StringListError
    // "リストのインデックスが範囲を超えています (<index>)".
    const std::string& at(int index) const;

private:
    std::vector<std::string> items_;
};

// cells (column, row), both 0..5. Every cell starts as the empty text.
class AnswerTable {
public:
    static constexpr int kSize = 6;

    const std::string& cells(int column, int row) const;
    void setCell(int column, int row, std::string text);
    // Empties row `row` and fills it from the left with `items`
    // (at most kSize of them).
    void setRow(int row, const std::vector<std::string>& items);

private:
    std::array<std::array<std::string, kSize>, kSize> cells_{}; // [row][column]
};

// Fills `list` by five drawing slots of up to 100 tries each, one reseed per
// slot; values are base..base+4. A slot whose tries all hit taken values adds
// nothing.
void drawHeaderList(RandomSource& random, HeaderList& list, int base);

// Draws a new drill: column headers 0..4, row headers 1..5, and the table of
// their sums. A short header list makes it fail part-way (ConvertError or
// StringListError), leaving the cells it did not reach as they were.
void generateDrill(RandomSource& random, HeaderList& columns, HeaderList& rows,
                   AnswerTable& table);

} // namespace koropon::drill
