// A seeded stream of random input against the whole window, in process on
// the offscreen platform, with the window's promises checked after every
// event: the highlight follows the focus, cells hold at most two characters
// and typed cells hold digits, the history only ever gains one well-formed
// line per successful grading, the clock is stopped once the grade button has
// had the focus, and every error is one of the program's own messages, shown
// through the error box.
//
//   window_soak [--seed N] [--events N]
//
// The seed is printed first. A broken promise prints the event number, the
// event and the state, and the command that replays the stream up to it.
#include "app/application.h"
#include "controls/aligned_edit.h"
#include "controls/colors.h"
#include "desktop/current_control_tracker.h"
#include "controls/error_box.h"
#include "hints/hint_controller.h"
#include "tests/long/fuzz/int_text_fuzz.h"
#include "window/drill_window.h"

#include <QClipboard>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <string>

using namespace koropon;
using namespace koropon::drill;
using namespace koropon::controls;
using namespace koropon::hints;
using namespace koropon::window;
using namespace koropon::app;


namespace {

struct KeyDef {
    int key;
    const char* text;        // without Shift
    const char* shiftText;   // with Shift
    bool keypad = false;
};

// Every key a child can press on an answer cell or a button, with the text a
// US keyboard attaches to it.
const KeyDef kKeys[] = {
    {Qt::Key_0, "0", ")"}, {Qt::Key_1, "1", "!"}, {Qt::Key_2, "2", "@"}, {Qt::Key_3, "3", "#"},
    {Qt::Key_4, "4", "$"}, {Qt::Key_5, "5", "%"}, {Qt::Key_6, "6", "^"}, {Qt::Key_7, "7", "&"},
    {Qt::Key_8, "8", "*"}, {Qt::Key_9, "9", "("},
    {Qt::Key_0, "0", "0", true}, {Qt::Key_5, "5", "5", true}, {Qt::Key_9, "9", "9", true},
    {Qt::Key_Backspace, "\b", "\b"}, {Qt::Key_Return, "\r", "\r"}, {Qt::Key_Enter, "\r", "\r", true},
    {Qt::Key_Tab, "\t", ""}, {Qt::Key_Escape, "\x1b", "\x1b"}, {Qt::Key_Space, " ", " "},
    {Qt::Key_Plus, "+", "+"}, {Qt::Key_Minus, "-", "_"}, {Qt::Key_Period, ".", ">"},
    {Qt::Key_Comma, ",", "<"}, {Qt::Key_Slash, "/", "?"}, {Qt::Key_Dollar, "$", "$"},
    {Qt::Key_A, "a", "A"}, {Qt::Key_C, "c", "C"}, {Qt::Key_H, "h", "H"}, {Qt::Key_M, "m", "M"},
    {Qt::Key_V, "v", "V"}, {Qt::Key_X, "x", "X"}, {Qt::Key_Z, "z", "Z"}, {Qt::Key_Q, "q", "Q"},
    {Qt::Key_Delete, "\x7f", "\x7f"}, {Qt::Key_Left, "", ""}, {Qt::Key_Right, "", ""},
    {Qt::Key_Up, "", ""}, {Qt::Key_Down, "", ""}, {Qt::Key_Home, "", ""}, {Qt::Key_End, "", ""},
    {Qt::Key_Insert, "", ""},
};

QString formatCount(int count) { return QString::asprintf("%4d", count); }

// The cell text as grading sees it, without the characters up to U+0020 at
// either end.
std::string trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

QString notAnInteger(const std::string& text)
{
    return QString::fromStdString("'" + text + "' は整数ではありません.");
}

// Critical and fatal messages: what a handler's failure would leave if it
// went past the window's dispatcher.
QStringList& escapedMessages()
{
    static QStringList messages;
    return messages;
}

class Soak {
public:
    Soak(quint64 seed, long events) : seed_(seed), events_(events), rng_(seed) {}

    int run();

private:
    // -- the window and its doubles
    std::uint32_t ticks_ = 1000;
    std::uint64_t nextSeed_ = 0;
    QStringList errors_;
    // The reports that the observers of the handlers have accounted for.
    qsizetype errorsSeen_ = 0;
    std::unique_ptr<window::DrillWindow> form_;

