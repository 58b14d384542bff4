// What the error box would have shown, recorded instead of shown, for the
// tests of the error paths.
#pragma once

#include "controls/error_box.h"

#include <QList>
#include <QString>
#include <QTest>

struct ErrorReport {
    QString title;
    QString text;
    bool operator==(const ErrorReport&) const = default;
};

inline char* toString(const ErrorReport& report)
{
    return QTest::toString(report.title + u'|' + report.text);
}

// Records every report while it lives; the default box comes back after it.
class ErrorRecorder {
public:
    ErrorRecorder()
    {
        koropon::controls::setErrorReporter(
            [this](const QString& title, const QString& text) { reports.append({title, text}); });
    }
    ~ErrorRecorder() { koropon::controls::setErrorReporter({}); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    QList<ErrorReport> reports;
};
