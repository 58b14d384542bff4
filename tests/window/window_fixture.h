// A main window with pinned counters and a recording error box, shown and
// active, for the window tests.
#pragma once

#include "controls/error_box.h"
#include "controls/aligned_edit.h"
#include "window/drill_window.h"

#include <QApplication>
#include <QTest>

#include <cstdint>
#include <memory>

struct FormFixture {
    std::uint32_t ticks = 1000;
    std::uint64_t seed = 0; // every reseed gives the same board
    QStringList errors;
    std::unique_ptr<ui::TForm1> form;

    FormFixture()
    {
        SetErrorReporter([this](const QString&, const QString& text) { errors << text; });
        ui::TForm1::Counters counters;
        counters.tickCount = [this] { return ticks; };
        counters.performanceCounter = [this] { return std::optional<std::uint64_t>(seed); };
        form = std::make_unique<ui::TForm1>(counters);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        // Every test types into the window; without activation its keys go
        // nowhere and a test would fail later for the wrong reason.
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the window did not become active");
    }
    ~FormFixture() { SetErrorReporter({}); }

    ui::TForm1& f() { return *form; }
    QWidget* focus() const { return QApplication::focusWidget(); }
};
