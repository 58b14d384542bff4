// When hints appear, move, expire and go away, driven by real pointer, key
// and wheel events on a small window of three hinted buttons and a label,
// with a clock that only the test moves.
#include "hints/hint_controller.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <array>
#include <memory>

using ui::THintController;
using ui::THintState;
using ui::TMyHintWindow;

namespace {

class TManualHintEnvironment : public ui::THintEnvironment {
public:
    qint64 now = 0;
    bool active = true;
    bool refuseTimers = false;

    qint64 NowMs() const override { return now; }

    bool StartTimer(int ms, std::function<void()> onTimeout) override
    {
        if (refuseTimers)
            return false;
        due_ = now + ms;
        onTimeout_ = std::move(onTimeout);
        return true;
    }

    void StopTimer() override { onTimeout_ = nullptr; }
    bool IsApplicationActive() const override { return active; }

    // Moves the clock on by `ms`, firing the timer each time it falls due.
    void Advance(qint64 ms)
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

const std::array<const char*, 3> HintTexts = {
    "れんしゅうをはじめます",
    "こたえをチェックします",
    "れんしゅうをおわります|shown in a status line only",
};

// Somewhere on the screen that none of the test's windows covers.
const QPoint Outside(5, 5);

} // namespace

class tst_HintController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formCreateInstallsTheEnlargedHintWindow();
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
    void hintStaysOnTheDesktopNearItsRightAndBottomEdges();
    void showingAHintLeavesTheKeyboardFocusWhereItWas();
    void fontChangeRecreatesTheWindowWithTheNewFontEnlarged();
    void applicationControllerTakesTheFormCreateSequence();

private:
    QPushButton* Button(int i) const { return buttons_[i]; }
    ui::THintWindow* Hint() const { return hints_->HintWindow(); }
    bool HintVisible() const { return Hint() && Hint()->isVisible(); }
    // Moves the pointer over `w`; distinct points matter, since a move to the
    // pointer's current place produces no event.
    QPoint MoveTo(QWidget* w, QPoint local)
    {
        QTest::mouseMove(w, local);
        return w->mapToGlobal(local);
    }

    std::unique_ptr<QWidget> window_;
    std::array<QPushButton*, 3> buttons_{};
    QLabel* label_ = nullptr;
    TManualHintEnvironment* env_ = nullptr;
    std::unique_ptr<THintController> hints_;
};

void tst_HintController::init()
{
    QCursor::setPos(Outside);
    QCoreApplication::processEvents();

    window_ = std::make_unique<QWidget>();
    window_->setGeometry(100, 100, 400, 200);
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(QStringLiteral("B%1").arg(i), window_.get());
        buttons_[i]->setGeometry(10 + 130 * i, 10, 120, 40);
        buttons_[i]->setProperty("ShowHint", true);
        buttons_[i]->setProperty("Hint", QString::fromUtf8(HintTexts[i]));
    }
    label_ = new QLabel(QStringLiteral("no hint"), window_.get());
    label_->setGeometry(10, 100, 380, 40);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));

    auto env = std::make_unique<TManualHintEnvironment>();
    env_ = env.get();
    hints_ = std::make_unique<THintController>(std::move(env));
    hints_->SetHintWindowClass<TMyHintWindow>();
    hints_->SetShowHint(false);
    hints_->SetShowHint(true);
}

void tst_HintController::cleanup()
{
    hints_.reset();
    window_.reset();
}

void tst_HintController::formCreateInstallsTheEnlargedHintWindow()
{
    // Guards the off/on switch: only it replaces the start-up window.
    THintController fresh(std::make_unique<TManualHintEnvironment>());
    QVERIFY(!dynamic_cast<TMyHintWindow*>(fresh.HintWindow()));
    fresh.SetHintWindowClass<TMyHintWindow>();
    fresh.SetShowHint(false);
    QVERIFY(!fresh.ShowHint());
    QCOMPARE(fresh.HintWindow(), nullptr);
    fresh.SetShowHint(true);
    QVERIFY(dynamic_cast<TMyHintWindow*>(fresh.HintWindow()));
    ui::THintWindow* created = fresh.HintWindow();
    fresh.SetShowHint(true);
    QCOMPARE(fresh.HintWindow(), created);
}

void tst_HintController::showsTheHintBelowThePointerAfterHalfASecondOfRest_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("start button") << 0 << QStringLiteral("れんしゅうをはじめます");
    QTest::newRow("grade button") << 1 << QStringLiteral("こたえをチェックします");
    QTest::newRow("text after a bar is left out") << 2 << QStringLiteral("れんしゅうをおわります");
}

