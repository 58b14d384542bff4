// Messages held back while the application connects to the display go on to
// the handler that was there before, unchanged and in order. (The failing
// start itself, which exits, is run on the real program by no_display.py.)
#include "app/display_failure.h"

#include <QtTest>

using namespace koropon;
using namespace koropon::app;

namespace {

struct Seen {
    QtMsgType type;
    QString category;
    QString text;
};
// What reached the handler; a message handler is a plain function, so what it
// records has to live outside the test.
QList<Seen>& seen()
{
    static QList<Seen> messages;
    return messages;
}

void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    seen().push_back({type, QString::fromUtf8(context.category), text});
}

Q_LOGGING_CATEGORY(lcPlatform, "qt.qpa.test")

} // namespace

class DisplayFailureTest : public QObject {
    Q_OBJECT
private slots:
    void heldMessagesReachThePreviousHandlerInOrder()
    {
        seen().clear();
        const QtMessageHandler qtest = qInstallMessageHandler(record);
        {
            app::DisplayFailureReport report("koropon");
            qCWarning(lcPlatform, "first");
            qInfo("second");
            QVERIFY(seen().isEmpty()); // held while the report lives
        }
        qWarning("after");
        qInstallMessageHandler(qtest);

        QCOMPARE(seen().size(), 3);
        QCOMPARE(seen()[0].type, QtWarningMsg);
        QCOMPARE(seen()[0].category, QStringLiteral("qt.qpa.test"));
        QCOMPARE(seen()[0].text, QStringLiteral("first"));
        QCOMPARE(seen()[1].type, QtInfoMsg);
        QCOMPARE(seen()[1].text, QStringLiteral("second"));
        QCOMPARE(seen()[2].text, QStringLiteral("after")); // the handler is back
    }
};

QTEST_GUILESS_MAIN(DisplayFailureTest)
#include "display_failure_test.moc"
