#pragma once

#include <QLineEdit>

class QMenu;
class QRegularExpressionValidator;

namespace NS_KXUtilities {

// The one-line editor of every in-place editor: names of labels, combo boxes
// and list boxes, the scene name and the typed value of a text slider. It
// admits one character set, gives the old text back on Escape and offers a
// reduced context menu whose Paste entry works only for admissible text.
class CustomLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CustomLineEdit(QWidget *parent = nullptr);

    // The characters an editor admits, as a whole-text pattern.
    static QString validatorPattern();
    // Whether the validator accepts a text as a whole.
    bool isAcceptable(const QString &text) const;

    // The context menu as it would be shown (the caller owns it).
    QMenu *createContextMenu();

    QString savedText() const { return m_savedText; }

signals:
    void abortEdit();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void giveFocusToParent();

    QRegularExpressionValidator *m_validator;
    QString m_savedText;
};

} // namespace NS_KXUtilities
