#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace NS_KXUtilities {
class CustomLineEdit;
}

// Creates the in-place editor of a renamable control or a text slider: a
// frameless CustomLineEdit over the control's text area with the control's
// text, font and colours, all text selected, shown and focused.
class InlineEditor
{
public:
    struct Look {
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        int maxLength = 16;
        QFont font;
        QColor text;       // unset: the palette's
        QColor background; // unset: the palette's
    };

    static NS_KXUtilities::CustomLineEdit *create(QWidget *parent, const QRect &area,
                                                  const QString &text, const Look &look);
    // Shows an existing editor again with a fresh text.
    static void reopen(NS_KXUtilities::CustomLineEdit *editor, const QString &text);
};
