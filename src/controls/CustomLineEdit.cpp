#include "controls/CustomLineEdit.h"

#include "controls/CMenuStyle.h"
#include "controls/ControlAccessibility.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace NS_KXUtilities {

namespace {

// Letters, digits, white space, / ! $ % & * + , - . : ; < = > ? @ ^ _ ' `
// (the class holds the range + to .), parentheses, square brackets, the double
// quote, #, the backslash and the infinity sign. PCRE2 reads "\0042" as
// "\004" then "2", so the code points are written out in braces. White space
// is space, tab, line feed and carriage return: "\s" would also admit the
// form feed and the vertical tab, which no XML file can hold.
const char kPattern[] =
    R"re(([A-Z]|[a-z]|[0-9]|[ \t\n\r]|[/!$%&*+-.,:;<=>?@^_'`]|[\(]|[\)]|[\[]|[\]]|[\x{22}]|[\x{23}]|[\x{5C}]|[\x{221E}])*)re";

} // namespace

CustomLineEdit::CustomLineEdit(QWidget *parent)
    : QLineEdit(parent),
      m_validator(new QRegularExpressionValidator(QRegularExpression(validatorPattern()), this))
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("CustomLineEdit"));
    setAccessibleName(tr("Text editor"));
    setValidator(m_validator);
}

QString CustomLineEdit::validatorPattern()
{
    return QString::fromUtf8(kPattern);
}

bool CustomLineEdit::isAcceptable(const QString &text) const
{
    QString copy = text;
    int position = 0;
    return m_validator->validate(copy, position) == QValidator::Acceptable;
}

void CustomLineEdit::focusInEvent(QFocusEvent *event)
{
    m_savedText = text();
    QLineEdit::focusInEvent(event);
}

void CustomLineEdit::giveFocusToParent()
{
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void CustomLineEdit::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        setText(m_savedText);
        emit abortEdit();
        giveFocusToParent();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        giveFocusToParent();
        break;
    default:
        break;
    }
    QLineEdit::keyReleaseEvent(event);
}

QMenu *CustomLineEdit::createContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    menu->clear();
    menu->setFont(font());
    // The style lives as long as the menu.
    auto *style = new CMenuStyle;
    style->setParent(menu);
    menu->setStyle(style);

    QAction *undoAction = menu->addAction(tr("&Undo") + QLatin1Char('\t') + tr("Ctrl+Z"));
    undoAction->setEnabled(isUndoAvailable());
    connect(undoAction, &QAction::triggered, this, &QLineEdit::undo);

    QAction *redoAction = menu->addAction(tr("&Redo") + QLatin1Char('\t') + tr("Ctrl+Y"));
    redoAction->setEnabled(isRedoAvailable());
    connect(redoAction, &QAction::triggered, this, &QLineEdit::redo);

    menu->addSeparator();

    QAction *cutAction = menu->addAction(tr("Cu&t") + QLatin1Char('\t') + tr("Ctrl+X"));
    cutAction->setEnabled(hasSelectedText() && !isReadOnly());
    connect(cutAction, &QAction::triggered, this, &QLineEdit::cut);

    QAction *copyAction = menu->addAction(tr("&Copy") + QLatin1Char('\t') + tr("Ctrl+C"));
    copyAction->setEnabled(hasSelectedText());
    connect(copyAction, &QAction::triggered, this, &QLineEdit::copy);

    QAction *pasteAction = menu->addAction(tr("&Paste") + QLatin1Char('\t') + tr("Ctrl+V"));
    const QString clip = QGuiApplication::clipboard()->text();
    pasteAction->setEnabled(!isReadOnly() && !clip.isEmpty() && isAcceptable(clip));
    connect(pasteAction, &QAction::triggered, this, &QLineEdit::paste);
    return menu;
}

void CustomLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    setCursor(Qt::ArrowCursor);
    menu->exec(event->globalPos());
    delete menu;
    setCursor(Qt::IBeamCursor);
    setFocus(Qt::OtherFocusReason);
    event->accept();
}

} // namespace NS_KXUtilities
