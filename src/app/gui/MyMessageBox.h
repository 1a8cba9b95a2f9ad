#pragma once

#include <QMessageBox>
#include <functional>

// The program's message box: fixed title "ctrlDesk KX460" and a default
// button chosen by a fixed rule (see applyDefaultButton).
class MyMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    MyMessageBox(QWidget *parent, Icon icon, const QString &text, StandardButtons buttons,
                 StandardButton defaultButton = NoButton);

    // Runs the box modally; answers the standard button clicked, or Cancel when
    // the box could not run.
    StandardButton run();

    static StandardButton question(QWidget *parent, const QString &text,
                                   StandardButtons buttons = StandardButtons(Yes | No),
                                   StandardButton defaultButton = NoButton);
    static StandardButton warning(QWidget *parent, const QString &text,
                                  StandardButtons buttons = Ok,
                                  StandardButton defaultButton = NoButton);

    // Test seam: while a hook is set, run() hands the box to it instead of
    // running a modal loop, and the hook's answer counts as the button clicked.
    using AnswerHook = std::function<StandardButton(MyMessageBox &box)>;
    static void setAnswerHook(AnswerHook hook);

private:
    void applyDefaultButton(StandardButton defaultButton);
};
