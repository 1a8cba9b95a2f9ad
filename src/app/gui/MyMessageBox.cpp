#include "app/MyMessageBox.h"

#include "app/MessageBoxRunner.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// A window manager's title bar holds, besides the title, the window icon and
// up to three keys (minimise, maximise, close) with their margins.
constexpr int kTitleBarExtras = 160;

} // namespace

MyMessageBox::MyMessageBox(QWidget *parent, Icon icon, const QString &text, StandardButtons buttons,
                           StandardButton defaultButton)
    : QMessageBox(icon, QCoreApplication::translate("", "ctrlDesk KX460"), text, buttons, parent)
{
    setObjectName(QStringLiteral("MyMessageBox"));
    applyDefaultButton(defaultButton);
}

// Goes through the standard buttons in flag order, Ok up to RestoreDefaults.
// With a default given, the present button equal to it becomes the default;
// without one, every present accept-role button becomes the default in turn, so
// the last such button wins.
void MyMessageBox::applyDefaultButton(StandardButton defaultButton)
{
    for (uint flag = Ok; flag <= RestoreDefaults; flag <<= 1) {
        QAbstractButton *present = button(StandardButton(flag));
        if (!present)
            continue;
        if (defaultButton != NoButton) {
            if (flag == uint(defaultButton))
                setDefaultButton(qobject_cast<QPushButton *>(present));
        } else if (buttonRole(present) == AcceptRole) {
            setDefaultButton(qobject_cast<QPushButton *>(present));
        }
    }
}

QMessageBox::StandardButton MyMessageBox::run()
{
    if (MessageBoxRunner *runner = MessageBoxRunner::installed())
        return runner->run(*this);
    if (exec() == -1)
        return Cancel;
    const StandardButton clicked = standardButton(clickedButton());
    return clicked == NoButton ? Cancel : clicked;
}

QMessageBox::StandardButton MyMessageBox::question(QWidget *parent, const QString &text,
                                                   StandardButtons buttons,
                                                   StandardButton defaultButton)
{
    MyMessageBox box(parent, Question, text, buttons, defaultButton);
    return box.run();
}

QMessageBox::StandardButton MyMessageBox::warning(QWidget *parent, const QString &text,
                                                  StandardButtons buttons,
                                                  StandardButton defaultButton)
{
    MyMessageBox box(parent, Warning, text, buttons, defaultButton);
    return box.run();
}

int MyMessageBox::titleWidth() const
{
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(windowTitle()) + kTitleBarExtras;
}

void MyMessageBox::reserveTitleWidth()
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    // The box lays itself out afresh when its icon or buttons change; the
    // spacer goes into the layout it has now, once.
    for (int i = 0; i < grid->count(); ++i) {
        if (QSpacerItem *spacer = grid->itemAt(i)->spacerItem();
            spacer && spacer->sizeHint().width() == titleWidth())
            return;
    }
    grid->addItem(new QSpacerItem(titleWidth(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void MyMessageBox::showEvent(QShowEvent *event)
{
    reserveTitleWidth();
    QMessageBox::showEvent(event);
}
