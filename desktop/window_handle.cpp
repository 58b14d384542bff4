#include "desktop/window_handle.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace koropon::desktop {
namespace {

class WindowHandleFollower : public QObject {
public:
    WindowHandleFollower(QWidget* window, QObject* owner, std::function<void(QWindow*)> attach)
        : QObject(owner), window_(window), attach_(std::move(attach))
    {
        window_->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The widget hears of every native window it gets, the first
        // included, before it is shown.
        if (watched == window_ && event->type() == QEvent::WinIdChange)
            follow();
        return false;
    }

private:
    void follow()
    {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr || handle == followed_)
            return;
        followed_ = handle;
        attach_(handle);
    }

    QWidget* window_;
    QPointer<QWindow> followed_;
    std::function<void(QWindow*)> attach_;
};

} // namespace

void followWindowHandle(QWidget* window, QObject* owner, std::function<void(QWindow*)> attach)
{
    new WindowHandleFollower(window, owner, std::move(attach));
}

} // namespace koropon::desktop
