// The application title, Qt's own texts, and the net that turns an exception anywhere in the event loop into the
// error box.
#include "app/application.h"
#include "tests/app/run_as_program_file.h"
#include "controls/aligned_edit.h"
#include "controls/error_box.h"
#include "tests/controls/error_recorder.h"
#include "drill/errors.h"

#include <QtTest>

#include <QMenu>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace koropon;
using namespace koropon::drill;
using namespace koropon::controls;
using namespace koropon::app;

namespace {

// An object whose handler of every user event throws.
class Thrower : public QObject {
public:
    explicit Thrower(std::function<void()> fail) : fail_(std::move(fail)) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            fail_();
        return QObject::event(e);
    }

private:
    std::function<void()> fail_;
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

    QString startupTitle_;
    std::unique_ptr<ErrorRecorder> errors_;

private slots:
    void initTestCase() { startupTitle_ = errorBoxTitle(); }

    void init() { errors_ = std::make_unique<ErrorRecorder>(); }
    void cleanup() { errors_.reset(); }

    void applicationTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper-case name and extension") << "DRILL.EXE" << "Drill";
        QTest::newRow("cut at the first dot") << "my.app.exe" << "my";
        QTest::newRow("directory dropped") << "/usr/bin/koropon" << "koropon";
        QTest::newRow("no extension") << "KOROPON" << "Koropon";
        QTest::newRow("dot in a directory is not the cut") << "/opt/v1.2/DRILL" << "Drill";
        QTest::newRow("relative path, mixed case") << "./build/KoroPon.bin" << "Koropon";
        QTest::newRow("non-ASCII letters lower-cased") << "ÉCOLE.EXE" << "École";
        QTest::newRow("kana have no case") << "ころぽん.exe" << "ころぽん";
        QTest::newRow("nothing before the dot") << ".hidden" << "";
    }
    void applicationTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(app::applicationTitle(path), title);
    }

    void titleComesFromTheProgramFile() { QCOMPARE(startupTitle_, QStringLiteral("Koropon")); }

    // Guards the net under every event: a handler that throws outside the
    // window's own connections (here an object's event handler, reached
    // through the event loop) ends with the error box, not the program.
    void anEventHandlerThatThrowsReachesTheErrorBox()
    {
        setErrorBoxTitle(QStringLiteral("Drill"));
        Thrower thrower([] { throw drill::ConvertError("'x' は整数ではありません"); });
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&thrower);
        QCOMPARE(errors_->reports, (QList<ErrorReport>{{QStringLiteral("Drill"), QStringLiteral("'x' は整数ではありません.")}}));
    }

    // Run under the C locale (see the test's environment): Qt's texts are
    // Japanese all the same, and the menu offers only keys the cell takes.
    void cellMenuIsJapaneseWithWorkingShortcutsOnly()
    {
        AlignedEdit cell;
        cell.setText("12");
        cell.show();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                cell.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&cell, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);

        QStringList shown;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                shown << action->text();
        menu->close();

        QCOMPARE(shown, QStringList({"元に戻す(&U)\tAlt+Backspace",
                                     "やり直す(&R)\tAlt+Shift+Backspace",
                                     "切り取り(&T)\tShift+Del",
                                     "コピー(&C)\tCtrl+Ins",
                                     "貼り付け(&P)\tShift+Ins",
                                     "削除",
                                     "すべてを選択"}));
    }

};

int main(int argc, char** argv) { return runAsProgramFile<ApplicationTest>(argc, argv); }

#include "application_test.moc"
