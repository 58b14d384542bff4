// Where a window first appears: centred on the desktop by its outer size,
// frame included, and with the keyboard where no window manager hands it
// over.
#pragma once

#include <QObject>

class QWidget;

namespace koropon::desktop {

// Watches `window` for its first showing. The window manager adds the frame
// only when the window is mapped, which is after the show event, so the frame
// is asked for beforehand: placed by what the toolkit knows then, the frame
// would be missing from the sum.
class FirstPlacement : public QObject {
public:
    explicit FirstPlacement(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();

    QWidget* window_;
};

} // namespace koropon::desktop
