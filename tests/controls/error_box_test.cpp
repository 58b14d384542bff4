// The error box: what the user sees when a handler fails, and that a
// failing handler stops where it failed.
#include "controls/error_box.h"
#include "tests/controls/error_recorder.h"

#include "drill/errors.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace koropon;
using namespace koropon::controls;

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

class ErrorBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ErrorRecorder> errors_;

private slots:
    void init() { errors_ = std::make_unique<ErrorRecorder>(); }
    void cleanup() { errors_.reset(); }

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
        QTest::newRow("standard library error")
            << Thrower([] { throw std::out_of_range("index"); }) << "index.";
    }
    void dispatchReportsAndEndsTheHandler()
    {
        QFETCH(Thrower, fail);
        QFETCH(QString, text);
        setErrorBoxTitle(QStringLiteral("Drill"));

        bool ranPastTheThrow = false;
        dispatch([&] {
            fail();
            ranPastTheThrow = true;
        });

        QVERIFY(!ranPastTheThrow);
        QCOMPARE(errors_->reports, (QList<ErrorReport>{{QStringLiteral("Drill"), text}}));
    }

    void dispatchReportsAThrowOfAnyType()
    {
        setErrorBoxTitle(QStringLiteral("Drill"));
        dispatch([] { throw 42; });
        QCOMPARE(errors_->reports.size(), 1);
        QCOMPARE(errors_->reports[0].title, QStringLiteral("Drill"));
        QVERIFY(!errors_->reports[0].text.isEmpty());
    }

    void dispatchOfASucceedingHandlerReportsNothing()
    {
        int steps = 0;
        dispatch([&] { steps += 2; });
        QCOMPARE(steps, 2);
        QVERIFY(errors_->reports.isEmpty());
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

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
