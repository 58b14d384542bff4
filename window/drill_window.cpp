#include "window/drill_window.h"

#include "controls/aligned_edit.h"
#include "controls/colors.h"
#include "controls/error_box.h"
#include "controls/key_char.h"
#include "desktop/adaptations.h"
#include "desktop/current_control_tracker.h"
#include "drill/clock.h"
#include "drill/grading.h"
#include "drill/spoken_words.h"
#include "drill/verify.h"
#include "hints/hint_controller.h"
#include "hints/hint_window.h"
#include "resources/logo.h"
#include "window/drill_log.h"
#include "window/focus_request.h"
#include "window/fonts.h"
#include "window/logo_image.h"
#include "window/window_definition.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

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
        // The colours tell only the eye; a screen reader says the verdict
        // when the cell gets the focus. Filled is none yet: a cell whose text
        // does not convert keeps what an earlier grading said, as it keeps
        // its text colour.
        if (const std::string_view words = spokenMark(mark); !words.empty())
            edit_->setAccessibleDescription(QString::fromUtf8(words.data(), qsizetype(words.size())));
    }

private:
    AlignedEdit* edit_;
};

class LabelDisplay : public ClockDisplay {
public:
    explicit LabelDisplay(OpaqueLabel* label) : label_(label) {}
    void setText(const std::string& text) override { label_->setText(QString::fromStdString(text)); }

private:
    OpaqueLabel* label_;
};

bool isTabStop(const QWidget* w) { return w->focusPolicy() & Qt::TabFocus; }

// One step at a time from `from` (or from the end the direction starts at,
// when `from` is not in the list) until `accept` takes an entry; the start is
// tried last, so an only candidate keeps the focus.
QWidget* walk(const std::vector<QWidget*>& list, QWidget* from, Direction direction,
              const std::function<bool(QWidget*)>& accept)
{
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    const auto it = std::find(list.begin(), list.end(), from);
    const bool forward = direction == Direction::Forward;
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
    setWindowTitle(kWindowTitle);
    setFont(makeFont(Face::PGothic, 12));
    setAttribute(Qt::WA_QuitOnClose);
    createControls();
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
    clockTimer_ = new ClockTimer(this, kClockPeriodMs);
    clockTimer_->setObjectName("Timer1");
    connect(clockTimer_, &QTimer::timeout, this, [this] { dispatch([this] { onClockTick(); }); });
    currentControl_ = &desktop::adapt(*this);
    connect(currentControl_, &desktop::CurrentControlTracker::changed, this,
            [this](QWidget* previous, QWidget* current) { onCurrentControlChanged(previous, current); });

    answerCells_.assign(kAnswerCellCount, nullptr);
    for (const ControlDef& def : windowDefinition()) {
        QWidget* w = createControl(def);
        w->setObjectName(QString::fromStdString(def.name));
        w->setFont(makeFont(def.face, def.fontPx, def.bold));
        w->setGeometry(def.left, def.top, def.width, def.height);
        w->setToolTip(QString::fromStdString(def.hint));
        if (def.tab >= 0)
            tabOrder_[def.tab] = w;
    }
    drill::verify(clockLabel_ && logo_ && startButton_ && gradeButton_ && quitButton_ && historyList_ && cornerTile_
                      && std::ranges::find(columnHeaderTiles_, nullptr) == columnHeaderTiles_.end()
                      && std::ranges::find(rowHeaderTiles_, nullptr) == rowHeaderTiles_.end()
                      && std::ranges::find(answerCells_, nullptr) == answerCells_.end(),
                  "the window definition has every control the window needs");
}

