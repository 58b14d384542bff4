// When hints appear, move, expire and go away, driven by real pointer, key
// and wheel events on a small window of three hinted buttons and a label,
// with a clock that only the test moves.
#include "hints/hint_controller.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <array>
#include <memory>

using namespace koropon;
using namespace koropon::hints;

using hints::HintController;
using hints::HintState;
using hints::EnlargedHintWindow;

namespace {

class ManualHintEnvironment : public hints::HintEnvironment {
public:
    qint64 now = 0;
    bool active = true;
    bool refuseTimers = false;

    qint64 nowMs() const override { return now; }

    bool startHintTimer(int ms, std::function<void()> onTimeout) override
    {
        if (refuseTimers)
            return false;
        due_ = now + ms;
        onTimeout_ = std::move(onTimeout);
        return true;
    }

    void stopHintTimer() override { onTimeout_ = nullptr; }
    bool isApplicationActive() const override { return active; }

    // Moves the clock on by `ms`, firing the timer each time it falls due.
    void advance(qint64 ms)
    {
        const qint64 target = now + ms;
        while (onTimeout_ && due_ <= target) {
            now = due_;
            auto onTimeout = std::move(onTimeout_);
            onTimeout_ = nullptr;
            onTimeout();
        }
        now = target;
    }

private:
    qint64 due_ = 0;
    std::function<void()> onTimeout_;
};

const std::array<const char*, 3> kHintTexts = {
    "れんしゅうをはじめます",
    "こたえをチェックします",
    "れんしゅうをおわります|shown in a status line only",
};

// Somewhere on the screen that none of the test's windows covers.
const QPoint kOutside(5, 5);

} // namespace

class HintControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void switchingHintsOffAndOnInstallsTheChosenHintWindow();
    void showsTheHintBelowThePointerAfterHalfASecondOfRest_data();
    void showsTheHintBelowThePointerAfterHalfASecondOfRest();
    void eachMoveOnTheButtonRestartsTheWait();
    void hintHidesAfterItsDisplayTimeAndStaysAwayOnTheSameButton();
    void movingOverTheShownHintsButtonNeitherMovesNorRenewsIt();
    void jumpStraightToAnotherButtonShowsItsHintAtOnce_data();
    void jumpStraightToAnotherButtonShowsItsHintAtOnce();
    void crossingAControlWithoutHintCancelsAndTheNextHintWaitsAgain();
    void keyClickOrWheelCancelsTheHint_data();
    void keyClickOrWheelCancelsTheHint();
    void nothingShowsWhileAnotherProgramIsActive();
    void aTimerThatCannotBeCreatedCancelsTheHint();
    void idleLoopCancelsOnlyWhenThePointerLeftTheProgram_data();
    void idleLoopCancelsOnlyWhenThePointerLeftTheProgram();
    void hintShowsWhenThePointerArrivesWithoutAMove_data();
    void hintShowsWhenThePointerArrivesWithoutAMove();
    void leavingTheWindowEndsTheHintAndTheNextWaitsAgain_data();
    void leavingTheWindowEndsTheHintAndTheNextWaitsAgain();
    void hintStaysOnTheDesktopNearItsRightAndBottomEdges();
    void showingAHintLeavesTheKeyboardFocusWhereItWas();
    void qtsOwnToolTipNeverShowsBesideTheHint();
    void fontChangeRecreatesTheWindowWithTheNewFontEnlarged();
    void applicationControllerTakesTheWindowCreationSequence();

private:
    QPushButton* buttonAt(int i) const { return buttons_[i]; }
    hints::HintWindow* hint() const { return hints_->hintWindow(); }
    bool hintVisible() const { return hint() && hint()->isVisible(); }
    // Moves the pointer over `w`; distinct points matter, since a move to the
    // pointer's current place produces no event.
    QPoint moveTo(QWidget* w, QPoint local)
    {
        QTest::mouseMove(w, local);
        return w->mapToGlobal(local);
    }

    std::unique_ptr<QWidget> window_;
    std::array<QPushButton*, 3> buttons_{};
    QLabel* label_ = nullptr;
    ManualHintEnvironment* env_ = nullptr;
    std::unique_ptr<HintController> hints_;
};

