// A reverb plug-in for the window tests; built once per reverb type
// (TEST_REVERB_TYPE 0, 1, 2).

#include "TestPluginCore.h"

#include "effects/IKXEffectOrbZ.h"

#include <QObject>

class TestReverbPlugin : public QObject, public TestEffect, public IKXEffectOrbZ
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "IKXEffect/1.0")
    Q_INTERFACES(IKXEffect IKXEffectOrbZ)

public:
    TestReverbPlugin()
        : TestEffect(QSize(300, 200), uint8_t(0xA0 + TEST_REVERB_TYPE),
                     QStringLiteral("TestReverbView%1").arg(TEST_REVERB_TYPE))
    {}
    int typeId() const override { return TEST_REVERB_TYPE; }
};

#include "TestReverbPlugin.moc"
