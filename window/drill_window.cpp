#include "window/drill_window.h"

#include "controls/aligned_edit.h"
#include "controls/colors.h"
#include "controls/current_control.h"
#include "controls/error_box.h"
#include "drill/clock.h"
#include "drill/grading.h"
#include "drill/verify.h"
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
    dispatch([this] { onCreated(); });
}

DrillWindow::~DrillWindow() = default;

void DrillWindow::createControls()
{
    board_ = new BoardPanel(this);
    board_->setObjectName("Panel2");
    board_->setColor(kMoneyGreen);
    board_->setGeometry(0, 0, kClientWidth, kClientHeight);

    for (const ControlDef& def : windowDefinition()) {
        QWidget* w = nullptr;
        switch (def.kind) {
        case ControlKind::Hidden:
            continue; // the drill data lives in columnHeaders_, rowHeaders_ and answers_
        case ControlKind::Label: {
            auto* label = new OpaqueLabel(board_);
            label->setColors(def.color, def.fontColor);
            w = label;
            break;
        }
        case ControlKind::Logo: {
            auto* image = new LogoImage(board_);
            image->loadPicture(resources::logoJpeg());
            w = image;
            break;
        }
        case ControlKind::Button: {
            auto* button = new DrillButton(board_);
            button->setText(QString::fromUtf8(def.text));
            w = button;
            break;
        }
        case ControlKind::HistoryList: {
            auto* list = new HistoryListBox(board_, kHistoryItemHeight);
            list->setColors(def.color, def.fontColor);
            w = list;
            break;
        }
        case ControlKind::CornerTile:
        case ControlKind::ColumnHeader:
        case ControlKind::RowHeader: {
            auto* tile = new HeaderTile(board_);
            tile->setColor(def.color);
            tile->setFontColor(def.fontColor);
            tile->setCaption(QString::fromUtf8(def.text));
            if (def.kind == ControlKind::CornerTile)
                cornerTile_ = tile;
            else
                (def.kind == ControlKind::ColumnHeader ? columnHeaderTiles_ : rowHeaderTiles_).push_back(tile);
            w = tile;
            break;
        }
        case ControlKind::AnswerCell: {
            auto* edit = new AlignedEdit(board_);
            edit->setTextAlignment(TextAlignment::Center);
            edit->setMaxChars(2);
            edit->setColor(def.color);
            edit->setFontColor(def.fontColor);
            answerCells_.push_back(edit);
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

    // The controls with a role of their own, by the names the table gives them.
    clockLabel_ = board_->findChild<OpaqueLabel*>("Label1");
    logo_ = board_->findChild<LogoImage*>("Image1");
    startButton_ = board_->findChild<DrillButton*>("Button2");
    gradeButton_ = board_->findChild<DrillButton*>("Button3");
    quitButton_ = board_->findChild<DrillButton*>("Button1");
    historyList_ = board_->findChild<HistoryListBox*>("ListBox3");
    clockTimer_ = new ClockTimer(this, kClockPeriodMs);
    clockTimer_->setObjectName("Timer1");
    currentControl_ = new CurrentControl(this);
}

void DrillWindow::wireHandlers()
{
    connect(startButton_, &QPushButton::clicked, this, [this] { dispatch([this] { onStartClicked(); }); });
    connect(gradeButton_, &QPushButton::clicked, this, [this] { dispatch([this] { onGradeClicked(); }); });
    connect(quitButton_, &QPushButton::clicked, this, [this] { dispatch([this] { onQuitClicked(); }); });
    for (DrillButton* button : {quitButton_, startButton_, gradeButton_}) {
        connect(button, &DrillButton::arrowPressed, this,
                [this, button](bool forward) { dispatch([&] { arrowWalk(button, forward); }); });
    }
    for (AlignedEdit* cell : answerCells_) {
        // A failing rule loses the key.
        cell->setKeyFilter([this](char32_t key) {
            std::optional<char32_t> passed;
            dispatch([&] { passed = filterCellKey(key); });
            return passed;
        });
    }
    connect(currentControl_, &CurrentControl::changed, this,
            [this](QWidget* previous, QWidget* current) { onCurrentControlChanged(previous, current); });
    connect(clockTimer_, &QTimer::timeout, this, [this] { dispatch([this] { onClockTick(); }); });
}

QWidget* DrillWindow::currentControl() const { return currentControl_->widget(); }

AlignedEdit* DrillWindow::asAnswerCell(const QWidget* w) const
{
    const auto it = std::find(answerCells_.begin(), answerCells_.end(), w);
    return it != answerCells_.end() ? *it : nullptr;
}

std::vector<HeaderTile*> DrillWindow::headerTiles() const
{
    std::vector<HeaderTile*> tiles{cornerTile_};
    tiles.insert(tiles.end(), columnHeaderTiles_.begin(), columnHeaderTiles_.end());
    tiles.insert(tiles.end(), rowHeaderTiles_.begin(), rowHeaderTiles_.end());
    return tiles;
}

AlignedEdit* DrillWindow::answerCell(int row, int column) const
{
    drill::verify(row >= 1 && row <= 5 && column >= 1 && column <= 5, "answer cell row and column are 1..5");
    return answerCells_[(row - 1) * 5 + (column - 1)];
}

void DrillWindow::onCreated()
{
    setFixedSize(kClientWidth, kClientHeight);
    hints::hintController().setHintWindowClass<hints::EnlargedHintWindow>();
    hints::hintController().setShowHint(false);
    hints::hintController().setShowHint(true);
}

void DrillWindow::onStartClicked()
{
    for (QObject* child : board_->children()) {
        if (auto* edit = dynamic_cast<AlignedEdit*>(child)) {
            edit->setColor(kInfoBk);
            edit->setFontColor(kTeal);
            edit->setText(QString());
        }
    }
    generateDrill(random_, columnHeaders_, rowHeaders_, answers_);
    for (int c = 1; c <= 5; ++c)
        columnHeader(c)->setCaption(QString::fromStdString(answers_.cells(c, 0)));
    for (int r = 1; r <= 5; ++r)
        rowHeader(r)->setCaption(QString::fromStdString(answers_.cells(0, r)));
    updateAccessibleNames();
    answerCell(1, 1)->setFocus(Qt::OtherFocusReason);
    LabelDisplay display(clockLabel_);
    startClock(*clockTimer_, display, counters_.tickCount);
}

void DrillWindow::onGradeFocused() { stopClock(*clockTimer_); }

void DrillWindow::onGradeClicked()
{
    std::vector<EditCell> adapters(answerCells_.begin(), answerCells_.end());
    AnswerCell* cells[kAnswerCellCount];
    for (int k = 0; k < kAnswerCellCount; ++k)
        cells[k] = &adapters[k];
    grade(cells, answers_, clockLabel_->caption().toStdString(), *historyList_);
    startButton_->setFocus(Qt::OtherFocusReason);
}

void DrillWindow::onQuitClicked() { close(); }

void DrillWindow::onClockTick()
{
    LabelDisplay display(clockLabel_);
    updateClock(*clockTimer_, display, counters_.tickCount);
}

std::optional<char32_t> DrillWindow::filterCellKey(char32_t key)
{
    if (key == 13) {
        postNextControl(this, true);
        return std::nullopt;
    }
    if ((key >= u'0' && key <= u'9') || key == 8)
        return key;
    return std::nullopt;
}

void DrillWindow::onCurrentControlChanged(QWidget* previous, QWidget* current)
{
    // Each runs on its own: a failure on leaving does not keep the new
    // control from being entered.
    if (AlignedEdit* cell = asAnswerCell(previous))
        dispatch([&] { onCellLeft(cell); });
    if (AlignedEdit* cell = asAnswerCell(current))
        dispatch([&] { onCellEntered(cell); });
    if (current != nullptr && current == gradeButton_)
        dispatch([this] { onGradeFocused(); });
}

void DrillWindow::onCellEntered(AlignedEdit* cell)
{
    cell->setColor(kLime);
    setHeaderColors(cell, kLime);
}

void DrillWindow::onCellLeft(AlignedEdit* cell)
{
    cell->setColor(kInfoBk);
    setHeaderColors(cell, kBtnFace);
}

// A header belongs to a cell by position alone: same left (its column) or
// same top (its row).
void DrillWindow::setHeaderColors(const QWidget* cell, Color color)
{
    for (QObject* child : board_->children()) {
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
    std::vector<QWidget*> list{board_};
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
    children.erase(children.begin()); // the board itself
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
    cornerTile_->setAccessibleName(QStringLiteral("たす"));
    for (HeaderTile* tile : columnHeaderTiles_)
        tile->setAccessibleName(tile->caption());
    for (HeaderTile* tile : rowHeaderTiles_)
        tile->setAccessibleName(tile->caption());
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 5; ++c) {
            const QString column = columnHeader(c)->caption();
            const QString row = rowHeader(r)->caption();
            answerCell(r, c)->setAccessibleName(column.isEmpty() || row.isEmpty()
                                                    ? QStringLiteral("こたえ")
                                                    : column + QStringLiteral(" たす ") + row);
        }
    }
}

bool DrillWindow::event(QEvent* e)
{
    if (e->type() == NextControlEvent::eventType()) {
        const bool forward = static_cast<NextControlEvent*>(e)->forward();
        dispatch([&] { selectNext(forward); });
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
    // A window manager gives a new window the keyboard; without one, the
    // window takes it, once its mapping has been asked for, which is after
    // this event.
    QMetaObject::invokeMethod(this, [this] { focusWithoutWindowManager(*this); }, Qt::QueuedConnection);
}

void DrillWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    board_->setGeometry(rect());
}

} // namespace koropon::window
