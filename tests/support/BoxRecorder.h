#pragma once

// The user at the program's message boxes, scripted: every box is answered at
// once with one answer and its text kept. For the tests that link the
// widgets (MyMessageBox is in kxgui).

#include "app/MyMessageBox.h"

#include <QStringList>

class BoxRecorder
{
public:
    explicit BoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        MyMessageBox::setAnswerHook([this, answer](MyMessageBox &box) {
            texts << box.text();
            return answer;
        });
    }
    ~BoxRecorder() { MyMessageBox::setAnswerHook({}); }
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    QStringList texts;
};
