// The application title, Qt's own texts and the error box: what the user sees when a handler fails, and that a
// failing handler stops where it failed.
#include "app/application.h"
#include "controls/aligned_edit.h"
#include "controls/error_box.h"
#include "drill/errors.h"
#include "window/logo_image.h"

#include <QtTest>

#include <QMenu>

#include <functional>
#include <stdexcept>

using namespace koropon;
using namespace koropon::drill;
using namespace koropon::controls;
using namespace koropon::window;
using namespace koropon::app;

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

namespace {

// argv[0] of this test program as Application sees it (see main).
const char kProgramFile[] = "/opt/Drills/KOROPON.EXE";

struct Report {
    QString title;
    QString text;
    bool operator==(const Report&) const = default;
};

char* toString(const Report& report)
{
    return QTest::toString(report.title + u'|' + report.text);
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

    QString startupTitle_;
    QList<Report> reports_;

private slots:
    void initTestCase() { startupTitle_ = title(); }

    void init()
    {
        reports_.clear();
        setErrorReporter([this](const QString& title, const QString& text) {
            reports_.append({title, text});
        });
    }
    void cleanup() { setErrorReporter({}); }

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

    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("Japanese ending gets a period")
            << "'' は整数ではありません" << "'' は整数ではありません.";
        QTest::newRow("closing parenthesis stays")
            << "リストのインデックスが範囲を超えています (4)"
            << "リストのインデックスが範囲を超えています (4)";
        QTest::newRow("empty stays empty") << "" << "";
        QTest::newRow("exclamation mark stays") << "だめ!" << "だめ!";
        QTest::newRow("period is not doubled") << "done." << "done.";
        QTest::newRow("hyphen is below the period") << "a-" << "a-";
        QTest::newRow("slash is above the period") << "a/" << "a/.";
        QTest::newRow("digit gets a period") << "JPEG エラー #53" << "JPEG エラー #53.";
        QTest::newRow("full-width exclamation gets a period") << "ガンバレ！" << "ガンバレ！.";
    }
    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(controls::errorBoxText(message), text);
    }

    void dispatchReportsAndEndsTheHandler_data()
    {
        QTest::addColumn<Thrower>("fail");
        QTest::addColumn<QString>("text");
        QTest::newRow("conversion error")
            << Thrower([] { throw drill::ConvertError("'' は整数ではありません"); })
            << "'' は整数ではありません.";
        QTest::newRow("list index error")
            << Thrower([] { throw drill::StringListError("リストのインデックスが範囲を超えています (4)"); })
            << "リストのインデックスが範囲を超えています (4)";
        QTest::newRow("JPEG error") << Thrower([] { throw JpegError(21); }) << "JPEG エラー #21.";
        QTest::newRow("standard library error")
            << Thrower([] { throw std::out_of_range("index"); }) << "index.";
    }
    void dispatchReportsAndEndsTheHandler()
    {
        QFETCH(Thrower, fail);
        QFETCH(QString, text);
        setTitle(QStringLiteral("Drill"));

        bool ranPastTheThrow = false;
        dispatch([&] {
            fail();
            ranPastTheThrow = true;
        });

        QVERIFY(!ranPastTheThrow);
        QCOMPARE(reports_, (QList<Report>{{QStringLiteral("Drill"), text}}));
    }

    void dispatchReportsAThrowOfAnyType()
    {
        setTitle(QStringLiteral("Drill"));
        dispatch([] { throw 42; });
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(reports_[0].title, QStringLiteral("Drill"));
        QVERIFY(!reports_[0].text.isEmpty());
    }

    void dispatchOfASucceedingHandlerReportsNothing()
    {
        int steps = 0;
        dispatch([&] { steps += 2; });
        QCOMPARE(steps, 2);
        QVERIFY(reports_.isEmpty());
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

    // A reporter that fails itself must not take the program down.
    void failingReporterIsContained()
    {
        int calls = 0;
        setErrorReporter([&](const QString&, const QString&) {
            ++calls;
            throw std::runtime_error("box");
        });
        dispatch([] { throw drill::ConvertError("x"); });
        QCOMPARE(calls, 1);
    }
};

// Application takes its title from argv[0]; give it a program file name
// that shows the rule, and the real arguments to the test runner.
int main(int argc, char** argv)
{
    char programFile[sizeof kProgramFile];
    std::copy(std::begin(kProgramFile), std::end(kProgramFile), programFile);
    int appArgc = 1;
    char* appArgv[] = {programFile, nullptr};
    Application app(appArgc, appArgv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
