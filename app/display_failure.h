// A start that cannot reach the display ends in one line and status 1.
#pragma once

namespace koropon::app {

// Qt reports a display it cannot connect to with a few lines about its
// platform plugin, advice to reinstall the program, and an abort. While one
// of these lives (around the application's construction), Qt's messages are
// held back; a fatal one prints "<program>: cannot open the window (<first
// message>)" and exits with status 1. Otherwise the held messages go on to
// Qt's handler, in order, when it is destroyed.
class DisplayFailureReport {
public:
    explicit DisplayFailureReport(const char* program);
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport&) = delete;
    DisplayFailureReport& operator=(const DisplayFailureReport&) = delete;
};

} // namespace koropon::app
