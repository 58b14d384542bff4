// The error box: what the user sees when a handler fails, and that a
// failing handler stops where it failed.
#include "controls/error_box.h"

#include "drill/errors.h"

#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace koropon;
using namespace koropon::controls;

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

namespace {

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

class ErrorBoxTest : public QObject {
    Q_OBJECT

    QList<Report> reports_;

private slots:
    void init()
    {
        reports_.clear();
        setErrorReporter([this](const QString& title, const QString& text) {
            reports_.append({title, text});
        });
    }
    void cleanup() { setErrorReporter({}); }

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
        QCOMPARE(reports_, (QList<Report>{{QStringLiteral("Drill"), text}}));
    }

    void dispatchReportsAThrowOfAnyType()
    {
        setErrorBoxTitle(QStringLiteral("Drill"));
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
