// The main window: the addition board, the clock, the three buttons and the
// history list, with the handlers that tie them to the drill engine.
#pragma once

#include "drill/answer_table.h"
#include "drill/counters.h"
#include "drill/random_source.h"
#include "window/board_widgets.h"
#include "window/clock_timer.h"

#include <QWidget>

#include <map>
#include <vector>

namespace koropon::controls {
class AlignedEdit;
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

    // Controls, under the names the window definition gives them.
    BoardPanel* Panel2 = nullptr;
    OpaqueLabel* Label1 = nullptr;
    OpaqueLabel* Label2 = nullptr;
    OpaqueLabel* Label3 = nullptr;
    OpaqueLabel* Label4 = nullptr;
    OpaqueLabel* Label5 = nullptr;
    LogoImage* Image1 = nullptr;
    DrillButton* Button1 = nullptr;
    DrillButton* Button2 = nullptr;
    DrillButton* Button3 = nullptr;
    HistoryListBox* ListBox3 = nullptr;
    ClockTimer* Timer1 = nullptr;
    controls::AlignedEdit* Edit(int k) const;          // Edit1..Edit25
    HeaderTile* StaticText(int i) const;     // StaticText1..6, 12..16

    // The drill: column headers, row headers and the answer table.
    drill::HeaderList ListBox1;
    drill::HeaderList ListBox2;
    drill::AnswerTable StringGrid1;
    drill::RandomSource& randomSource() { return random_; }

    // Handlers.
    void FormCreate(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button3Enter(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Edit99Enter(QObject* Sender);
    void Edit99Exit(QObject* Sender);
    void Edit1KeyPress(QObject* Sender, char32_t& Key);
    void Timer1Timer(QObject* Sender);

    // Panel2 and its windowed children in tab order.
    std::vector<QWidget*> tabOrderList() const;
    // Moves the focus by the window's focus walk; false if nothing took it.
    bool selectNext(bool forward);

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void createControls();
    void wireHandlers();
    void setHeaderColors(const QWidget* cell, controls::Color color);
    void arrowWalk(QWidget* from, bool forward);
    // What a screen reader says for each tile; run whenever the headers change.
    void updateAccessibleNames();

    Counters counters_;
    drill::RandomSource random_;
    std::map<int, QWidget*> tabOrder_;  // tab place -> control
    std::vector<controls::AlignedEdit*> edits_;
    std::map<int, HeaderTile*> staticTexts_;
    bool centred_ = false;
};

} // namespace koropon::window
