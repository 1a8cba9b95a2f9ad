// A channel-strip effect plug-in (type 0) for the window tests. Its panel is
// wider than the window's minimum, so the window follows the panel.

#include "TestPluginCore.h"

#include "effects/IKXEffectChFx.h"

#include <QObject>

class TestChannelPlugin : public QObject, public TestEffect, public IKXEffectChFx
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "IKXEffect/1.0")
    Q_INTERFACES(IKXEffect IKXEffectChFx)

public:
    TestChannelPlugin() : TestEffect(QSize(520, 280), 0xC0, QStringLiteral("TestChannelView")) {}
    int typeId() const override { return 0; }
};

#include "TestChannelPlugin.moc"
