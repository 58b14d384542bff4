#include "tests/controls/suites.h"

#include <QApplication>


int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (const auto run : {runKeyCharTests, runColorQtTests, runEntryTests, runTypingTests,
                           runAppearanceTests})
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
