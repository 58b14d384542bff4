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

const char* g_program = nullptr;
QtMessageHandler g_previous = nullptr;
std::vector<HeldMessage> g_held;

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        g_held.push_back({type, context.file, context.function, context.category, context.line, text});
        return;
    }
    // The first message names what failed ("could not connect to display
    // :9"); the fatal one only says that no platform plugin started.
    const QString reason = g_held.empty() ? text : g_held.front().text;
    std::fprintf(stderr, "%s: cannot open the window (%s)\n", g_program, qPrintable(reason));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

DisplayFailureReport::DisplayFailureReport(const char* program)
{
    g_program = program;
    g_previous = qInstallMessageHandler(hold);
}

DisplayFailureReport::~DisplayFailureReport()
{
    qInstallMessageHandler(g_previous);
    for (const HeldMessage& m : g_held) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        if (g_previous)
            g_previous(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
    g_held.clear();
}

} // namespace koropon::app
