// A main window with pinned counters and a recording error box, shown and
// active, for the window tests.
#pragma once

#include "controls/aligned_edit.h"
#include "controls/error_box.h"
#include "window/drill_window.h"

#include <QApplication>
#include <QTest>

#include <cstdint>
#include <memory>

struct WindowFixture {
    std::uint32_t ticks = 1000;
    std::uint64_t seed = 0; // every reseed gives the same board
    QStringList errors;
    std::unique_ptr<koropon::window::DrillWindow> form;

    WindowFixture()
    {
        koropon::controls::setErrorReporter([this](const QString&, const QString& text) { errors << text; });
        koropon::window::DrillWindow::Counters counters;
        counters.tickCount = [this] { return ticks; };
        counters.performanceCounter = [this] { return std::optional<std::uint64_t>(seed); };
        form = std::make_unique<koropon::window::DrillWindow>(counters);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        // Every test types into the window; without activation its keys go
        // nowhere and a test would fail later for the wrong reason.
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the window did not become active");
    }
    ~WindowFixture() { koropon::controls::setErrorReporter({}); }

    koropon::window::DrillWindow& f() { return *form; }
    QWidget* focus() const { return QApplication::focusWidget(); }
};
