// The error box that reports every exception leaving an event handler.
//
// No handler of the window catches its own failures. The window connects
// each one through dispatch, which ends the handler at the throw, shows the
// message in the error box and lets the event loop go on; the application's
// notify runs every event through the same dispatch, as the net for
// anything that reaches the event loop some other way.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace koropon::controls {

// The error box's text: the message and a closing ".", unless the message is
// empty or already ends in a character whose code is at most that of "."
// (so ")" and "!" stay as they are, Japanese endings get the period).
QString errorBoxText(const QString& message);

// The title of the error box. The application sets it from argv[0].
QString errorBoxTitle();
void setErrorBoxTitle(QString title);

// Shows one error. The default puts up a modal box with the stop icon and
// an OK button over the active window; tests install one that records.
using ErrorReporter = std::function<void(const QString& title, const QString& text)>;

// An empty reporter restores the default.
void setErrorReporter(ErrorReporter reporter);

// Reports through the reporter with errorBoxTitle() as the box title and errorBoxText of
// the exception's (UTF-8) message as text. Never throws.
void showException(const std::exception& error) noexcept;

// Reports an exception of a type we know nothing about.
void showUnknownException() noexcept;

// Runs an event handler. An exception ends the handler where it is thrown
// and is reported instead of travelling on into the toolkit's frames.
template <class F>
void dispatch(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& error) { // drill::Exception among them
        showException(error);
    } catch (...) {
        showUnknownException();
    }
}

} // namespace koropon::controls
