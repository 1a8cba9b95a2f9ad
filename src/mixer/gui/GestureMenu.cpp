/*
 * Gives a control a context menu whose entries are made at the moment it opens. attach() keeps the
 * fill function in a child object of the control and listens for the context menu request;
 * create() finds that child, lets it fill a new menu and adds the entries of the control's
 * history.
 */
#include "mixer/GestureMenu.h"

#include "app/SharedFonts.h"
#include "controls/CMenuStyle.h"
#include "history/HistoryController.h"

namespace {

// Holds a control's fill function; a child of the control, so it goes with it.
class GestureMenuSource : public QObject
{
public:
    GestureMenuSource(QWidget *control, GestureMenu::Fill fill)
        : QObject(control), m_fill(std::move(fill))
    {
        setObjectName(QStringLiteral("GestureMenuSource"));
    }
    void fill(GestureMenu *menu) const { m_fill(menu); }

private:
    GestureMenu::Fill m_fill;
};

// The class has no Q_OBJECT, so findChild() can tell it from other objects only by its object
// name. Direct children only, so the source of a nested widget is not taken for the control's own.
GestureMenuSource *sourceOf(QWidget *control)
{
    return control ? control->findChild<GestureMenuSource *>(QStringLiteral("GestureMenuSource"),
                                                             Qt::FindDirectChildrenOnly)
                   : nullptr;
}

} // namespace

GestureMenu::GestureMenu(QWidget *parent) : QMenu(parent)
{
    // setStyle() does not take ownership; the menu as parent deletes the style.
    auto *style = new CMenuStyle;
    style->setParent(this);
    setStyle(style);
    setFont(SharedFonts::regular8());
}

void GestureMenu::attach(QWidget *control, Fill fill)
{
    delete sourceOf(control);
    new GestureMenuSource(control, std::move(fill));
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, control, [control](const QPoint &pos) {
        GestureMenu *menu = create(control);
        if (!menu)
            return;
        // popup() returns at once and no pointer is kept, so the menu has to delete itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(control->mapToGlobal(pos));
    });
}

GestureMenu *GestureMenu::create(QWidget *control)
{
    GestureMenuSource *source = sourceOf(control);
    // A disabled control opens no menu, even with a source attached.
    if (!source || !control->isEnabled())
        return nullptr;
    auto *menu = new GestureMenu(control);
    source->fill(menu);
    if (HistoryController *history = HistoryController::of(control)) {
        if (!menu->isEmpty())
            menu->addSeparator();
        history->addEntries(menu, false);
    }
    // Neither the fill function nor the history gave an entry, so the caller gets null instead of
    // an empty popup.
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void GestureMenu::addEntry(const QString &text, std::function<void()> run)
{
    QAction *action = addAction(text);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
}

// Compares the whole shown text, so pass the translated form, such as allMixesText() returns.
QAction *GestureMenu::entry(const QString &text) const
{
    for (QAction *action : actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QString GestureMenu::allMixesText()
{
    return tr("Apply to all mixes");
}

QString GestureMenu::allInputsText()
{
    return tr("Apply to all inputs");
}

QString GestureMenu::zeroDecibelsText()
{
    return tr("Reset to 0 dB");
}

QString GestureMenu::defaultText()
{
    return tr("Reset to default");
}

QString GestureMenu::clearSolosText()
{
    return tr("Clear all solos");
}
