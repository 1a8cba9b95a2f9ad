#include "controls/ReaderAnnouncement.h"

#include "controls/AccessibleGroup.h"
#include "controls/ControlAccessibility.h"

#include <QApplication>

#include <QTimer>

namespace {

// Long enough for a reader to fetch the text after the showing event.
constexpr int kShownMs = 1500;
// A switch changes many controls at once; readers that get a burst of events
// skip some of them, so the message follows once the burst is through.
constexpr int kAfterBurstMs = 300;

} // namespace

void ReaderAnnouncement::say(QWidget *anywhere, const QString &text)
{
    if (!anywhere || text.isEmpty())
        return;
    QWidget *window = anywhere->window();
    auto *announcement =
        window->findChild<ReaderAnnouncement *>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcement)
        announcement = new ReaderAnnouncement(window);
    announcement->present(text);
}

void ReaderAnnouncement::sayInMainWindow(const QString &text)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QAccessibleInterface *face =
            window->isVisible() ? QAccessible::queryAccessibleInterface(window) : nullptr;
        if (face && face->role() == QAccessible::Window && AccessibleGroup::isGroup(window)) {
            say(window, text);
            return;
        }
    }
}

ReaderAnnouncement::ReaderAnnouncement(QWidget *window)
    : QWidget(window), m_showTimer(new QTimer(this)), m_hideTimer(new QTimer(this))
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("ReaderAnnouncement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(kShownMs);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(kAfterBurstMs);
    connect(m_showTimer, &QTimer::timeout, this, [this] {
        QWidget::show();
        m_hideTimer->start();
    });
    QWidget::hide();
}

void ReaderAnnouncement::present(const QString &text)
{
    // Readers speak a notification when it starts showing: a new message
    // hides the last one first.
    QWidget::hide();
    m_text = text;
    setAccessibleName(text);
    m_hideTimer->stop();
    if (QAccessible::isActive())
        m_showTimer->start();
}
