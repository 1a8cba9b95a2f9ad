/*
 * Replaces the accessibility bridge's object on the bus with one that answers a few calls itself
 * and hands the rest to the bridge's tree. install() registers an activation observer, which
 * schedules attach(); attach() finds the tree, retrying while it is absent, and swaps the
 * registration. From then on handleMessage() receives the calls, looks up the control from the
 * object path and either replies or delegates.
 */
#include "controls/ReaderBusExtras.h"

#include "controls/ControlAccessible.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMap>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

namespace {

const QString kTreePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
// The role numbers of the AT-SPI protocol.
constexpr uint kRoleLevelBar = 103;

using AttributeSet = QMap<QString, QString>;

class ActivationWatch : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        // Queued on the event loop, so attaching starts only after the code reporting the change
        // has returned.
        if (active)
            QTimer::singleShot(0, &ReaderBusExtras::attach);
    }
};

// The control behind an object path of the bridge ("…/accessible/<id>").
ControlAccessible *controlAt(const QString &path)
{
    if (!path.startsWith(kTreePath + QLatin1Char('/')))
        return nullptr;
    bool ok = false;
    // The offset skips the slash too: a path ending in "/42" gives id 42, while one ending in a
    // word fails the conversion and yields null.
    const uint id = QStringView(path).mid(kTreePath.size() + 1).toUInt(&ok);
    if (!ok)
        return nullptr;
    // Interfaces of other classes, and ids without an interface, give null here, so their messages
    // go to the bridge.
    return dynamic_cast<ControlAccessible *>(QAccessible::accessibleInterface(id));
}

QDBusVirtualObject *bridgeTree()
{
    QSpiAccessibleBridge *bridge = ReaderBusExtras::bridge();
    if (!bridge)
        return nullptr;
    // A ReaderBusExtras shares the tree's parent and is a virtual object itself; without this test
    // it could be taken for the tree and end up delegating to itself.
    for (QDBusVirtualObject *object : bridge->findChildren<QDBusVirtualObject *>())
        if (!qobject_cast<ReaderBusExtras *>(object))
            return object;
    return nullptr;
}

} // namespace

QSpiAccessibleBridge *ReaderBusExtras::bridge()
{
    // Only the desktop platforms have the bus bridge (not the offscreen one).
    QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    return platform ? dynamic_cast<QSpiAccessibleBridge *>(platform->accessibility()) : nullptr;
}

void ReaderBusExtras::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // QtDBus can marshal the attribute map in a reply only once its type is registered.
    qDBusRegisterMetaType<AttributeSet>();
    static ActivationWatch watch;
    QAccessible::installActivationObserver(&watch);
    // The observer reports changes only, so accessibility that is already on needs its own call.
    if (QAccessible::isActive())
        QTimer::singleShot(0, &ReaderBusExtras::attach);
}

void ReaderBusExtras::attach()
{
    // Being a QPointer, this turns null when the extras are destroyed, and a later call can attach
    // again.
    static QPointer<ReaderBusExtras> attached;
    if (attached)
        return;
    QDBusVirtualObject *tree = bridgeTree();
    if (!tree) {
        // The bridge builds its tree once the bus answers; look again soon.
        static int attempts = 0;
        // Allows 49 retries 100 ms apart, about 4.9 seconds in all; the count is never reset.
        if (++attempts < 50)
            QTimer::singleShot(100, &ReaderBusExtras::attach);
        return;
    }
    QDBusConnection bus = bridge()->dBusConnection();
    if (!bus.isConnected())
        return;
    auto *extras = new ReaderBusExtras(tree);
    // The path has to be freed first, as registering on an occupied one fails.
    bus.unregisterObject(kTreePath);
    if (!bus.registerVirtualObject(kTreePath, extras, QDBusConnection::SubPath)) {
        // Put the bridge's own tree back: readers keep what it tells.
        bus.registerVirtualObject(kTreePath, tree, QDBusConnection::SubPath);
        delete extras;
        return;
    }
    attached = extras;
}

ReaderBusExtras::ReaderBusExtras(QDBusVirtualObject *bridgeTree)
    : QDBusVirtualObject(bridgeTree->parent()), m_bridgeTree(bridgeTree)
{}

QString ReaderBusExtras::introspect(const QString &path) const
{
    return m_bridgeTree ? m_bridgeTree->introspect(path) : QString();
}

bool ReaderBusExtras::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.interface() == kAccessible) {
        if (ControlAccessible *control = controlAt(message.path())) {
            const QString member = message.member();
            if (member == QLatin1String("GetAttributes")) {
                // A control without value text gets no reply here and falls through to the
                // bridge's own answer.
                const QString valueText = control->valueTextAttribute();
                if (!valueText.isEmpty()) {
                    const AttributeSet attributes{{QStringLiteral("valuetext"), valueText}};
                    return connection.send(message.createReply(QVariant::fromValue(attributes)));
                }
            } else if (control->isLevelBar()) {
                if (member == QLatin1String("GetRole"))
                    return connection.send(message.createReply(kRoleLevelBar));
                if (member == QLatin1String("GetRoleName"))
                    return connection.send(message.createReply(QStringLiteral("level bar")));
                if (member == QLatin1String("GetLocalizedRoleName"))
                    return connection.send(message.createReply(tr("level bar")));
            }
        }
    }
    // Once the tree is gone this returns false, which tells QtDBus that the message was not
    // handled.
    return m_bridgeTree && m_bridgeTree->handleMessage(message, connection);
}
