#include "window/drill_window.h"

#include "controls/error_box.h"
#include "controls/aligned_edit.h"
#include "drill/clock.h"
#include "controls/colors.h"
#include "drill/grading.h"
#include "window/focus_request.h"
#include "window/fonts.h"
#include "window/window_definition.h"
#include "window/frame_extents.h"
#include "hints/hint_controller.h"
#include "hints/hint_window.h"
#include "window/logo_image.h"
#include "resources/logo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <optional>
#include <typeinfo>

namespace ui {
namespace {

using namespace drill;

// Grading's marks as the cell shows them: a filled cell turns aqua, and an
// empty or wrong one gets red text; a right one keeps its text colour.
class EditCell : public AnswerCell {
public:
    explicit EditCell(TAlignedEdit* edit) : edit_(edit) {}
    std::string Text() const override { return edit_->text().toStdString(); }
    void AddMark(Mark mark) override
    {
        switch (mark) {
        case Mark::Filled: edit_->SetColor(clAqua); break;
        case Mark::Empty:
        case Mark::Wrong: edit_->SetFontColor(clRed); break;
        case Mark::Right: break;
        }
    }

private:
    TAlignedEdit* edit_;
};

class LabelDisplay : public ClockDisplay {
public:
    explicit LabelDisplay(TLabel* label) : label_(label) {}
    void SetCaption(const std::string& text) override { label_->SetCaption(QString::fromStdString(text)); }

private:
    TLabel* label_;
};

bool IsTabStop(const QWidget* w) { return w->focusPolicy() & Qt::TabFocus; }

// One step at a time from `from` (or from the end the direction starts at,
// when `from` is not in the list) until `accept` takes an entry; the start is
// tried last, so an only candidate keeps the focus.
QWidget* Walk(const std::vector<QWidget*>& list, QWidget* from, bool forward,
              const std::function<bool(QWidget*)>& accept)
{
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    const auto it = std::find(list.begin(), list.end(), from);
    const int start = it != list.end() ? int(it - list.begin()) : (forward ? n - 1 : 0);
    for (int step = 1; step <= n; ++step) {
        const int i = ((start + (forward ? step : -step)) % n + n) % n;
        if (accept(list[i]))
            return list[i];
    }
    return nullptr;
}

// A plain top-level QWidget is offered to screen readers as a "filler" with
// the title as its name; the window is a window ("frame" on the bus).
QAccessibleInterface* FormAccessible(const QString&, QObject* object)
{
    if (auto* form = dynamic_cast<TForm1*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

TForm1::TForm1(Counters counters)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      counters_(std::move(counters)), random_(counters_.performanceCounter, counters_.tickCount)
{
    // Factories are the process's, not the window's: installed once.
    [[maybe_unused]] static const bool accessibleWindow = (QAccessible::installFactory(FormAccessible), true);
    setObjectName("Form1");
    setWindowTitle(FormCaption);
    setFont(MakeFont(Face::PGothic, 12));
    setAttribute(Qt::WA_QuitOnClose);
    CreateControls();
    WireHandlers();
    UpdateAccessibleNames();
    qApp->installEventFilter(new PendingFocusFlusher(this));
    Dispatch([this] { FormCreate(this); });
}

TForm1::~TForm1() = default;

void TForm1::CreateControls()
{
    Panel2 = new TPanel(this);
    Panel2->setObjectName("Panel2");
    Panel2->SetColor(clMoneyGreen);
    Panel2->setGeometry(0, 0, ClientWidth, ClientHeight);

    for (const ControlDef& def : FormDefinition()) {
        QWidget* w = nullptr;
        switch (def.kind) {
        case ControlKind::Hidden:
            continue; // the drill data lives in ListBox1, ListBox2 and StringGrid1 above
        case ControlKind::Label: {
            auto* label = new TLabel(Panel2);
            label->SetColors(def.color, def.fontColor);
            w = label;
            break;
        }
        case ControlKind::Image: {
            auto* image = new TImage(Panel2);
            image->LoadPicture(LogoJpeg());
            w = image;
            break;
        }
        case ControlKind::Button: {
            auto* button = new TButton(Panel2);
            button->setText(QString::fromUtf8(def.text));
            w = button;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new TListBox(Panel2, ListBox3ItemHeight);
            list->SetColors(def.color, def.fontColor);
            w = list;
            break;
        }
        case ControlKind::StaticText: {
            auto* tile = new TStaticText(Panel2);
            tile->SetColor(def.color);
            tile->SetFontColor(def.fontColor);
            tile->SetCaption(QString::fromUtf8(def.text));
            staticTexts_[QString(def.name).mid(10).toInt()] = tile;
            w = tile;
            break;
        }
        case ControlKind::AlignedEdit: {
            auto* edit = new TAlignedEdit(Panel2);
            edit->SetAlignment(taCenter);
            edit->SetMaxLength(2);
            edit->SetColor(def.color);
            edit->SetFontColor(def.fontColor);
            edits_.push_back(edit);
            w = edit;
            break;
        }
        }
        w->setObjectName(def.name);
        w->setFont(MakeFont(def.face, def.fontPx, def.bold));
        w->setGeometry(def.left, def.top, def.width, def.height);
        if (def.hint) {
            w->setProperty("Hint", QString::fromUtf8(def.hint));
            w->setProperty("ShowHint", true);
        }
        if (def.tab >= 0)
            tabOrder_[def.tab] = w;
        if (auto* label = dynamic_cast<TLabel*>(w))
            label->SetCaption(QString::fromUtf8(def.text));
    }

    Label1 = Panel2->findChild<TLabel*>("Label1");
    Label2 = Panel2->findChild<TLabel*>("Label2");
    Label3 = Panel2->findChild<TLabel*>("Label3");
    Label4 = Panel2->findChild<TLabel*>("Label4");
    Label5 = Panel2->findChild<TLabel*>("Label5");
    Image1 = Panel2->findChild<TImage*>("Image1");
    Button1 = Panel2->findChild<TButton*>("Button1");
    Button2 = Panel2->findChild<TButton*>("Button2");
    Button3 = Panel2->findChild<TButton*>("Button3");
    ListBox3 = Panel2->findChild<TListBox*>("ListBox3");
    Timer1 = new TTimer(this, ClockPeriodMs);
    Timer1->setObjectName("Timer1");
}

void TForm1::WireHandlers()
{
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
    Button3->OnClick = [this](QObject* s) { Button3Click(s); };
    Button3->OnEnter = [this](QObject* s) { Button3Enter(s); };
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    for (TButton* b : {Button1, Button2, Button3})
        b->OnArrow = [this](QWidget* from, bool forward) { ArrowWalk(from, forward); };
    for (TAlignedEdit* edit : edits_) {
        edit->OnEnter = [this](QObject* s) { Dispatch([&] { Edit99Enter(s); }); };
        edit->OnExit = [this](QObject* s) { Dispatch([&] { Edit99Exit(s); }); };
        edit->OnKeyPress = [this](QObject* s, char32_t& key) { Dispatch([&] { Edit1KeyPress(s, key); }); };
    }
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
}

TAlignedEdit* TForm1::Edit(int k) const { return edits_.at(k - 1); }

TStaticText* TForm1::StaticText(int i) const { return staticTexts_.at(i); }

void TForm1::FormCreate(QObject*)
{
    setFixedSize(ClientWidth, ClientHeight);
    Hints().SetHintWindowClass<TMyHintWindow>();
    Hints().SetShowHint(false);
    Hints().SetShowHint(true);
}

void TForm1::Button2Click(QObject*)
{
    for (QObject* child : Panel2->children()) {
        if (auto* edit = dynamic_cast<TAlignedEdit*>(child)) {
            edit->SetColor(clInfoBk);
            edit->SetFontColor(clTeal);
            edit->setText(QString());
        }
    }
    GenerateDrill(random_, ListBox1, ListBox2, StringGrid1);
    for (int c = 1; c <= 5; ++c)
        StaticText(c + 1)->SetCaption(QString::fromStdString(StringGrid1.Cells(c, 0)));
    for (int r = 1; r <= 5; ++r)
        StaticText(r + 11)->SetCaption(QString::fromStdString(StringGrid1.Cells(0, r)));
    UpdateAccessibleNames();
    Edit(1)->setFocus(Qt::OtherFocusReason);
    LabelDisplay display(Label1);
    StartClock(*Timer1, display, counters_.tickCount);
}

void TForm1::Button3Enter(QObject*) { StopClock(*Timer1); }

void TForm1::Button3Click(QObject*)
{
    std::vector<EditCell> adapters(edits_.begin(), edits_.end());
    AnswerCell* cells[AnswerCellCount];
    for (int k = 0; k < AnswerCellCount; ++k)
        cells[k] = &adapters[k];
    Grade(cells, StringGrid1, Label1->Caption().toStdString(), *ListBox3);
    Button2->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button1Click(QObject*) { close(); }

void TForm1::Timer1Timer(QObject*)
{
    LabelDisplay display(Label1);
    UpdateClock(*Timer1, display, counters_.tickCount);
}

void TForm1::Edit1KeyPress(QObject*, char32_t& Key)
{
    if (Key == 13) {
        PostNextControl(this, true);
        Key = 0;
    } else if (!((Key >= u'0' && Key <= u'9') || Key == 8)) {
        Key = 0;
    }
}

void TForm1::Edit99Enter(QObject* Sender)
{
    auto* cell = static_cast<TAlignedEdit*>(Sender);
    cell->SetColor(clLime);
    SetHeaderColors(cell, clLime);
}

void TForm1::Edit99Exit(QObject* Sender)
{
    auto* cell = static_cast<TAlignedEdit*>(Sender);
    cell->SetColor(clInfoBk);
    SetHeaderColors(cell, clBtnFace);
}

// A header belongs to a cell by position alone: same left (its column) or
// same top (its row).
void TForm1::SetHeaderColors(const QWidget* cell, TColor color)
{
    for (QObject* child : Panel2->children()) {
        // Runs twice at every Enter over every child: the exact type is
        // compared, which costs a fraction of a dynamic_cast.
        if (typeid(*child) != typeid(TStaticText))
            continue;
        auto* tile = static_cast<TStaticText*>(child);
        if (tile->x() == cell->x() || tile->y() == cell->y())
            tile->SetColor(color);
    }
}

std::vector<QWidget*> TForm1::TabOrderList() const
{
    std::vector<QWidget*> list{Panel2};
    for (const auto& [tab, w] : tabOrder_)
        list.push_back(w);
    return list;
}

bool TForm1::SelectNext(bool forward)
{
    QWidget* next = Walk(TabOrderList(), focusWidget(), forward, [this](QWidget* w) {
        return w->isVisibleTo(this) && w->isEnabledTo(this) && IsTabStop(w);
    });
    if (!next)
        return false;
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TForm1::ArrowWalk(QWidget* from, bool forward)
{
    std::vector<QWidget*> children = TabOrderList();
    children.erase(children.begin()); // Panel2 itself
    QWidget* next = Walk(children, from, forward,
                         [this](QWidget* w) { return w->isVisibleTo(this) && w->isEnabledTo(this); });
    if (next)
        next->setFocus(Qt::OtherFocusReason);
}

// Accessibility. The tiles carry no visible label beyond one digit, so each
// answer cell is named by the sum it asks for, read from the header tiles
// above it and left of it, in the words the child hears ("3 たす 2"). Until
// the first drill the headers are empty and a cell is only "こたえ" (answer).
void TForm1::UpdateAccessibleNames()
{
    for (const auto& [i, tile] : staticTexts_)
        tile->setAccessibleName(i == 1 ? QStringLiteral("たす") : tile->Caption());
    for (int k = 1; k <= AnswerCellCount; ++k) {
        const QString column = StaticText((k - 1) % 5 + 2)->Caption();
        const QString row = StaticText((k - 1) / 5 + 12)->Caption();
        Edit(k)->setAccessibleName(column.isEmpty() || row.isEmpty()
                                       ? QStringLiteral("こたえ")
                                       : column + QStringLiteral(" たす ") + row);
    }
}

bool TForm1::event(QEvent* e)
{
    if (e->type() == NextControlEvent::EventType()) {
        const bool forward = static_cast<NextControlEvent*>(e)->Forward();
        Dispatch([&] { SelectNext(forward); });
        return true;
    }
    return QWidget::event(e);
}

bool TForm1::focusNextPrevChild(bool next)
{
    SelectNext(next);
    return true;
}

void TForm1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (centred_)
        return;
    centred_ = true;
    // The window is centred by its outer size, frame included. The window
    // manager adds the frame only when the window is mapped, which is after
    // this event, so the frame is asked for beforehand: placed by what the
    // toolkit knows now, the frame would be missing from the sum.
    const QRect desktop = screen() ? screen()->virtualGeometry() : QRect();
    std::optional<QMargins> frame = FrameExtentsBeforeMapping(*this);
    if (!frame) {
        // Whatever the toolkit knows of the frame: nothing on a first showing.
        const QRect inner = geometry(), outer = frameGeometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    const QSize outer = size().grownBy(*frame);
    const QPoint outerTopLeft(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
                              desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
    setGeometry(QRect(outerTopLeft + QPoint(frame->left(), frame->top()), size()));
}

void TForm1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Panel2->setGeometry(rect());
}

} // namespace ui