void HintControllerTest::init()
{
    QCursor::setPos(kOutside);
    QCoreApplication::processEvents();

    window_ = std::make_unique<QWidget>();
    window_->setGeometry(100, 100, 400, 200);
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(QStringLiteral("B%1").arg(i), window_.get());
        buttons_[i]->setGeometry(10 + 130 * i, 10, 120, 40);
        buttons_[i]->setToolTip(QString::fromUtf8(kHintTexts[i]));
    }
    label_ = new QLabel(QStringLiteral("no hint"), window_.get());
    label_->setGeometry(10, 100, 380, 40);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));

    auto env = std::make_unique<ManualHintEnvironment>();
    env_ = env.get();
    hints_ = std::make_unique<HintController>(std::move(env));
    hints_->setHintWindowClass<EnlargedHintWindow>();
    hints_->setShowHint(false);
    hints_->setShowHint(true);
}

void HintControllerTest::cleanup()
{
    hints_.reset();
    window_.reset();
}

void HintControllerTest::switchingHintsOffAndOnInstallsTheChosenHintWindow()
{
    // Guards the off/on switch: only it replaces the start-up window.
    HintController fresh(std::make_unique<ManualHintEnvironment>());
    QVERIFY(!dynamic_cast<EnlargedHintWindow*>(fresh.hintWindow()));
    fresh.setHintWindowClass<EnlargedHintWindow>();
    fresh.setShowHint(false);
    QVERIFY(!fresh.showHint());
    QCOMPARE(fresh.hintWindow(), nullptr);
    fresh.setShowHint(true);
    QVERIFY(dynamic_cast<EnlargedHintWindow*>(fresh.hintWindow()));
    hints::HintWindow* created = fresh.hintWindow();
    fresh.setShowHint(true);
    QCOMPARE(fresh.hintWindow(), created);
}

void HintControllerTest::showsTheHintBelowThePointerAfterHalfASecondOfRest_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("start button") << 0 << QStringLiteral("れんしゅうをはじめます");
    QTest::newRow("grade button") << 1 << QStringLiteral("こたえをチェックします");
    QTest::newRow("text after a bar is left out") << 2 << QStringLiteral("れんしゅうをおわります");
}

void HintControllerTest::showsTheHintBelowThePointerAfterHalfASecondOfRest()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const QPoint pointer = moveTo(buttonAt(button), QPoint(30, 12));
    QCOMPARE(hints_->state(), HintState::Waiting);
    env_->advance(499);
    QVERIFY(!hintVisible());
    env_->advance(1);
    QVERIFY(hintVisible());
    QCOMPARE(hints_->state(), HintState::Showing);
    QCOMPARE(hint()->text(), text);
    QVERIFY(dynamic_cast<EnlargedHintWindow*>(hint()));
    QCOMPARE(hint()->geometry().topLeft(), pointer + QPoint(0, hints::kStandardCursorMargin));
    const QRect measured = hint()->boundingRect(QGuiApplication::primaryScreen()->geometry().width(), text);
    QCOMPARE(hint()->size(), measured.size() + QSize(0, 4));
    QCOMPARE(hint()->lastShownMs(), 500);
}

void HintControllerTest::eachMoveOnTheButtonRestartsTheWait()
{
    moveTo(buttonAt(0), QPoint(20, 10));
    env_->advance(400);
    moveTo(buttonAt(0), QPoint(21, 10));
    env_->advance(400);
    moveTo(buttonAt(0), QPoint(22, 10));
    env_->advance(499);
    QVERIFY(!hintVisible());
    env_->advance(1);
    QVERIFY(hintVisible());
}

void HintControllerTest::hintHidesAfterItsDisplayTimeAndStaysAwayOnTheSameButton()
{
    moveTo(buttonAt(0), QPoint(20, 10));
    env_->advance(500);
    env_->advance(2499);
    QVERIFY(hintVisible());
    env_->advance(1);
    QVERIFY(!hintVisible());
    QCOMPARE(hints_->state(), HintState::Expired);
    moveTo(buttonAt(0), QPoint(25, 15));
    env_->advance(10000);
    QVERIFY(!hintVisible());
    QCOMPARE(hints_->hintControl(), buttonAt(0));
}

