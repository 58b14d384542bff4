#include "window/drill_window.h"

#include "controls/aligned_edit.h"
#include "controls/colors.h"
#include "controls/error_box.h"
#include "drill/clock.h"
#include "drill/grading.h"
#include "hints/hint_controller.h"
#include "hints/hint_window.h"
#include "resources/logo.h"
#include "window/focus_request.h"
#include "window/fonts.h"
#include "window/frame_extents.h"
#include "window/logo_image.h"
#include "window/window_definition.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <optional>
#include <typeinfo>

namespace koropon::window {
namespace {

using namespace drill;
using namespace controls;

// Grading's marks as the cell shows them: a filled cell turns aqua, and an
// empty or wrong one gets red text; a right one keeps its text colour.
class EditCell : public AnswerCell {
public:
    explicit EditCell(AlignedEdit* edit) : edit_(edit) {}
    std::string text() const override { return edit_->text().toStdString(); }
    void addMark(Mark mark) override
    {
        switch (mark) {
        case Mark::Filled: edit_->setColor(kAqua); break;
        case Mark::Empty:
        case Mark::Wrong: edit_->setFontColor(kRed); break;
        case Mark::Right: break;
        }
    }

private:
    AlignedEdit* edit_;
};

class LabelDisplay : public ClockDisplay {
public:
    explicit LabelDisplay(OpaqueLabel* label) : label_(label) {}
    void setCaption(const std::string& text) override { label_->setCaption(QString::fromStdString(text)); }

private:
    OpaqueLabel* label_;
};

bool isTabStop(const QWidget* w) { return w->focusPolicy() & Qt::TabFocus; }

// One step at a time from `from` (or from the end the direction starts at,
// when `from` is not in the list) until `accept` takes an entry; the start is
// tried last, so an only candidate keeps the focus.
QWidget* walk(const std::vector<QWidget*>& list, QWidget* from, bool forward,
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
QAccessibleInterface* formAccessible(const QString&, QObject* object)
{
    if (auto* form = dynamic_cast<DrillWindow*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

DrillWindow::DrillWindow(Counters counters)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      counters_(std::move(counters)), random_(counters_.performanceCounter, counters_.tickCount)
{
    // Factories are the process's, not the window's: installed once.
    [[maybe_unused]] static const bool accessibleWindow = (QAccessible::installFactory(formAccessible), true);
    setObjectName("Form1");
    setWindowTitle(kWindowCaption);
    setFont(makeFont(Face::PGothic, 12));
    setAttribute(Qt::WA_QuitOnClose);
    createControls();
    wireHandlers();
    updateAccessibleNames();
    qApp->installEventFilter(new PendingFocusFlusher(this));
    controls::dispatch([this] { FormCreate(this); });
}

DrillWindow::~DrillWindow() = default;

void DrillWindow::createControls()
{
    Panel2 = new BoardPanel(this);
    Panel2->setObjectName("Panel2");
    Panel2->setColor(kMoneyGreen);
    Panel2->setGeometry(0, 0, kClientWidth, kClientHeight);

    for (const ControlDef& def : formDefinition()) {
        QWidget* w = nullptr;
        switch (def.kind) {
        case ControlKind::Hidden:
            continue; // the drill data lives in ListBox1, ListBox2 and StringGrid1 above
        case ControlKind::Label: {
            auto* label = new OpaqueLabel(Panel2);
            label->setColors(def.color, def.fontColor);
            w = label;
            break;
        }
        case ControlKind::Image: {
            auto* image = new LogoImage(Panel2);
            image->loadPicture(resources::logoJpeg());
            w = image;
            break;
        }
        case ControlKind::Button: {
            auto* button = new DrillButton(Panel2);
            button->setText(QString::fromUtf8(def.text));
            w = button;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new HistoryListBox(Panel2, kHistoryItemHeight);
            list->setColors(def.color, def.fontColor);
            w = list;
            break;
        }
        case ControlKind::StaticText: {
            auto* tile = new HeaderTile(Panel2);
            tile->setColor(def.color);
            tile->setFontColor(def.fontColor);
            tile->setCaption(QString::fromUtf8(def.text));
            staticTexts_[QString(def.name).mid(10).toInt()] = tile;
            w = tile;
            break;
        }
        case ControlKind::AlignedEdit: {
            auto* edit = new AlignedEdit(Panel2);
            edit->setTextAlignment(TextAlignment::Center);
            edit->setMaxChars(2);
            edit->setColor(def.color);
            edit->setFontColor(def.fontColor);
            edits_.push_back(edit);
            w = edit;
            break;
        }
        }
        w->setObjectName(def.name);
        w->setFont(makeFont(def.face, def.fontPx, def.bold));
        w->setGeometry(def.left, def.top, def.width, def.height);
        if (def.hint) {
            w->setProperty("Hint", QString::fromUtf8(def.hint));
            w->setProperty("ShowHint", true);
        }
        if (def.tab >= 0)
            tabOrder_[def.tab] = w;
        if (auto* label = dynamic_cast<OpaqueLabel*>(w))
            label->setCaption(QString::fromUtf8(def.text));
    }

    Label1 = Panel2->findChild<OpaqueLabel*>("Label1");
    Label2 = Panel2->findChild<OpaqueLabel*>("Label2");
    Label3 = Panel2->findChild<OpaqueLabel*>("Label3");
    Label4 = Panel2->findChild<OpaqueLabel*>("Label4");
    Label5 = Panel2->findChild<OpaqueLabel*>("Label5");
    Image1 = Panel2->findChild<LogoImage*>("Image1");
    Button1 = Panel2->findChild<DrillButton*>("Button1");
    Button2 = Panel2->findChild<DrillButton*>("Button2");
    Button3 = Panel2->findChild<DrillButton*>("Button3");
    ListBox3 = Panel2->findChild<HistoryListBox*>("ListBox3");
    Timer1 = new ClockTimer(this, kClockPeriodMs);
    Timer1->setObjectName("Timer1");
}

void DrillWindow::wireHandlers()
{
    Button2->onClick = [this](QObject* s) { Button2Click(s); };
    Button3->onClick = [this](QObject* s) { Button3Click(s); };
    Button3->onEnter = [this](QObject* s) { Button3Enter(s); };
    Button1->onClick = [this](QObject* s) { Button1Click(s); };
    for (DrillButton* b : {Button1, Button2, Button3})
        b->onArrow = [this](QWidget* from, bool forward) { arrowWalk(from, forward); };
    for (AlignedEdit* edit : edits_) {
        edit->onEnter = [this](QObject* s) { controls::dispatch([&] { Edit99Enter(s); }); };
        edit->onExit = [this](QObject* s) { controls::dispatch([&] { Edit99Exit(s); }); };
        edit->onKeyPress = [this](QObject* s, char32_t& key) { controls::dispatch([&] { Edit1KeyPress(s, key); }); };
    }
    Timer1->onTimer = [this](QObject* s) { Timer1Timer(s); };
}

AlignedEdit* DrillWindow::Edit(int k) const { return edits_.at(k - 1); }

HeaderTile* DrillWindow::StaticText(int i) const { return staticTexts_.at(i); }

void DrillWindow::FormCreate(QObject*)
{
    setFixedSize(kClientWidth, kClientHeight);
    hints::hintController().setHintWindowClass<hints::EnlargedHintWindow>();
    hints::hintController().setShowHint(false);
    hints::hintController().setShowHint(true);
}

void DrillWindow::Button2Click(QObject*)
{
    for (QObject* child : Panel2->children()) {
        if (auto* edit = dynamic_cast<AlignedEdit*>(child)) {
            edit->setColor(kInfoBk);
            edit->setFontColor(kTeal);
            edit->setText(QString());
        }
    }
    generateDrill(random_, ListBox1, ListBox2, StringGrid1);
    for (int c = 1; c <= 5; ++c)
        StaticText(c + 1)->setCaption(QString::fromStdString(StringGrid1.cells(c, 0)));
    for (int r = 1; r <= 5; ++r)
        StaticText(r + 11)->setCaption(QString::fromStdString(StringGrid1.cells(0, r)));
    updateAccessibleNames();
    Edit(1)->setFocus(Qt::OtherFocusReason);
    LabelDisplay display(Label1);
    startClock(*Timer1, display, counters_.tickCount);
}

void DrillWindow::Button3Enter(QObject*) { stopClock(*Timer1); }

void DrillWindow::Button3Click(QObject*)
{
    std::vector<EditCell> adapters(edits_.begin(), edits_.end());
    AnswerCell* cells[kAnswerCellCount];
    for (int k = 0; k < kAnswerCellCount; ++k)
        cells[k] = &adapters[k];
    grade(cells, StringGrid1, Label1->caption().toStdString(), *ListBox3);
    Button2->setFocus(Qt::OtherFocusReason);
}

void DrillWindow::Button1Click(QObject*) { close(); }

void DrillWindow::Timer1Timer(QObject*)
{
    LabelDisplay display(Label1);
    updateClock(*Timer1, display, counters_.tickCount);
}

void DrillWindow::Edit1KeyPress(QObject*, char32_t& Key)
{
    if (Key == 13) {
        postNextControl(this, true);
        Key = 0;
    } else if (!((Key >= u'0' && Key <= u'9') || Key == 8)) {
        Key = 0;
    }
}

void DrillWindow::Edit99Enter(QObject* Sender)
{
    auto* cell = static_cast<AlignedEdit*>(Sender);
    cell->setColor(kLime);
    setHeaderColors(cell, kLime);
}

void DrillWindow::Edit99Exit(QObject* Sender)
{
    auto* cell = static_cast<AlignedEdit*>(Sender);
    cell->setColor(kInfoBk);
    setHeaderColors(cell, kBtnFace);
}

// A header belongs to a cell by position alone: same left (its column) or
// same top (its row).
void DrillWindow::setHeaderColors(const QWidget* cell, Color color)
{
    for (QObject* child : Panel2->children()) {
        // Runs twice at every Enter over every child: the exact type is
        // compared, which costs a fraction of a dynamic_cast.
        if (typeid(*child) != typeid(HeaderTile))
            continue;
        auto* tile = static_cast<HeaderTile*>(child);
        if (tile->x() == cell->x() || tile->y() == cell->y())
            tile->setColor(color);
    }
}

std::vector<QWidget*> DrillWindow::tabOrderList() const
{
    std::vector<QWidget*> list{Panel2};
    for (const auto& [tab, w] : tabOrder_)
        list.push_back(w);
    return list;
}

bool DrillWindow::selectNext(bool forward)
{
    QWidget* next = walk(tabOrderList(), focusWidget(), forward, [this](QWidget* w) {
        return w->isVisibleTo(this) && w->isEnabledTo(this) && isTabStop(w);
    });
    if (!next)
        return false;
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DrillWindow::arrowWalk(QWidget* from, bool forward)
{
    std::vector<QWidget*> children = tabOrderList();
    children.erase(children.begin()); // Panel2 itself
    QWidget* next = walk(children, from, forward,
                         [this](QWidget* w) { return w->isVisibleTo(this) && w->isEnabledTo(this); });
    if (next)
        next->setFocus(Qt::OtherFocusReason);
}

// Accessibility. The tiles carry no visible label beyond one digit, so each
// answer cell is named by the sum it asks for, read from the header tiles
// above it and left of it, in the words the child hears ("3 たす 2"). Until
// the first drill the headers are empty and a cell is only "こたえ" (answer).
void DrillWindow::updateAccessibleNames()
{
    for (const auto& [i, tile] : staticTexts_)
        tile->setAccessibleName(i == 1 ? QStringLiteral("たす") : tile->caption());
    for (int k = 1; k <= kAnswerCellCount; ++k) {
        const QString column = StaticText((k - 1) % 5 + 2)->caption();
        const QString row = StaticText((k - 1) / 5 + 12)->caption();
        Edit(k)->setAccessibleName(column.isEmpty() || row.isEmpty()
                                       ? QStringLiteral("こたえ")
                                       : column + QStringLiteral(" たす ") + row);
    }
}

bool DrillWindow::event(QEvent* e)
{
    if (e->type() == NextControlEvent::eventType()) {
        const bool forward = static_cast<NextControlEvent*>(e)->forward();
        controls::dispatch([&] { selectNext(forward); });
        return true;
    }
    return QWidget::event(e);
}

bool DrillWindow::focusNextPrevChild(bool next)
{
    selectNext(next);
    return true;
}

void DrillWindow::showEvent(QShowEvent* e)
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
    std::optional<QMargins> frame = frameExtentsBeforeMapping(*this);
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

void DrillWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Panel2->setGeometry(rect());
}

} // namespace koropon::window
