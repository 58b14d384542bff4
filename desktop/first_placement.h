// Where a window first appears: centred on the desktop by its outer size,
// frame included, and with the keyboard where no window manager hands it
// over.
#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>

class QWidget;

namespace koropon::desktop {

// Watches `window` for its first showing. The window manager adds the frame
// only when the window is mapped, which is after the show event, so the frame
// is asked for beforehand: placed by what the toolkit knows then, the frame
// would be missing from the sum. A window manager that does not answer
// gives the frame when it takes the window on; the window is centred again
// by it as soon as it is known, before its first frame where it can be.
class FirstPlacement : public QObject {
public:
    explicit FirstPlacement(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();
    void centreByLearntFrame();
    QPoint centredPosition(const QMargins& frame) const;

    void stopWaitingForFrame();

    // How long after the window is first exposed its frame is still looked
    // for, and how often meanwhile when no paint or move asks.
    static constexpr qint64 kFrameWaitMs = 2000;
    static constexpr int kFrameLookMs = 50;

    QWidget* window_;
    bool shown_ = false;
    bool waitingForFrame_ = false;
    bool lookPending_ = false;
    QElapsedTimer sinceExposed_;
};

} // namespace koropon::desktop
