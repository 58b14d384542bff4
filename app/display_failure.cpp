#include "app/display_failure.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace koropon::app {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

// A message handler is a plain function: what it needs lives here, while a
// report is in place.
struct Held {
    const char* program = nullptr;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> messages;
};

Held& held()
{
    static Held state;
    return state;
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held().messages.push_back({type, context.file, context.function, context.category, context.line, text});
        return;
    }
    // The first message names what failed ("could not connect to display
    // :9"); the fatal one only says that no platform plugin started.
    const QString reason = held().messages.empty() ? text : held().messages.front().text;
    std::fprintf(stderr, "%s: cannot open the window (%s)\n", held().program, qPrintable(reason));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

DisplayFailureReport::DisplayFailureReport(const char* program)
{
    held().program = program;
    held().previous = qInstallMessageHandler(hold);
}

DisplayFailureReport::~DisplayFailureReport()
{
    qInstallMessageHandler(held().previous);
    for (const HeldMessage& m : held().messages) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        if (held().previous)
            held().previous(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
    held().messages.clear();
}

} // namespace koropon::app
