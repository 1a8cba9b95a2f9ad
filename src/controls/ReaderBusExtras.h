#pragma once

#include <QDBusVirtualObject>
#include <QPointer>

class QSpiAccessibleBridge;

// What the toolkit's accessibility bridge does not tell screen readers over
// the desktop's accessibility bus (AT-SPI) and readers need: the display text
// of a value with its unit as the object attribute "valuetext" ("-4.0 dB"),
// and the level-bar role of the meters. Sits in front of the bridge's own
// object tree on the bus, answers those questions for the kit's controls and
// passes every other message on unchanged.
class ReaderBusExtras : public QDBusVirtualObject
{
    Q_OBJECT

public:
    // Puts the extras in front of the bridge whenever accessibility becomes
    // active; safe to call more than once.
    static void install();

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

    // The toolkit's bridge to the bus; null on platforms without one.
    static QSpiAccessibleBridge *bridge();
    // Puts them in front now, when the bridge has its tree on the bus.
    static void attach();

private:
    explicit ReaderBusExtras(QDBusVirtualObject *bridgeTree);

    QPointer<QDBusVirtualObject> m_bridgeTree;
};