// Every handler is connected through dispatch: an exception in one ends it
// and shows the error box, never unwinding through Qt.
QWidget* DrillWindow::createControl(const ControlDef& def)
{
    const QString text = QString::fromStdString(def.text);
    const auto newLabel = [&] {
        auto* label = new OpaqueLabel(board_);
        label->setColors(def.color, def.fontColor);
        label->setText(text);
        return label;
    };
    const auto newButton = [&](void (DrillWindow::*onClicked)()) {
        auto* button = new DrillButton(board_);
        button->setText(text);
        connect(button, &QPushButton::clicked, this, [this, onClicked] { dispatch([&] { (this->*onClicked)(); }); });
        connect(button, &DrillButton::arrowPressed, this,
                [this, button](Direction direction) { dispatch([&] { arrowWalk(button, direction); }); });
        return button;
    };
    const auto newTile = [&] {
        auto* tile = new HeaderTile(board_);
        tile->setColor(def.color);
        tile->setFontColor(def.fontColor);
        tile->setText(text);
        return tile;
    };
    switch (def.role) {
    case Role::ClockLabel:
        return clockLabel_ = newLabel();
    case Role::Label:
        return newLabel();
    case Role::Logo:
        logo_ = new LogoImage(board_);
        logo_->loadPicture(resources::logoJpeg());
        return logo_;
    case Role::StartButton:
        return startButton_ = newButton(&DrillWindow::onStartClicked);
    case Role::GradeButton:
        return gradeButton_ = newButton(&DrillWindow::onGradeClicked);
    case Role::QuitButton:
        return quitButton_ = newButton(&DrillWindow::onQuitClicked);
    case Role::HistoryList:
        historyList_ = new HistoryListBox(board_, kHistoryItemHeight);
        historyList_->setColors(def.color, def.fontColor);
        // Named by its two headings, "じかん" and "せいかい", the second of
        // which the eye reads from two labels, "せい" above "かい".
        historyList_->setAccessibleName(QStringLiteral("じかん と せいかい"));
        return historyList_;
    case Role::CornerTile:
        return cornerTile_ = newTile();
    case Role::ColumnHeader:
        return columnHeaderTiles_.at(def.column - 1) = newTile();
    case Role::RowHeader:
        return rowHeaderTiles_.at(def.row - 1) = newTile();
    case Role::AnswerCell: {
        auto* cell = new AlignedEdit(board_);
        cell->setTextAlignment(TextAlignment::Center);
        cell->setMaxChars(2);
        cell->setColor(def.color);
        cell->setFontColor(def.fontColor);
        // A failing rule loses the key.
        cell->setKeyFilter([this](char32_t key) {
            std::optional<char32_t> passed;
            dispatch([&] { passed = filterCellKey(key); });
            return passed;
        });
        return answerCells_.at(cellIndex(def.row, def.column)) = cell;
    }
    }
    drill::verify(false, "every role of the window definition is built");
    return nullptr;
}

QWidget* DrillWindow::currentControl() const { return currentControl_->widget(); }

int DrillWindow::cellIndexOf(const QWidget* w) const
{
    const auto it = std::find(answerCells_.begin(), answerCells_.end(), w);
    return it != answerCells_.end() ? int(it - answerCells_.begin()) : -1;
}

std::vector<HeaderTile*> DrillWindow::headerTiles() const
{
    std::vector<HeaderTile*> tiles{cornerTile_};
    tiles.insert(tiles.end(), columnHeaderTiles_.begin(), columnHeaderTiles_.end());
    tiles.insert(tiles.end(), rowHeaderTiles_.begin(), rowHeaderTiles_.end());
    return tiles;
}

int DrillWindow::cellIndex(int row, int column)
{
    drill::verify(row >= 1 && row <= 5 && column >= 1 && column <= 5, "answer cell row and column are 1..5");
    return (row - 1) * 5 + (column - 1);
}

AlignedEdit* DrillWindow::answerCell(int row, int column) const { return answerCells_[cellIndex(row, column)]; }

void DrillWindow::onCreated()
{
    setFixedSize(kClientWidth, kClientHeight);
    hints::HintController& hints = hints::HintController::instance();
    hints.setHintWindowClass<hints::EnlargedHintWindow>();
    hints.setShowHint(false);
    hints.setShowHint(true);
}

void DrillWindow::onStartClicked()
{
    // The first cell is emptied last, once it has the focus (or when the
    // start fails before that). Emptied first, its text and caret events
    // reach a screen reader after the focus has already moved there: it
    // takes them for the focus arriving, switches to the cell silently and
    // then drops the focus event, so the first sum goes unsaid.
    AlignedEdit* first = answerCell(1, 1);
    const auto emptyFirstCell = qScopeGuard([first] { first->setText(QString()); });
    for (AlignedEdit* cell : answerCells_) {
        cell->setColor(kToolTipBase);
        cell->setFontColor(kTeal);
        cell->setAccessibleDescription(QString());
        if (cell != first)
            cell->setText(QString());
    }
    generateDrill(random_, columnHeaders_, rowHeaders_, answers_);
    for (int c = 1; c <= 5; ++c)
        columnHeader(c)->setText(QString::fromStdString(answers_.cells(c, 0)));
    for (int r = 1; r <= 5; ++r)
        rowHeader(r)->setText(QString::fromStdString(answers_.cells(0, r)));
    updateAccessibleNames();
    first->setFocus(Qt::OtherFocusReason);
    // The last drill's result and stopped time are old news now.
    describeButton(startButton_, {});
    describeButton(gradeButton_, {});
    LabelDisplay display(clockLabel_);
    startClock(clock_, *clockTimer_, display, counters_.tickCount);
}

void DrillWindow::onGradeFocused()
{
    const bool running = clockTimer_->enabled();
    stopClock(*clockTimer_);
    // The stopped time goes into the button's description before the
    // toolkit reports the button focused (the tracker hears of the focus
    // first), so a screen reader says it with the button.
    if (running)
        describeButton(gradeButton_, QString::fromStdString(spokenClockText(clockLabel_->text().toStdString())));
}

