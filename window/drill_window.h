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

class TAlignedEdit;
class TImage;

namespace ui {

class TForm1 : public QWidget {
public:
    struct Counters {
        drill::TickCounter tickCount;
        drill::PerformanceCounter performanceCounter;
    };
    static Counters PlatformCounters()
    {
        return {drill::PlatformTickCount(), drill::PlatformPerformanceCounter()};
    }

    explicit TForm1(Counters counters = PlatformCounters());
    ~TForm1() override;

    // Controls, under the names the window definition gives them.
    TPanel* Panel2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TListBox* ListBox3 = nullptr;
    TTimer* Timer1 = nullptr;
    TAlignedEdit* Edit(int k) const;          // Edit1..Edit25
    TStaticText* StaticText(int i) const;     // StaticText1..6, 12..16

    // The drill: column headers, row headers and the answer table.
    drill::HeaderList ListBox1;
    drill::HeaderList ListBox2;
    drill::AnswerTable StringGrid1;
    drill::RandomSource& Random() { return random_; }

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
    std::vector<QWidget*> TabOrderList() const;
    // Moves the focus by the window's focus walk; false if nothing took it.
    bool SelectNext(bool forward);

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateControls();
    void WireHandlers();
    void SetHeaderColors(const QWidget* cell, drill::TColor color);
    void ArrowWalk(QWidget* from, bool forward);
    // What a screen reader says for each tile; run whenever the headers change.
    void UpdateAccessibleNames();

    Counters counters_;
    drill::RandomSource random_;
    std::map<int, QWidget*> tabOrder_;  // tab place -> control
    std::vector<TAlignedEdit*> edits_;
    std::map<int, TStaticText*> staticTexts_;
    bool centred_ = false;
};

} // namespace ui
