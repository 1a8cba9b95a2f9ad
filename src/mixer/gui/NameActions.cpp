/*
 * Builds the name entries of a right-click menu for one key and takes finished edits into the
 * names book. Menu choices and edits alike end in a call on ChannelNames; the widgets that show
 * the name are not touched here and have to follow the book's changed signal. The text functions
 * serve both to add an entry and to find it again.
 */
#include "mixer/NameActions.h"

#include "app/MyMessageBox.h"
#include "mixer/ChannelNames.h"
#include "mixer/GestureMenu.h"
#include "mixer/NamePalette.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Without a palette colour the painter keeps its default of no brush, so the icon is an empty
// outline.
QIcon swatch(int colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(20, 20, 20));
    if (NamePalette::isColour(colour))
        painter.setBrush(QColor::fromRgb(NamePalette::rgb(colour)));
    // A one pixel pen draws one pixel beyond the given size, so 11 reaches the last row and column
    // of the 12 pixel picture.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

} // namespace

void NameActions::fill(GestureMenu *menu, ChannelNames *names, int key,
                       const std::function<void()> &rename)
{
    if (!names || !NameBook::isKey(key))
        return;
    menu->addEntry(renameText(), rename);

    auto *colours = new GestureMenu(menu);
    colours->setObjectName(QStringLiteral("ColourMenu"));
    colours->setTitle(colourText());
    const int current = names->book().colour(key);
    // Counting starts at kNoColour, so that value has to lie directly below the first palette
    // index.
    for (int colour = NameBook::kNoColour; colour < NamePalette::kCount; ++colour) {
        const QString text =
            colour == NameBook::kNoColour ? noColourText() : NamePalette::colourName(colour);
        // The lambda copies its values because it runs after the loop has ended; `names` is a bare
        // pointer and must outlive the menu.
        colours->addEntry(text, [names, key, colour] { names->setColour(key, colour); });
        // The entry is looked up by its text, so the texts in this menu need to differ.
        QAction *action = colours->entry(text);
        action->setIcon(swatch(colour));
        action->setCheckable(true);
        action->setChecked(colour == current);
    }
    menu->addMenu(colours);

    menu->addEntry(resetNameText(), [names, key] { names->resetName(key); });
    menu->entry(resetNameText())->setEnabled(!names->book().name(key).isEmpty());
}

bool NameActions::applyEdit(QWidget *parent, ChannelNames *names, int key, const QString &text)
{
    if (!names || !NameBook::isKey(key))
        return false;
    const NameBook &book = names->book();
    // Leaving the editor without a change ends here, before the name could be checked and refused.
    if (text == book.displayName(key))
        return true;
    // The comparison is exact: "MIX 2" typed for the second mix clears the name, while "mix 2"
    // goes on to rename() as a name.
    const QString name = text == NameBook::deviceName(key) ? QString() : text;
    const QString problem = names->rename(key, name);
    if (problem.isEmpty())
        return true;
    MyMessageBox::warning(parent, problem);
    return false;
}

QString NameActions::renameText()
{
    return tr("Rename...");
}

QString NameActions::colourText()
{
    return tr("Colour");
}

QString NameActions::noColourText()
{
    return tr("No colour");
}

QString NameActions::resetNameText()
{
    return tr("Reset name");
}
