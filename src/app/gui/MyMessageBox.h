#pragma once

#include <QMessageBox>

// The program's message box: fixed title "ctrlDesk KX460" and a default
// button chosen by a fixed rule (see applyDefaultButton).
class MyMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    MyMessageBox(QWidget *parent, Icon icon, const QString &text, StandardButtons buttons,
                 StandardButton defaultButton = NoButton);

    // Runs the box modally (or through the installed MessageBoxRunner);
    // answers the standard button clicked, or Cancel when the box could not run.
    StandardButton run();

    static StandardButton question(QWidget *parent, const QString &text,
                                   StandardButtons buttons = StandardButtons(Yes | No),
                                   StandardButton defaultButton = NoButton);
    static StandardButton warning(QWidget *parent, const QString &text,
                                  StandardButtons buttons = Ok,
                                  StandardButton defaultButton = NoButton);

    // The narrowest the box may be: its title in a bold face, with room for
    // the icon and the keys a window manager puts beside a title.
    int titleWidth() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyDefaultButton(StandardButton defaultButton);
    // The box sizes itself to its text; a spacer as wide as the title keeps
    // a short question from cutting the title short under a window manager.
    void reserveTitleWidth();
};
