/*
 * Moves the keyboard focus in larger steps than Tab does. Each shortcut looks for a target that
 * passes isStop and hands it to focusAndShow, which also scrolls it into sight; when no target is
 * found the focus stays where it is. Sections are asked for anew at each key press, and strips are
 * looked up again too, so changes of the view need no notice here. The window, the strips and the
 * master are held by guarded pointers.
 */
#include "app/SectionNavigation.h"

#include "controls/FaderController.h"
#include "controls/ViewScope.h"
#include "mixer/BaseStrip.h"

#include <QApplication>
#include <QScrollArea>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace {

// A stop is a widget that Tab could reach now: hidden, disabled and out-of-view controls are
// passed over by every shortcut.
bool isStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
        && !ViewScope::isOutOfView(widget);
}

// Where a control sits in its strip: the object names from the strip down
// ("PanKnob", "CDial").
QStringList pathIn(const QWidget *strip, const QWidget *control)
{
    // Names are prepended while climbing, so the list reads from the strip downwards, as follow
    // needs it.
    QStringList names;
    for (const QWidget *at = control; at && at != strip; at = at->parentWidget())
        names.prepend(at->objectName());
    return names;
}

QWidget *follow(QWidget *strip, const QStringList &path)
{
    // Goes down one direct child per name and gives null as soon as one is absent. An empty path
    // gives the strip itself.
    QWidget *at = strip;
    for (const QString &name : path) {
        at = at->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        if (!at)
            return nullptr;
    }
    return at;
}

void focusAndShow(QWidget *target)
{
    target->setFocus(Qt::TabFocusReason);
    // A strip scrolled out of the row comes into sight.
    for (QWidget *up = target->parentWidget(); up; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(target);
            break;
        }
}

} // namespace

SectionNavigation::SectionNavigation(QWidget *window, Sections sections, QWidget *strips,
                                     QWidget *master)
    : QObject(window),
      m_window(window),
      m_sections(std::move(sections)),
      m_strips(strips),
      m_master(master)
{
    const auto bind = [this, window](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence(Qt::Key_F6), [this] { nextSection(true); });
    bind(QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { nextSection(false); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Right), [this] { neighbourStrip(true); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Left), [this] { neighbourStrip(false); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_M), [this] { goToMaster(); });
}

QWidget *SectionNavigation::firstStop(QWidget *area)
{
    if (!area || !area->isVisible())
        return nullptr;
    // The focus chain is a ring through the window, so coming back to the window ends the search.
    // Walking it, and not the child list, finds the control that comes first in Tab order.
    QWidget *window = area->window();
    for (QWidget *at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain())
        if (area->isAncestorOf(at) && isStop(at))
            return at;
    return nullptr;
}

int SectionNavigation::sectionOf(const QList<QWidget *> &sections, const QWidget *widget)
{
    // isAncestorOf is false for the widget itself, so a focused section widget counts as outside
    // its own section.
    for (int i = 0; i < sections.size(); ++i)
        if (widget && sections.at(i) && sections.at(i)->isAncestorOf(widget))
            return i;
    return -1;
}

void SectionNavigation::nextSection(bool forward)
{
    QList<QWidget *> sections = m_sections();
    sections.removeAll(nullptr);
    const int count = int(sections.size());
    if (count == 0)
        return;
    const int here = sectionOf(sections, QApplication::focusWidget());
    // From outside every section, F6 starts at the first and Shift+F6 at the
    // last.
    const int from = here >= 0 ? here : (forward ? -1 : count);
    for (int step = 1; step <= count; ++step) {
        // The added count keeps the index from going negative. With three sections, going back
        // from 0 gives (-1 % 3 + 3) % 3 = 2; from outside, -1 + 1 gives 0 and 3 - 1 gives 2. The
        // last step returns to the starting section and takes its first stop.
        const int index = ((from + (forward ? step : -step)) % count + count) % count;
        if (QWidget *stop = firstStop(sections.at(index))) {
            focusAndShow(stop);
            return;
        }
    }
}

QList<QWidget *> SectionNavigation::shownStrips() const
{
    QList<QWidget *> strips;
    if (!m_strips)
        return strips;
    for (BaseStrip *strip : m_strips->findChildren<BaseStrip *>())
        if (strip->showsChannel() && strip->isVisible())
            strips << strip;
    // findChildren follows the object tree, not the screen, so the strips are sorted by their left
    // edge within the row.
    std::sort(strips.begin(), strips.end(), [this](QWidget *a, QWidget *b) {
        return a->mapTo(m_strips, QPoint()).x() < b->mapTo(m_strips, QPoint()).x();
    });
    return strips;
}

void SectionNavigation::neighbourStrip(bool right)
{
    QWidget *focus = QApplication::focusWidget();
    const QList<QWidget *> strips = shownStrips();
    const auto here = std::find_if(strips.begin(), strips.end(),
                                   [focus](QWidget *strip) { return strip->isAncestorOf(focus); });
    if (here == strips.end())
        return;
    // The strip under the focus supplies the path of names that is then tried in its neighbours.
    // Strips lacking that control, or showing it disabled, are skipped, and the search ends at the
    // row's edge without wrapping.
    const QStringList path = pathIn(*here, focus);
    const int index = int(here - strips.begin());
    for (int next = index + (right ? 1 : -1); next >= 0 && next < strips.size();
         next += right ? 1 : -1) {
        QWidget *same = follow(strips.at(next), path);
        if (same && isStop(same)) {
            focusAndShow(same);
            return;
        }
    }
}

void SectionNavigation::goToMaster()
{
    if (!m_master)
        return;
    // The master fader is what the key is for; the section's first stop when
    // the view leaves the fader out.
    for (FaderController *fader : m_master->findChildren<FaderController *>())
        if (isStop(fader)) {
            focusAndShow(fader);
            return;
        }
    if (QWidget *stop = firstStop(m_master))
        focusAndShow(stop);
}
