#pragma once

// The user at the program's message boxes, scripted: while a BoxAnswers
// lives, every box is answered at once by its function instead of running
// modally. set() keeps one for a test's init() and cleanup().

#include "app/MessageBoxRunner.h"
#include "app/MyMessageBox.h"

#include <functional>
#include <memory>

class BoxAnswers : public MessageBoxRunner
{
public:
    using Answer = std::function<QMessageBox::StandardButton(MyMessageBox &box)>;

    explicit BoxAnswers(Answer answer)
        : m_answer(std::move(answer)), m_previous(MessageBoxRunner::installed())
    {
        MessageBoxRunner::install(this);
    }
    // The runner installed before this one answers again.
    ~BoxAnswers() override
    {
        if (MessageBoxRunner::installed() == this)
            MessageBoxRunner::install(m_previous);
    }
    BoxAnswers(const BoxAnswers &) = delete;
    BoxAnswers &operator=(const BoxAnswers &) = delete;

    QMessageBox::StandardButton run(MyMessageBox &box) override { return m_answer(box); }

    // Answers every box with `answer` from now on; an empty one ends that.
    static void set(Answer answer)
    {
        static std::unique_ptr<BoxAnswers> current;
        current.reset();
        if (answer)
            current = std::make_unique<BoxAnswers>(std::move(answer));
    }

private:
    Answer m_answer;
    MessageBoxRunner *m_previous;
};
