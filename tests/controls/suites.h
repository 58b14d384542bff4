// Each suite runs its own QtTest class; main.cpp runs them all under one
// QApplication.
#pragma once

int RunKeyCharTests(int argc, char** argv);
int RunColorQtTests(int argc, char** argv);
int RunEntryTests(int argc, char** argv);
int RunTypingTests(int argc, char** argv);
int RunAppearanceTests(int argc, char** argv);