void HintControllerTest::movingOverTheShownHintsButtonNeitherMovesNorRenewsIt()
{
    moveTo(buttonAt(0), QPoint(20, 10));
    env_->advance(500);
    const QRect shown = hint()->geometry();
    env_->advance(2000);
    moveTo(buttonAt(0), QPoint(60, 30));
    QCOMPARE(hint()->geometry(), shown);
    env_->advance(500);
    QVERIFY(!hintVisible());
}

void HintControllerTest::jumpStraightToAnotherButtonShowsItsHintAtOnce_data()
{
    QTest::addColumn<int>("msAfterShowing");
    QTest::newRow("while the first hint is up") << 1000;
    QTest::newRow("after the first hint expired") << 4000;
}

void HintControllerTest::jumpStraightToAnotherButtonShowsItsHintAtOnce()
{
    QFETCH(int, msAfterShowing);
    moveTo(buttonAt(0), QPoint(100, 20));
    env_->advance(500);
    env_->advance(msAfterShowing);
    const QPoint pointer = moveTo(buttonAt(1), QPoint(5, 20));
    QVERIFY(hintVisible());
    QCOMPARE(hint()->text(), QStringLiteral("こたえをチェックします"));
    QCOMPARE(hint()->geometry().topLeft(), pointer + QPoint(0, hints::kStandardCursorMargin));
    QCOMPARE(hints_->hintControl(), buttonAt(1));
}

void HintControllerTest::crossingAControlWithoutHintCancelsAndTheNextHintWaitsAgain()
{
    moveTo(buttonAt(0), QPoint(20, 20));
    env_->advance(500);
    moveTo(label_, QPoint(150, 20));
    QVERIFY(!hintVisible());
    QCOMPARE(hints_->state(), HintState::Idle);
    moveTo(buttonAt(1), QPoint(20, 20));
    QVERIFY(!hintVisible());
    env_->advance(499);
    QVERIFY(!hintVisible());
    env_->advance(1);
    QCOMPARE(hint()->text(), QStringLiteral("こたえをチェックします"));
    QVERIFY(hintVisible());
}

void HintControllerTest::keyClickOrWheelCancelsTheHint_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("msBeforeInput");
    QTest::newRow("key while shown") << "key" << 600;
    QTest::newRow("click while shown") << "click" << 600;
    QTest::newRow("wheel while shown") << "wheel" << 600;
    QTest::newRow("key while waiting") << "key" << 200;
    QTest::newRow("wheel after expiry") << "wheel" << 4000;
}

