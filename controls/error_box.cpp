#include "controls/error_box.h"

#include "drill/errors.h"

#include <QMessageBox>

#include <cstdio>
#include <string_view>

namespace koropon::controls {

namespace {

// Shown for a throw of something that is not a std::exception.
const char* const kUnknownFailure = "不明なエラーが発生しました";

QString& storedTitle()
{
    static QString title;
    return title;
}

void showInBox(const QString& title, const QString& text)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        // No widgets without a QApplication; stderr is all that is left.
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return;
    }
    // Parented to the window in front so that the box stays over it, and
    // application-modal (exec) so that the program waits for OK.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr)
        owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner);
    box.exec();
}

ErrorReporter& currentReporter()
{
    static ErrorReporter reporter = showInBox;
    return reporter;
}

void report(std::string_view utf8Message) noexcept
{
    try {
        const QString message = QString::fromUtf8(utf8Message.data(), qsizetype(utf8Message.size()));
        currentReporter()(errorBoxTitle(), errorBoxText(message));
    } catch (...) {
        // The reporter is the end of the line: a failure here has no one
        // left to tell but stderr.
        std::fprintf(stderr, "%.*s\n", int(utf8Message.size()), utf8Message.data());
    }
}

} // namespace

QString errorBoxText(const QString& message)
{
    if (message.isEmpty() || message.back() <= QChar(u'.'))
        return message;
    return message + u'.';
}

QString errorBoxTitle()
{
    return storedTitle();
}

void setErrorBoxTitle(QString title)
{
    storedTitle() = std::move(title);
}

void setErrorReporter(ErrorReporter reporter)
{
    currentReporter() = reporter ? std::move(reporter) : ErrorReporter(showInBox);
}

void showException(const std::exception& error) noexcept
{
    if (const auto* own = dynamic_cast<const drill::Exception*>(&error))
        report(own->message());
    else
        report(error.what());
}

void showUnknownException() noexcept
{
    report(kUnknownFailure);
}

} // namespace koropon::controls