void tst_HintController::showsTheHintBelowThePointerAfterHalfASecondOfRest()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const QPoint pointer = MoveTo(Button(button), QPoint(30, 12));
    QCOMPARE(hints_->State(), THintState::Waiting);
    env_->Advance(499);
    QVERIFY(!HintVisible());
    env_->Advance(1);
    QVERIFY(HintVisible());
    QCOMPARE(hints_->State(), THintState::Showing);
    QCOMPARE(Hint()->Caption(), text);
    QVERIFY(dynamic_cast<TMyHintWindow*>(Hint()));
    QCOMPARE(Hint()->geometry().topLeft(), pointer + QPoint(0, ui::StandardCursorMargin));
    const QRect measured = Hint()->CalcHintRect(QGuiApplication::primaryScreen()->geometry().width(), text);
    QCOMPARE(Hint()->size(), measured.size() + QSize(0, 4));
    QCOMPARE(Hint()->LastShownMs(), 500);
}

void tst_HintController::eachMoveOnTheButtonRestartsTheWait()
{
    MoveTo(Button(0), QPoint(20, 10));
    env_->Advance(400);
    MoveTo(Button(0), QPoint(21, 10));
    env_->Advance(400);
    MoveTo(Button(0), QPoint(22, 10));
    env_->Advance(499);
    QVERIFY(!HintVisible());
    env_->Advance(1);
    QVERIFY(HintVisible());
}

void tst_HintController::hintHidesAfterItsDisplayTimeAndStaysAwayOnTheSameButton()
{
    MoveTo(Button(0), QPoint(20, 10));
    env_->Advance(500);
    env_->Advance(2499);
    QVERIFY(HintVisible());
    env_->Advance(1);
    QVERIFY(!HintVisible());
    QCOMPARE(hints_->State(), THintState::Expired);
    MoveTo(Button(0), QPoint(25, 15));
    env_->Advance(10000);
    QVERIFY(!HintVisible());
    QCOMPARE(hints_->HintControl(), Button(0));
}

void tst_HintController::movingOverTheShownHintsButtonNeitherMovesNorRenewsIt()
{
    MoveTo(Button(0), QPoint(20, 10));
    env_->Advance(500);
    const QRect shown = Hint()->geometry();
    env_->Advance(2000);
    MoveTo(Button(0), QPoint(60, 30));
    QCOMPARE(Hint()->geometry(), shown);
    env_->Advance(500);
    QVERIFY(!HintVisible());
}

void tst_HintController::jumpStraightToAnotherButtonShowsItsHintAtOnce_data()
{
    QTest::addColumn<int>("msAfterShowing");
    QTest::newRow("while the first hint is up") << 1000;
    QTest::newRow("after the first hint expired") << 4000;
}

void tst_HintController::jumpStraightToAnotherButtonShowsItsHintAtOnce()
{
    QFETCH(int, msAfterShowing);
    MoveTo(Button(0), QPoint(100, 20));
    env_->Advance(500);
    env_->Advance(msAfterShowing);
    const QPoint pointer = MoveTo(Button(1), QPoint(5, 20));
    QVERIFY(HintVisible());
    QCOMPARE(Hint()->Caption(), QStringLiteral("こたえをチェックします"));
    QCOMPARE(Hint()->geometry().topLeft(), pointer + QPoint(0, ui::StandardCursorMargin));
    QCOMPARE(hints_->HintControl(), Button(1));
}

void tst_HintController::crossingAControlWithoutHintCancelsAndTheNextHintWaitsAgain()
{
    MoveTo(Button(0), QPoint(20, 20));
    env_->Advance(500);
    MoveTo(label_, QPoint(150, 20));
    QVERIFY(!HintVisible());
    QCOMPARE(hints_->State(), THintState::Idle);
    MoveTo(Button(1), QPoint(20, 20));
    QVERIFY(!HintVisible());
    env_->Advance(499);
    QVERIFY(!HintVisible());
    env_->Advance(1);
    QCOMPARE(Hint()->Caption(), QStringLiteral("こたえをチェックします"));
    QVERIFY(HintVisible());
}

void tst_HintController::keyClickOrWheelCancelsTheHint_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("msBeforeInput");
    QTest::newRow("key while shown") << "key" << 600;
    QTest::newRow("click while shown") << "click" << 600;
    QTest::newRow("wheel while shown") << "wheel" << 600;
    QTest::newRow("key while waiting") << "key" << 200;
    QTest::newRow("wheel after expiry") << "wheel" << 4000;
}

