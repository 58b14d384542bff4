// Ten thousand drills in one window: each is started, filled with the right
// sums from the keyboard and graded. The clock starts shortly before the
// 32-bit tick counter wraps, so drills run across the wrap; every history line
// must still show the true elapsed time and 25 right answers. Resident memory
// may grow only by what the history lines explain.
//
//   endurance [--drills N]
#include "tests/window/window_fixture.h"
#include "window/focus_request.h"

#include <QCommandLineParser>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace koropon;
using namespace koropon::controls;
using namespace koropon::window;

#if defined(__SANITIZE_ADDRESS__)
#define KOROPON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOROPON_ASAN 1
#endif
#endif

namespace {

// Memory a history line may cost: the list item, its text and the view's
// bookkeeping take a few hundred bytes; more would mean something else grows.
constexpr long kBytesPerLine = 1024;
// What the allocator and Qt's caches may settle into after the warm-up.
constexpr long kSlackBytes = 4L << 20;
constexpr int kWarmUpDrills = 200;
// The first drill, the one across the wrap and every hundredth take their
// ticks from the window's own running timer, which is what a child sees; the
// others call the tick handler directly, as a timer waited for at every cell
// would make the run take hours.
constexpr int kTimerDrillEvery = 100;

long residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// The clock text worked out here, independently of the drill engine.
QString expectedClock(std::uint32_t elapsedMs)
{
    return QString::asprintf("%02uふん%02uびょう", elapsedMs / 60000, elapsedMs % 60000 / 1000);
}

[[noreturn]] void fail(int drill, const QString& what)
{
    std::fprintf(stderr, "ENDURANCE FAILED in drill %d: %s\n", drill, qPrintable(what));
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption drillsOption("drills", "number of drills", "n", "10000");
    parser.addOption(drillsOption);
    parser.process(app);
    const int drills = parser.value(drillsOption).toInt();

    WindowFixture fx;
    window::DrillWindow& f = fx.f();
    int wrapped = 0;
    long residentAfterWarmUp = 0;
    QElapsedTimer timer;
    timer.start();

    for (int drill = 1; drill <= drills; ++drill) {
        fx.seed = std::uint64_t(drill) * 2654435761u;
        // Half-way through the run the machine has been up for 49.7 days,
        // and the counter wraps 20 seconds into the drill.
        if (drill == drills / 2)
            fx.ticks = 0u - 20000u;
        f.startButton()->setFocus();
        QTest::keyClick(f.startButton(), Qt::Key_Return);
        if (!fx.errors.isEmpty()) {
            // A seed from which the headers ran short: the start reports it
            // and the next seed is drawn.
            fx.errors.clear();
            fx.seed += 1;
            QTest::keyClick(f.startButton(), Qt::Key_Return);
        }
        if (fx.focus() != f.answerCell(1, 1))
            fail(drill, "the start did not focus Edit1");
        const std::uint32_t startTick = fx.ticks;
        const bool throughTimer = drill == 1 || drill == drills / 2 || drill % kTimerDrillEvery == 0;
        for (int k = 1; k <= 25; ++k) {
            AlignedEdit* cell = f.answerCells()[k - 1];
            if (fx.focus() != cell)
                fail(drill, QString("Enter did not lead to Edit%1").arg(k));
            const std::string sum = f.answers().cells((k - 1) % 5 + 1, (k - 1) / 5 + 1);
            // The child takes 1 to 4 seconds per cell; a tick of the running
            // clock shows it.
            fx.ticks += 1000 + std::uint32_t((drill * 7 + k * 13) % 3000);
            if (!f.clockTimer()->enabled())
                fail(drill, QString("the clock stopped in Edit%1").arg(k));
            if (!throughTimer) {
                f.onClockTick();
            } else if (k == 25) {
                const QString shown = expectedClock(fx.ticks - startTick);
                if (!QTest::qWaitFor([&] { return f.clockLabel()->text() == shown; }))
                    fail(drill, QString("the clock's timer never showed \"%1\" (it shows \"%2\")")
                                    .arg(shown, f.clockLabel()->text()));
            }
            QTest::keyClicks(cell, QString::fromStdString(sum));
            QTest::keyClick(cell, Qt::Key_Return);
            QCoreApplication::sendPostedEvents(&f, window::NextControlEvent::eventType());
        }
        if (fx.focus() != f.gradeButton())
            fail(drill, "Enter in Edit25 did not reach the grade button");
        const std::uint32_t elapsed = fx.ticks - startTick;
        wrapped += fx.ticks < startTick;
        // The grade button has the focus: no more ticks come.
        if (f.clockTimer()->enabled())
            fail(drill, "the clock still runs with the focus on the grade button");
        fx.ticks += 5000;
        QTest::keyClick(f.gradeButton(), Qt::Key_Return);
        if (!fx.errors.isEmpty())
            fail(drill, "error: " + fx.errors.join(" | "));
        if (f.historyList()->count() != drill)
            fail(drill, QString("the history holds %1 lines").arg(f.historyList()->count()));
        const QString expected = expectedClock(elapsed) + "  25";
        if (f.historyList()->item(0)->text() != expected)
            fail(drill, QString("history line \"%1\", expected \"%2\"").arg(f.historyList()->item(0)->text(), expected));
        fx.ticks += 2000;
        QCoreApplication::processEvents();
        if (drill == kWarmUpDrills)
            residentAfterWarmUp = residentBytes();
    }

    const long residentAtEnd = residentBytes();
    const long growth = residentAtEnd - residentAfterWarmUp;
    const long lines = drills - kWarmUpDrills;
    std::printf("endurance: %d drills in %.1f s, %d graded across the tick counter's wrap; "
                "resident %.1f MiB after drill %d, %.1f MiB after drill %d: %+ld bytes, %.0f per added line\n",
                drills, timer.elapsed() / 1000.0, wrapped, residentAfterWarmUp / 1048576.0, kWarmUpDrills,
                residentAtEnd / 1048576.0, drills, growth, lines > 0 ? double(growth) / lines : 0.0);
    if (drills >= 2 * kWarmUpDrills && wrapped == 0)
        fail(drills, "no drill ran across the wrap of the tick counter");
#ifndef KOROPON_ASAN
    // Under AddressSanitizer freed memory sits in quarantine, so the resident
    // size says nothing there.
    if (drills > kWarmUpDrills && growth > lines * kBytesPerLine + kSlackBytes)
        fail(drills, QString("resident memory grew by %1 bytes for %2 history lines").arg(growth).arg(lines));
#endif
    return 0;
}
