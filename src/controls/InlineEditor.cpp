/*
 * Builds a line edit as a child of the control and dresses it from the Look, then hands over to
 * the same fill, select, show and focus steps that bring an existing editor back.
 */
#include "controls/InlineEditor.h"

#include "controls/CustomLineEdit.h"

#include <QWidget>

NS_KXUtilities::CustomLineEdit *InlineEditor::create(QWidget *parent, const QRect &area,
                                                     const QString &text, const Look &look)
{
    auto *editor = new NS_KXUtilities::CustomLineEdit(parent);
    editor->setGeometry(area);
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setAlignment(look.alignment);
    editor->setFrame(false);
    editor->setMaxLength(look.maxLength);
    editor->setFont(look.font);
    // Starts from the editor's own palette, so a colour left unset in the Look keeps its inherited
    // value.
    QPalette palette = editor->palette();
    if (look.text.isValid())
        palette.setColor(QPalette::Text, look.text);
    if (look.background.isValid())
        palette.setColor(QPalette::Base, look.background);
    editor->setPalette(palette);
    // A screen reader names the editor after the control it edits.
    if (parent && !parent->toolTip().isEmpty())
        editor->setAccessibleName(parent->toolTip());
    // Comes after setMaxLength, so the initial text is already held to the limit.
    reopen(editor, text);
    return editor;
}

void InlineEditor::reopen(NS_KXUtilities::CustomLineEdit *editor, const QString &text)
{
    editor->setText(text);
    // Must follow setText, which drops any selection; typing then replaces the whole text.
    editor->selectAll();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}
