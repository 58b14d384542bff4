#include "window/focus_request.h"

#include <QCoreApplication>
#include <QWindow>

namespace koropon::window {

QEvent::Type NextControlEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void postNextControl(QObject* window, Direction direction)
{
    QCoreApplication::postEvent(window, new NextControlEvent(direction));
}

PendingFocusFlusher::PendingFocusFlusher(QObject* window) : QObject(window), window_(window) {}

bool PendingFocusFlusher::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) &&
        watched->isWindowType())
        QCoreApplication::sendPostedEvents(window_, NextControlEvent::eventType());
    return false;
}

} // namespace koropon::window