void DrillWindow::onGradeClicked()
{
    std::vector<EditCell> adapters(answerCells_.begin(), answerCells_.end());
    AnswerCell* cells[kAnswerCellCount];
    for (int k = 0; k < kAnswerCellCount; ++k)
        cells[k] = &adapters[k];
    const std::string clockText = clockLabel_->text().toStdString();
    const int count = grade(cells, answers_, clockText, *historyList_);
    qCInfo(drillLog).noquote() << "graded:" << count << "right, history line" << historyList_->lines().value(0);
    // Qt 6.4 has no announcement, and the name and description changes it
    // reports carry no text for a screen reader to say. The result goes into
    // the start button's description before the focus moves there, so it is
    // said with the button, before its hint; the next start takes it out.
    describeButton(startButton_, QString::fromStdString(spokenResult(count, clockText)));
    startButton_->setFocus(Qt::OtherFocusReason);
}

void DrillWindow::describeButton(DrillButton* button, const QString& news)
{
    // Without news the description is left empty, and Qt gives the tool tip,
    // which is the hint, in its place.
    button->setAccessibleDescription(news.isEmpty() ? QString() : news + QStringLiteral("、") + button->toolTip());
}

void DrillWindow::onQuitClicked() { close(); }

void DrillWindow::onClockTick()
{
    LabelDisplay display(clockLabel_);
    updateClock(clock_, display, counters_.tickCount);
}

std::optional<char32_t> DrillWindow::filterCellKey(char32_t key)
{
    if (key == kReturnChar) {
        postNextControl(this, Direction::Forward);
        return std::nullopt;
    }
    if ((key >= u'0' && key <= u'9') || key == kBackspaceChar)
        return key;
    return std::nullopt;
}

void DrillWindow::onCurrentControlChanged(QWidget* previous, QWidget* current)
{
    if (current)
        qCInfo(drillLog).noquote() << "current control:" << current->objectName();
    // Each runs on its own: a failure on leaving does not keep the new
    // control from being entered.
    if (const int k = cellIndexOf(previous); k >= 0)
        dispatch([&] { onCellLeft(k); });
    if (const int k = cellIndexOf(current); k >= 0)
        dispatch([&] { onCellEntered(k); });
    if (current == gradeButton_)
        dispatch([this] { onGradeFocused(); });
}

void DrillWindow::onCellEntered(int cell)
{
    answerCells_[cell]->setColor(kLime);
    setHeaderColors(cell, kLime);
}

void DrillWindow::onCellLeft(int cell)
{
    answerCells_[cell]->setColor(kToolTipBase);
    setHeaderColors(cell, kButton);
}

// A cell's headers are the tiles of its column and its row, known from
// the cell's place in the table.
void DrillWindow::setHeaderColors(int cell, Color color)
{
    columnHeaderTiles_[cell % 5]->setColor(color);
    rowHeaderTiles_[cell / 5]->setColor(color);
}

std::vector<QWidget*> DrillWindow::tabOrderList() const
{
    std::vector<QWidget*> list{board_};
    for (const auto& [tab, w] : tabOrder_)
        list.push_back(w);
    return list;
}

bool DrillWindow::selectNext(Direction direction)
{
    QWidget* next = walk(tabOrderList(), focusWidget(), direction, [this](QWidget* w) {
        return w->isVisibleTo(this) && w->isEnabledTo(this) && isTabStop(w);
    });
    if (!next)
        return false;
    next->setFocus(direction == Direction::Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DrillWindow::arrowWalk(QWidget* from, Direction direction)
{
    std::vector<QWidget*> children = tabOrderList();
    children.erase(children.begin()); // the board itself
    QWidget* next = walk(children, from, direction,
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
        tile->setAccessibleName(tile->text());
    for (HeaderTile* tile : rowHeaderTiles_)
        tile->setAccessibleName(tile->text());
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 5; ++c) {
            const QString column = columnHeader(c)->text();
            const QString row = rowHeader(r)->text();
            answerCell(r, c)->setAccessibleName(column.isEmpty() || row.isEmpty()
                                                    ? QStringLiteral("こたえ")
                                                    : column + QStringLiteral(" たす ") + row);
        }
    }
}

bool DrillWindow::event(QEvent* e)
{
    if (e->type() == NextControlEvent::eventType()) {
        const Direction direction = static_cast<NextControlEvent*>(e)->direction();
        dispatch([&] { selectNext(direction); });
        return true;
    }
    return QWidget::event(e);
}

bool DrillWindow::focusNextPrevChild(bool next)
{
    selectNext(next ? Direction::Forward : Direction::Backward);
    return true;
}

void DrillWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    board_->setGeometry(rect());
}

} // namespace koropon::window