    // -- what the checks expect
    QStringList history_;               // the history list as last seen
    std::deque<QString> expectedLines_; // from gradings that succeeded, oldest first
    std::deque<QString> expectedErrors_;
    bool gradeFocusedSinceStart_ = false;
    bool started_ = false;
    bool quitRequested_ = false;
    // A paste into the cell since the last start. An emptied cell stays
    // marked: its undo (Alt+Backspace) can bring the pasted text back.
    bool tainted_[26] = {};
    long gradings_ = 0, gradeErrors_ = 0, starts_ = 0, startErrors_ = 0, quits_ = 0;

    // -- the stream
    quint64 seed_;
    long events_;
    long index_ = 0;
    QString event_;
    std::mt19937_64 rng_;

    unsigned below(unsigned n) { return static_cast<unsigned>(rng_() % n); }
    bool oneIn(unsigned n) { return below(n) == 0; }

    void buildWindow();
    void showAndActivate();
    void wrapHandlers();
    void predictGrading();

    QString randomText();
    void oneEvent();
    void key();
    void click();
    void paste();
    void commit();
    void wheel();
    void hintMove();

    QWidget* focusedWidget() const { return form_->focusWidget(); }
    int focusedCell() const;
    void check();
    [[noreturn]] void fail(const QString& what);
};

void Soak::buildWindow()
{
    setErrorReporter([this](const QString&, const QString& text) { errors_ << text; });
    window::DrillWindow::Counters counters;
    counters.tickCount = [this] { return ticks_; };
    counters.performanceCounter = [this] { return std::optional<std::uint64_t>(nextSeed_); };
    form_ = std::make_unique<window::DrillWindow>(counters);
    wrapHandlers();
    showAndActivate();
}

void Soak::showAndActivate()
{
    form_->show();
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    if (!QTest::qWaitForWindowActive(form_.get()))
        fail("the window did not become active");
}

// The window's own handlers run first (they were connected when it was
// built); each observer here then notes what the checks must expect. A
// handler that failed has reported to the recording error box by then.
void Soak::wrapHandlers()
{
    QObject::connect(form_->startButton(), &QPushButton::clicked, [this] {
        // The start empties every cell, and setting the text forgets its undo
        // history, so no pasted text can come back after it.
        for (bool& t : tainted_) t = false;
        if (errors_.size() > errorsSeen_) {
            // A drawing that runs short of headers; Check knows its two forms.
            ++startErrors_;
            expectedErrors_.push_back(QString());
        } else {
            ++starts_;
            started_ = true;
            gradeFocusedSinceStart_ = false;
        }
        errorsSeen_ = errors_.size();
    });
    QObject::connect(form_->gradeButton(), &QPushButton::clicked, [this] {
        // Grading changes neither the texts nor the table nor the stopped
        // clock, so what it had to come to can be worked out afterwards.
        predictGrading();
        errorsSeen_ = errors_.size();
    });
    QObject::connect(&form_->currentControlTracker(), &desktop::CurrentControlTracker::changed,
                     [this](QWidget*, QWidget* current) {
                         if (current == form_->gradeButton())
                             gradeFocusedSinceStart_ = true;
                     });
    QObject::connect(form_->quitButton(), &QPushButton::clicked, [this] { quitRequested_ = true; });
}

// What grading must come to, worked out with the reference reading of
// integer texts: either one history line or one conversion error.
void Soak::predictGrading()
{
    int count = 0;
    for (int k = 1; k <= 25; ++k) {
        const std::string text = form_->answerCells()[k - 1]->text().toStdString();
        if (trimmed(text).empty())
            continue;
        const auto answer = referenceTextToInteger(text);
        if (!answer) {
            expectedErrors_.push_back(notAnInteger(text));
            ++gradeErrors_;
            return;
        }
        const std::string expected = form_->answers().cells((k - 1) % 5 + 1, (k - 1) / 5 + 1);
        const auto sum = referenceTextToInteger(expected);
        if (!sum) {
            expectedErrors_.push_back(notAnInteger(expected));
            ++gradeErrors_;
            return;
        }
        count += *answer == *sum;
    }
    // The clock is stopped by now, so its text is the one grading takes.
    expectedLines_.push_back(form_->clockLabel()->text() + formatCount(count));
    ++gradings_;
}

QString Soak::randomText()
{
    static const char16_t* const pieces[] = {
        u"0", u"7", u"42", u"a", u"Z", u" ", u"-", u"$F", u"\uFF10", u"\uFF15\uFF17",
        u"\U0001F600", u"\u200F", u"\u202E", u"あ", u"\t", u"\n", u"x1",
    };
    QString text;
    if (oneIn(40)) {
        text = QString(QChar(u'\0')) + QStringLiteral("5");
    } else if (oneIn(200)) {
        // A megabyte of text.
        text.reserve(1 << 20);
        while (text.size() < (1 << 20))
            text += QString::fromUtf16(pieces[below(std::size(pieces))]);
    } else {
        const unsigned n = below(5);
        for (unsigned i = 0; i < n; ++i)
            text += QString::fromUtf16(pieces[below(std::size(pieces))]);
    }
    return text;
}

int Soak::focusedCell() const
{
    for (int k = 1; k <= 25; ++k)
        if (focusedWidget() == form_->answerCells()[k - 1])
            return k;
    return 0;
}

void Soak::key()
{
    const KeyDef& def = kKeys[below(std::size(kKeys))];
    Qt::KeyboardModifiers mods;
    if (oneIn(4)) mods |= Qt::ShiftModifier;
    if (oneIn(6)) mods |= Qt::ControlModifier;
    if (oneIn(10)) mods |= Qt::AltModifier;
    int key = def.key;
    if (key == Qt::Key_Tab && (mods & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    QString text = QString::fromLatin1((mods & Qt::ShiftModifier) ? def.shiftText : def.text);
    if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QString(QChar(key - Qt::Key_A + 1));
    if (def.keypad)
        mods |= Qt::KeypadModifier;
    const int cell = focusedCell();
    // Shift+Insert pastes past the key filter, and so may any combination the
    // line edit takes as a paste.
    if (cell && (key == Qt::Key_Insert || key == Qt::Key_V))
        tainted_[cell] = true;
    event_ = QString("key %1 mods 0x%2 text %3")
                 .arg(QKeySequence(key).toString())
                 .arg(uint(mods), 0, 16)
                 .arg(QString::fromLatin1(text.toUtf8().toPercentEncoding()));
    qt_handleKeyEvent(form_->windowHandle(), QEvent::KeyPress, key, mods, text);
    qt_handleKeyEvent(form_->windowHandle(), QEvent::KeyRelease, key, mods, text);
}

void Soak::click()
{
    // The start and grade buttons often, everything else on the panel too.
    QWidget* target = nullptr;
    const unsigned pick = below(10);
    if (pick == 0) {
        target = form_->startButton();
    } else if (pick == 1) {
        target = form_->gradeButton();
    } else if (pick == 2 && oneIn(20)) {
        target = form_->quitButton();
    } else {
        QList<QWidget*> all = form_->board()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        all << form_->board();
        all.removeAll(form_->quitButton());  // the quit button has its own, rarer, turn
        target = all[below(all.size())];
    }
    if (!target->isVisible())
        target = form_->board();
    const QPoint at(int(below(std::max(1, target->width()))), int(below(std::max(1, target->height()))));
    event_ = QString("click %1 at %2,%3").arg(target->objectName()).arg(at.x()).arg(at.y());
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

void Soak::paste()
{
    const QString text = randomText();
    QGuiApplication::clipboard()->setText(text);
    const int cell = focusedCell();
    if (cell)
        tainted_[cell] = true;
    event_ = QString("paste (Shift+Insert) of %1 characters: %2")
                 .arg(text.size())
                 .arg(QString::fromLatin1(text.left(16).toUtf8().toPercentEncoding()));
    qt_handleKeyEvent(form_->windowHandle(), QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier, QString());
    qt_handleKeyEvent(form_->windowHandle(), QEvent::KeyRelease, Qt::Key_Insert, Qt::ShiftModifier, QString());
}

void Soak::commit()
{
    QWidget* target = focusedWidget();
    const QString text = randomText().left(8);
    event_ = QString("input method commits %1 to %2")
                 .arg(QString::fromLatin1(text.toUtf8().toPercentEncoding()))
                 .arg(target ? target->objectName() : QString("nothing"));
    if (!target)
        return;
    QInputMethodEvent preedit(QStringLiteral("ｐ"), {});
    QApplication::sendEvent(target, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

void Soak::wheel()
{
    QList<QWidget*> all = form_->board()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QWidget* target = all[below(all.size())];
    const QPoint at(target->width() / 2, target->height() / 2);
    const int delta = oneIn(2) ? 120 : -120;
    event_ = QString("wheel %1 on %2").arg(delta).arg(target->objectName());
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

void Soak::hintMove()
{
    QWidget* target = nullptr;
    switch (below(4)) {
    case 0: target = form_->quitButton(); break;
    case 1: target = form_->startButton(); break;
    case 2: target = form_->gradeButton(); break;
    default: target = form_->board(); break;
    }
    const QPoint at(int(below(target->width())), int(below(target->height())));
    const bool wait = oneIn(400);
    event_ = QString("pointer to %1 at %2,%3%4").arg(target->objectName()).arg(at.x()).arg(at.y())
                 .arg(wait ? ", hint shown" : "");
    QTest::mouseMove(target, at);
    // Now and then long enough for the hint to come up.
    if (wait)
        QTest::qWait(hints::HintController::kHintPause + 50);
}

void Soak::oneEvent()
{
    // The clock moves on by up to three seconds per event, and now and then
    // jumps to just before the counter wraps.
    ticks_ += below(3000);
    if (oneIn(5000))
        ticks_ = 0xFFFFFFFFu - below(100000);
    // Most drawings succeed; now and then a seed from which the column
    // headers run short.
    nextSeed_ = oneIn(300) ? 381799145u : rng_();

    const unsigned kind = below(100);
    if (kind < 55) key();
    else if (kind < 75) click();
    else if (kind < 80) paste();
    else if (kind < 86) commit();
    else if (kind < 90) wheel();
    else hintMove();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void Soak::check()
{
    // Highlight: exactly the focused cell and its two headers, or nothing.
    const int focused = focusedCell();
    QStringList lit, expectedLit;
    for (int k = 1; k <= 25; ++k)
        if (form_->answerCells()[k - 1]->color() == kLime)
            lit << form_->answerCells()[k - 1]->objectName();
    for (HeaderTile* tile : form_->headerTiles())
        if (tile->color() == kLime)
            lit << tile->objectName();
    if (focused) {
        expectedLit << form_->answerCells()[focused - 1]->objectName()
                    << form_->columnHeader((focused - 1) % 5 + 1)->objectName()
                    << form_->rowHeader((focused - 1) / 5 + 1)->objectName();
    }
    std::sort(lit.begin(), lit.end());
    std::sort(expectedLit.begin(), expectedLit.end());
    if (lit != expectedLit)
        fail(QString("lit: [%1], expected [%2]").arg(lit.join(' '), expectedLit.join(' ')));

    // Cells: two characters at most, digits only unless something was pasted.
    for (int k = 1; k <= 25; ++k) {
        const QString text = form_->answerCells()[k - 1]->text();
        if (text.size() > 2)
            fail(QString("Edit%1 holds %2 characters").arg(k).arg(text.size()));
        // Pasted or not: one line, and no half of a surrogate pair.
        if (!text.isValidUtf16())
            fail(QString("Edit%1 holds half of a surrogate pair").arg(k));
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; }))
            fail(QString("Edit%1 holds a line break").arg(k));
        if (!tainted_[k])
            for (QChar c : text)
                if (c < u'0' || c > u'9')
                    fail(QString("Edit%1 was only typed into and holds \"%2\"").arg(k).arg(text));
    }

    // History: the old lines stay below, the new ones on top are the predicted.
    const QStringList now = form_->historyList()->lines();
    if (now.size() < history_.size() || now.mid(now.size() - history_.size()) != history_)
        fail("the history lost or changed a line");
    const int added = int(now.size() - history_.size());
    if (added != int(expectedLines_.size()))
        fail(QString("the history gained %1 lines for %2 successful gradings").arg(added).arg(expectedLines_.size()));
    for (int i = 0; i < added; ++i) {
        const QString& line = now[added - 1 - i];
        if (line != expectedLines_[i])
            fail(QString("history line \"%1\", expected \"%2\"").arg(line, expectedLines_[i]));
        static const QRegularExpression form("^\\d{2,}ふん\\d\\dびょう [ \\d]{2}\\d$");
        if (!form.match(line).hasMatch())
            fail(QString("history line \"%1\" is not clock text plus \"%4D\"").arg(line));
    }
    expectedLines_.clear();
    history_ = now;

    // The clock: stopped once the grade button had the focus, running otherwise
    // after a start.
    if (started_ && gradeFocusedSinceStart_ && form_->clockTimer()->enabled())
        fail("the clock runs although the grade button had the focus since the start");
    if (started_ && !gradeFocusedSinceStart_ && !form_->clockTimer()->enabled())
        fail("the clock stopped although the grade button has not had the focus");

    // Errors: each one expected, in order, and nothing besides.
    static const QRegularExpression startError(
        "^('' は整数ではありません\\.|リストのインデックスが範囲を超えています \\(\\d\\))$");
    if (errors_.size() != int(expectedErrors_.size()))
        fail(QString("%1 errors reached the error box, %2 expected: %3")
                 .arg(errors_.size()).arg(expectedErrors_.size()).arg(errors_.join(" | ")));
    for (int i = 0; i < errors_.size(); ++i) {
        const QString& want = expectedErrors_[i];
        if (want.isEmpty() ? !startError.match(errors_[i]).hasMatch() : errors_[i] != want)
            fail(QString("error box said \"%1\", expected \"%2\"")
                     .arg(errors_[i], want.isEmpty() ? QString("a drawing error") : want));
    }
    errors_.clear();
    errorsSeen_ = 0;
    expectedErrors_.clear();
    if (!escapedMessages().isEmpty())
        fail("escaped to the log: " + escapedMessages().join(" | "));

    // The quit button closes the window; it is opened again to go on.
    if (quitRequested_) {
        if (form_->isVisible())
            fail("the quit button left the window open");
        quitRequested_ = false;
        ++quits_;
        showAndActivate();
        QCoreApplication::processEvents();
    } else if (!form_->isVisible()) {
        fail("the window closed without the quit button");
    }
}

void Soak::fail(const QString& what)
{
    std::fprintf(stderr,
                 "SOAK FAILED at event %ld (seed %llu): %s\n  event: %s\n  focus: %s\n"
                 "  replay: window_soak --seed %llu --events %ld\n",
                 index_, static_cast<unsigned long long>(seed_), qPrintable(what), qPrintable(event_),
                 focusedWidget() ? qPrintable(focusedWidget()->objectName()) : "none",
                 static_cast<unsigned long long>(seed_), index_ + 1);
    std::fflush(stderr);
    std::_Exit(1);
}

int Soak::run()
{
    std::printf("window soak: seed %llu, %ld events\n", static_cast<unsigned long long>(seed_), events_);
    std::fflush(stdout);
    buildWindow();
    check();
    QElapsedTimer timer;
    timer.start();
    for (index_ = 0; index_ < events_; ++index_) {
        oneEvent();
        check();
    }
    std::printf("window soak: %ld events in %.1f s, seed %llu: %ld gradings (+%ld refused), "
                "%ld starts (+%ld failed), %ld quits, %lld history lines, all checks held\n",
                events_, timer.elapsed() / 1000.0, static_cast<unsigned long long>(seed_), gradings_,
                gradeErrors_, starts_, startErrors_, quits_, static_cast<long long>(history_.size()));
    form_.reset();
    setErrorReporter({});
    return 0;
}

void catchMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        escapedMessages() << message;
    }
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption seedOption("seed", "seed of the event stream", "n");
    QCommandLineOption eventsOption("events", "number of events", "n", "100000");
    parser.addOptions({seedOption, eventsOption});
    parser.process(app);
    const quint64 seed = parser.isSet(seedOption) ? parser.value(seedOption).toULongLong()
                                                  : QRandomGenerator::system()->generate64();
    qInstallMessageHandler(catchMessages);
    Soak soak(seed, parser.value(eventsOption).toLong());
    return soak.run();
}
