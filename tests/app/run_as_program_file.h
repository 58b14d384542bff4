// The application's test programs run their tests inside an Application whose
// argv[0] is a program file named otherwise than the menu entry, since the
// application takes the error box's title from it; the real arguments go to
// the test runner.
#pragma once

#include "app/application.h"

#include <QtTest>

#include <algorithm>
#include <iterator>

namespace koropon::app {

// argv[0] of the application as the tests see it.
inline constexpr char kProgramFile[] = "/opt/Drills/KOROPON.EXE";

template <class Test>
int runAsProgramFile(int argc, char** argv)
{
    char programFile[sizeof kProgramFile];
    std::copy(std::begin(kProgramFile), std::end(kProgramFile), programFile);
    int appArgc = 1;
    char* appArgv[] = {programFile, nullptr};
    Application app(appArgc, appArgv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace koropon::app