void tst_HintController::keyClickOrWheelCancelsTheHint()
{
    QFETCH(QString, input);
    QFETCH(int, msBeforeInput);
    const QPoint pointer = MoveTo(Button(2), QPoint(40, 20));
    env_->Advance(msBeforeInput);
    if (input == "key") {
        QTest::keyClick(Button(2), Qt::Key_A);
    } else if (input == "click") {
        QTest::mouseClick(Button(2), Qt::LeftButton, {}, QPoint(40, 20));
    } else {
        QWheelEvent wheel(QPointF(40, 20), pointer, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Button(2), &wheel);
    }
    QVERIFY(!HintVisible());
    QCOMPARE(hints_->State(), THintState::Idle);
    env_->Advance(10000);
    QVERIFY(!HintVisible());
}

void tst_HintController::nothingShowsWhileAnotherProgramIsActive()
{
    env_->active = false;
    MoveTo(Button(0), QPoint(20, 20));
    env_->Advance(600);
    QVERIFY(!HintVisible());
    QCOMPARE(hints_->State(), THintState::Idle);
}

void tst_HintController::aTimerThatCannotBeCreatedCancelsTheHint()
{
    env_->refuseTimers = true;
    MoveTo(Button(0), QPoint(20, 20));
    QCOMPARE(hints_->State(), THintState::Idle);
    QCOMPARE(hints_->HintControl(), nullptr);
}

void tst_HintController::idleLoopCancelsOnlyWhenThePointerLeftTheProgram_data()
{
    QTest::addColumn<bool>("pointerLeaves");
    QTest::addColumn<bool>("hintStays");
    QTest::newRow("pointer still on the button") << false << true;
    QTest::newRow("pointer outside every window") << true << false;
}

void tst_HintController::idleLoopCancelsOnlyWhenThePointerLeftTheProgram()
{
    QFETCH(bool, pointerLeaves);
    QFETCH(bool, hintStays);
    MoveTo(Button(0), QPoint(20, 20));
    env_->Advance(500);
    if (pointerLeaves) {
        // Leaving by a jump that no window of the program sees as a move.
        QCursor::setPos(Outside);
        QCoreApplication::processEvents();
        QCOMPARE(hints_->State(), THintState::Showing);
    }
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    QCOMPARE(HintVisible(), hintStays);
    QCOMPARE(hints_->State(), hintStays ? THintState::Showing : THintState::Idle);
}

void tst_HintController::hintStaysOnTheDesktopNearItsRightAndBottomEdges()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QPushButton* corner = Button(2);
    // Puts the button's bottom-right corner 5 pixels from the desktop's.
    const QPoint cornerOnScreen = corner->mapToGlobal(corner->rect().bottomRight());
    window_->move(window_->pos() + desktop.bottomRight() - QPoint(5, 5) - cornerOnScreen);
    QCoreApplication::processEvents();
    const QPoint pointer = MoveTo(corner, QPoint(corner->width() - 8, corner->height() - 8));
    QCOMPARE(pointer, desktop.bottomRight() - QPoint(12, 12));
    env_->Advance(500);
    QVERIFY(HintVisible());
    const QRect hint = Hint()->frameGeometry();
    QCOMPARE(hint.right(), desktop.right());
    QCOMPARE(hint.bottom(), desktop.bottom());
    QVERIFY(desktop.contains(hint));
}

void tst_HintController::showingAHintLeavesTheKeyboardFocusWhereItWas()
{
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Button(2)->setFocus();
    QCOMPARE(QApplication::focusWidget(), Button(2));
    MoveTo(Button(0), QPoint(20, 20));
    env_->Advance(500);
    QVERIFY(HintVisible());
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), Button(2));
    QCOMPARE(QApplication::activeWindow(), window_.get());
    QVERIFY(!Hint()->isActiveWindow());
}

void tst_HintController::fontChangeRecreatesTheWindowWithTheNewFontEnlarged()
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

    QVERIFY(dynamic_cast<TMyHintWindow*>(Hint()));
    QCOMPARE(Hint()->font().pointSize(), newPoints + 5);
    QVERIFY(hints_->ShowHint());
}

void tst_HintController::applicationControllerTakesTheFormCreateSequence()
{
    ui::Hints().SetHintWindowClass<TMyHintWindow>();
    ui::Hints().SetShowHint(false);
    ui::Hints().SetShowHint(true);
    QCOMPARE(&ui::Hints(), &THintController::Instance());
    QCOMPARE(ui::Hints().parent(), qApp);
    QVERIFY(dynamic_cast<TMyHintWindow*>(ui::Hints().HintWindow()));
    // Keeps the application's own controller from showing hints of its own
    // during the tests that follow.
    ui::Hints().SetShowHint(false);
}

QTEST_MAIN(tst_HintController)
#include "controller_test.moc"
