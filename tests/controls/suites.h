// Each suite runs its own QtTest class; main.cpp runs them all under one
// QApplication.
#pragma once

int runKeyCharTests(int argc, char** argv);
int runColorQtTests(int argc, char** argv);
int runEntryTests(int argc, char** argv);
int runTypingTests(int argc, char** argv);
int runAppearanceTests(int argc, char** argv);