void HintControllerTest::keyClickOrWheelCancelsTheHint()
{
    QFETCH(QString, input);
    QFETCH(int, msBeforeInput);
    const QPoint pointer = moveTo(buttonAt(2), QPoint(40, 20));
    env_->advance(msBeforeInput);
    if (input == "key") {
        QTest::keyClick(buttonAt(2), Qt::Key_A);
    } else if (input == "click") {
        QTest::mouseClick(buttonAt(2), Qt::LeftButton, {}, QPoint(40, 20));
    } else {
        QWheelEvent wheel(QPointF(40, 20), pointer, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(buttonAt(2), &wheel);
    }
    QVERIFY(!hintVisible());
    QCOMPARE(hints_->state(), HintState::Idle);
    env_->advance(10000);
    QVERIFY(!hintVisible());
}

void HintControllerTest::nothingShowsWhileAnotherProgramIsActive()
{
    env_->active = false;
    moveTo(buttonAt(0), QPoint(20, 20));
    env_->advance(600);
    QVERIFY(!hintVisible());
    QCOMPARE(hints_->state(), HintState::Idle);
}

void HintControllerTest::aTimerThatCannotBeCreatedCancelsTheHint()
{
    env_->refuseTimers = true;
    moveTo(buttonAt(0), QPoint(20, 20));
    QCOMPARE(hints_->state(), HintState::Idle);
    QCOMPARE(hints_->hintControl(), nullptr);
}

void HintControllerTest::idleLoopCancelsOnlyWhenThePointerLeftTheProgram_data()
{
    QTest::addColumn<bool>("pointerLeaves");
    QTest::addColumn<bool>("hintStays");
    QTest::newRow("pointer still on the button") << false << true;
    QTest::newRow("pointer outside every window") << true << false;
}

void HintControllerTest::idleLoopCancelsOnlyWhenThePointerLeftTheProgram()
{
    QFETCH(bool, pointerLeaves);
    QFETCH(bool, hintStays);
    moveTo(buttonAt(0), QPoint(20, 20));
    env_->advance(500);
    if (pointerLeaves) {
        // Leaving by a jump that no window of the program sees as a move
        // (whether the platform reports the window's leave or not: the
        // window moved away from a still pointer, below, reports none).
        QCursor::setPos(kOutside);
        QCoreApplication::processEvents();
    }
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    QCOMPARE(hintVisible(), hintStays);
    QCOMPARE(hints_->state(), hintStays ? HintState::Showing : HintState::Idle);
}

void HintControllerTest::hintShowsWhenThePointerArrivesWithoutAMove_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("window shown again under the still pointer") << true;
    QTest::newRow("window moved away and back under the still pointer") << false;
}

void HintControllerTest::hintShowsWhenThePointerArrivesWithoutAMove()
{
    // Guards the arrival that brings no move: Qt drops a move to the pixel it
    // saw last, so only the window's enter event says the pointer is there.
    QFETCH(bool, hidden);
    const QPoint local(20, 20);
    const QPoint pointer = moveTo(buttonAt(0), local);
    env_->advance(500);
    QVERIFY(hintVisible());
    const QPoint home = window_->pos();
    if (hidden)
        window_->hide();
    else
        window_->move(home + QPoint(0, 300));
    QCoreApplication::processEvents();
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    QCOMPARE(hints_->state(), HintState::Idle);

    if (hidden) {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    } else {
        window_->move(home);
        QCoreApplication::processEvents();
    }
    QCOMPARE(buttonAt(0)->mapToGlobal(local), pointer);
    // What the platform delivers then: the window's enter event, and a move
    // to the same pixel, which Qt drops.
    const QPoint inWindow = buttonAt(0)->mapTo(window_.get(), local);
    QEnterEvent enter(inWindow, inWindow, pointer);
    QApplication::sendEvent(window_->windowHandle(), &enter);
    moveTo(buttonAt(0), local);
    QCOMPARE(hints_->state(), HintState::Waiting);
    env_->advance(500);
    QVERIFY(hintVisible());
    QCOMPARE(hint()->text(), QStringLiteral("れんしゅうをはじめます"));
}

void HintControllerTest::leavingTheWindowEndsTheHintAndTheNextWaitsAgain_data()
{
    QTest::addColumn<int>("msOnTheButton");
    QTest::addColumn<int>("backOnto");
    QTest::newRow("waiting, back onto the same button") << 200 << 0;
    QTest::newRow("hint up, back onto the same button") << 1000 << 0;
    QTest::newRow("hint expired, back onto the same button") << 4000 << 0;
    QTest::newRow("hint up, back onto another button") << 1000 << 1;
    QTest::newRow("hint expired, back onto another button") << 4000 << 1;
}

