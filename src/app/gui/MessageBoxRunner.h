#pragma once

#include <QMessageBox>

class MyMessageBox;

// Runs the program's message boxes. While a runner is installed,
// MyMessageBox::run() hands each box to it and takes its answer as the
// button clicked; without one the box runs modally. The tests install one
// that answers at once (tests/support/BoxAnswers.h).
class MessageBoxRunner
{
public:
    virtual ~MessageBoxRunner() = default;
    virtual QMessageBox::StandardButton run(MyMessageBox &box) = 0;

    // Runs every box from now on through `runner`; null: modally again.
    static void install(MessageBoxRunner *runner);
    static MessageBoxRunner *installed();
};
