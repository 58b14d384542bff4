// The main window: the addition board, the clock, the three buttons and the
// history list, with the handlers that tie them to the drill engine.
#pragma once

#include "drill/answer_table.h"
#include "drill/counters.h"
#include "drill/random_source.h"
#include "window/board_widgets.h"
#include "window/clock_timer.h"
#include "window/window_definition.h"

#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace koropon::controls {
class AlignedEdit;
}
namespace koropon::desktop {
class CurrentControlTracker;
}

namespace koropon::window {

class LogoImage;

class DrillWindow : public QWidget {
public:
    struct Counters {
        drill::TickCounter tickCount;
        drill::PerformanceCounter performanceCounter;
    };
    static Counters platformCounters()
    {
        return {drill::platformTickCount(), drill::platformPerformanceCounter()};
    }

    explicit DrillWindow(Counters counters = platformCounters());
    ~DrillWindow() override;

    // The controls by role. Each keeps the window definition's name as its
    // objectName ("Button2", "Edit7", "StaticText13" ...), by which the
    // system tests find it.
    BoardPanel* board() const { return board_; }
    OpaqueLabel* clockLabel() const { return clockLabel_; }
    LogoImage* logo() const { return logo_; }
    DrillButton* startButton() const { return startButton_; }
    DrillButton* gradeButton() const { return gradeButton_; }
    DrillButton* quitButton() const { return quitButton_; }
    HistoryListBox* historyList() const { return historyList_; }
    ClockTimer* clockTimer() const { return clockTimer_; }
    HeaderTile* cornerTile() const { return cornerTile_; }
    // 1 <= column <= 5, 1 <= row <= 5.
    HeaderTile* columnHeader(int column) const { return columnHeaderTiles_.at(column - 1); }
    HeaderTile* rowHeader(int row) const { return rowHeaderTiles_.at(row - 1); }
    // The corner, then the column headers, then the row headers.
    std::vector<HeaderTile*> headerTiles() const;
    controls::AlignedEdit* answerCell(int row, int column) const;
    // The 25 answer cells row by row, the order Enter walks them in.
    const std::vector<controls::AlignedEdit*>& answerCells() const { return answerCells_; }

    // The drill: column headers, row headers and the answer table.
    const drill::HeaderList& columnHeaders() const { return columnHeaders_; }
    const drill::AnswerTable& answers() const { return answers_; }

    // The control that has the focus, or would have it were the window
    // active; null when none has. The tracker says when it changes.
    QWidget* currentControl() const;
    desktop::CurrentControlTracker& currentControlTracker() const { return *currentControl_; }

    // Handlers. createControls() connects each through controls::dispatch, the
    // one place where an exception becomes the error box.
    void onCreated();
    void onStartClicked();
    void onGradeFocused();
    void onGradeClicked();
    void onQuitClicked();
    // The current control changed: the old one is left, then the new one
    // entered. Switching windows changes neither.
    void onCurrentControlChanged(QWidget* previous, QWidget* current);
    // The answer cell answerCells()[cell] became, or stopped being, the
    // current control.
    void onCellEntered(int cell);
    void onCellLeft(int cell);
    // Enter moves on and is refused; digits and Backspace pass; every other
    // character is refused.
    std::optional<char32_t> filterCellKey(char32_t key);
    void onClockTick();

    // The board and its windowed children in tab order.
    std::vector<QWidget*> tabOrderList() const;
    // Moves the focus by the window's focus walk; false if nothing took it.
    bool selectNext(Direction direction);

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Builds every control of the window definition, keeps it by its role and
    // connects its handlers, in one loop over the table.
    void createControls();
    QWidget* createControl(const ControlDef& def);
    void setHeaderColors(int cell, controls::Color color);
    void arrowWalk(QWidget* from, Direction direction);
    // A button's description: its hint, after the news a screen reader is to
    // say with the button (the stopped time on the grade button, the result
    // on the start button) when there is any.
    void describeButton(DrillButton* button, const QString& news);
    // What a screen reader says for each tile; run whenever the headers change.
    void updateAccessibleNames();

    // Answer cell (row, column), both 1..5, is answerCells_[cellIndex(row, column)].
    static int cellIndex(int row, int column);
    // The index of the answer cell `w` is, or -1.
    int cellIndexOf(const QWidget* w) const;

    Counters counters_;
    drill::RandomSource random_;
    std::map<int, QWidget*> tabOrder_;  // tab place -> control
    BoardPanel* board_ = nullptr;
    OpaqueLabel* clockLabel_ = nullptr;
    LogoImage* logo_ = nullptr;
    DrillButton* startButton_ = nullptr;
    DrillButton* gradeButton_ = nullptr;
    DrillButton* quitButton_ = nullptr;
    HistoryListBox* historyList_ = nullptr;
    ClockTimer* clockTimer_ = nullptr;
    desktop::CurrentControlTracker* currentControl_ = nullptr;
    HeaderTile* cornerTile_ = nullptr;
    std::array<HeaderTile*, 5> columnHeaderTiles_{};
    std::array<HeaderTile*, 5> rowHeaderTiles_{};
    std::vector<controls::AlignedEdit*> answerCells_;
    drill::HeaderList columnHeaders_;
    drill::HeaderList rowHeaders_;
    drill::AnswerTable answers_;
    drill::DrillClock clock_;
};

} // namespace koropon::window