void HintControllerTest::leavingTheWindowEndsTheHintAndTheNextWaitsAgain()
{
    // On Wayland a program learns nothing of the pointer once it has left
    // its windows: the position Qt last saw stays on the button, and the
    // idle check that asks where the pointer is finds it still there. The
    // window's leave event alone says it has gone.
    QFETCH(int, msOnTheButton);
    QFETCH(int, backOnto);
    moveTo(buttonAt(0), QPoint(100, 20));
    env_->advance(msOnTheButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window_->windowHandle(), &leave);
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    QVERIFY(!hintVisible());
    QCOMPARE(hints_->state(), HintState::Idle);

    const QPoint local(backOnto == 0 ? 100 : 30, 20);
    const QPoint pointer = buttonAt(backOnto)->mapToGlobal(local);
    const QPoint inWindow = buttonAt(backOnto)->mapTo(window_.get(), local);
    QEnterEvent enter(inWindow, inWindow, pointer);
    QApplication::sendEvent(window_->windowHandle(), &enter);
    moveTo(buttonAt(backOnto), local);
    QCOMPARE(hints_->state(), HintState::Waiting);
    env_->advance(499);
    QVERIFY(!hintVisible());
    env_->advance(1);
    QVERIFY(hintVisible());
    QCOMPARE(hints_->hintControl(), buttonAt(backOnto));
}

void HintControllerTest::hintStaysOnTheDesktopNearItsRightAndBottomEdges()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QPushButton* corner = buttonAt(2);
    // Puts the button's bottom-right corner 5 pixels from the desktop's.
    const QPoint cornerOnScreen = corner->mapToGlobal(corner->rect().bottomRight());
    window_->move(window_->pos() + desktop.bottomRight() - QPoint(5, 5) - cornerOnScreen);
    QCoreApplication::processEvents();
    const QPoint pointer = moveTo(corner, QPoint(corner->width() - 8, corner->height() - 8));
    QCOMPARE(pointer, desktop.bottomRight() - QPoint(12, 12));
    env_->advance(500);
    QVERIFY(hintVisible());
    const QRect shown = hint()->frameGeometry();
    QCOMPARE(shown.right(), desktop.right());
    QCOMPARE(shown.bottom(), desktop.bottom());
    QVERIFY(desktop.contains(shown));
}

void HintControllerTest::showingAHintLeavesTheKeyboardFocusWhereItWas()
{
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    buttonAt(2)->setFocus();
    QCOMPARE(QApplication::focusWidget(), buttonAt(2));
    moveTo(buttonAt(0), QPoint(20, 20));
    env_->advance(500);
    QVERIFY(hintVisible());
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), buttonAt(2));
    QCOMPARE(QApplication::activeWindow(), window_.get());
    QVERIFY(!hint()->isActiveWindow());
}

void HintControllerTest::fontChangeRecreatesTheWindowWithTheNewFontEnlarged()
{
    const QFont saved = QToolTip::font();
    QFont changed = saved;
    const int newPoints = qMax(saved.pointSize(), 9) + 3;
    changed.setPointSize(newPoints);
    QToolTip::setFont(changed);
    QEvent announcement(QEvent::ApplicationFontChange);
    QApplication::sendEvent(qApp, &announcement);
    QCoreApplication::processEvents();
    QToolTip::setFont(saved);

    QVERIFY(dynamic_cast<EnlargedHintWindow*>(hint()));
    QCOMPARE(hint()->font().pointSize(), newPoints + 5);
    QVERIFY(hints_->showHint());
}

void HintControllerTest::qtsOwnToolTipNeverShowsBesideTheHint()
{
    // The hint travels as the control's tool tip; left to Qt, the tool-tip
    // event would show the same text a second time, small and unenlarged.
    const QPoint local(5, 5);
    QHelpEvent help(QEvent::ToolTip, local, buttonAt(0)->mapToGlobal(local));
    QApplication::sendEvent(buttonAt(0), &help);
    QCoreApplication::processEvents();
    QVERIFY(!QToolTip::isVisible());
}

void HintControllerTest::applicationControllerTakesTheWindowCreationSequence()
{
    HintController& hints = HintController::instance();
    QCOMPARE(&HintController::instance(), &hints);
    QCOMPARE(hints.parent(), qApp);
    hints.setHintWindowClass<EnlargedHintWindow>();
    hints.setShowHint(false);
    hints.setShowHint(true);
    QVERIFY(dynamic_cast<EnlargedHintWindow*>(hints.hintWindow()));
    // Keeps the application's own controller from showing hints of its own
    // during the tests that follow.
    hints.setShowHint(false);
}

QTEST_MAIN(HintControllerTest)
#include "controller_test.moc"
