#pragma once

// The user at the program's message boxes, scripted: every box is answered at
// once with one answer and its text kept. For the tests that link the
// widgets (MyMessageBox is in kxgui).

#include "BoxAnswers.h"

#include <QStringList>

class BoxRecorder
{
public:
    explicit BoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answers([this, answer](MyMessageBox &box) {
              texts << box.text();
              return answer;
          })
    {}
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    QStringList texts;

private:
    BoxAnswers m_answers;
};
