#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class ChannelNames;
class GestureMenu;
class QWidget;

// What the user can do to a channel's or mix's name wherever it is shown:
// the right-click entries ("Rename...", "Colour", "Reset name") and the
// taking of an edited name, with a message when the name is refused.
class NameActions
{
    Q_DECLARE_TR_FUNCTIONS(NameActions)

public:
    // Adds the three entries for `key` to `menu`; `rename` opens the editor.
    static void fill(GestureMenu *menu, ChannelNames *names, int key,
                     const std::function<void()> &rename);
    // Takes the text of a finished edit: the device's own name or an empty
    // text gives the name back, the unchanged name does nothing, a refused
    // name is told to the user in a box over `parent`. True when the name is
    // the book's now.
    static bool applyEdit(QWidget *parent, ChannelNames *names, int key, const QString &text);

    static QString renameText();
    static QString colourText();
    static QString noColourText();
    static QString resetNameText();
};
