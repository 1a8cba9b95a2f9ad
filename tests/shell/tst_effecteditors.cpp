// The effect editors around the main window: shown and hidden with it, their
// positions in the settings file, closed when the device goes or another
// program takes it, deleted with the window.

#include "ShellFixture.h"

#include "device/CustomEventTypes.h"
#include "effects/EffectManager.h"
#include "effects/EffectWindow.h"
#include "effects/MasterEffectManager.h"
#include "scenes/SceneMemory.h"

#include <QBuffer>
#include <QPointer>
#include <QTest>
#include <QXmlStreamWriter>

namespace {

// The pointers do not own the editors. QPointer turns null when its widget is deleted, so a test
// can tell an editor that was deleted from one that is only hidden.
struct OpenEditors {
    QPointer<EffectWindow> channel;
    QPointer<EffectWindow> reverb;
};

// The channel-strip editor on ANLG 1 and the reverb editor, opened as the
// strip's and the master's edit buttons open them.
OpenEditors openBoth(ShellFixture &f)
{
    EffectManager *effects = f.setup()->effectManager();
    effects->setEffectEnabled(0, true);
    effects->slotTFBEffectStateChanged(0, 2, -1);
    MasterEffectManager *reverb = f.setup()->masterEffectManager();
    reverb->slotMasterEffectStateChanged(30, 2);
    // An editor that is missing or is not an EffectWindow becomes null here, so each test checks
    // both pointers before it uses them.
    return {dynamic_cast<EffectWindow *>(effects->editor(0)),
            dynamic_cast<EffectWindow *>(reverb->editor())};
}

} // namespace

class TestEffectEditors : public QObject
{
    Q_OBJECT

private slots:
    void followTheMainArea();
    void positionsGoToTheSettingsFile();
    void closedWhenTheDeviceGoes_data();
    void closedWhenTheDeviceGoes();
    void deletedWithTheMainWindow();
};

void TestEffectEditors::followTheMainArea()
{
    ShellFixture f;
    f.window->show();
    const OpenEditors editors = openBoth(f);
    QVERIFY(editors.channel && editors.reverb);
    QVERIFY(editors.channel->isVisible() && editors.reverb->isVisible());

    // Only the area is hidden, not the window. The same two editor objects must survive this,
    // since they are shown again below through the pointers taken before.
    f.areas()->hide();
    QVERIFY(!editors.channel->isVisible());
    QVERIFY(!editors.reverb->isVisible());
    f.areas()->show();
    QVERIFY(editors.channel->isVisible());
    QVERIFY(editors.reverb->isVisible());
}

void TestEffectEditors::positionsGoToTheSettingsFile()
{
    ShellFixture f;
    f.window->show();
    const OpenEditors editors = openBoth(f);
    QVERIFY(editors.channel && editors.reverb);
    // Four different numbers, so that mixed-up axes or editors cannot pass.
    editors.channel->move(11, 22);
    editors.reverb->move(33, 44);

    QByteArray xml;
    QBuffer buffer(&xml);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QXmlStreamWriter writer(&buffer);
    writer.writeStartElement(QStringLiteral("Dev"));
    f.areas()->writeSettings(writer);
    writer.writeEndElement();
    // Read after writeSettings(), which has to bring the current window positions into these
    // values. A channel without an entry would give QPoint(0, 0) from value() and fail the
    // comparison.
    const SettingValues &values = f.setup()->sceneMemory()->settingValues();
    QCOMPARE(values.fxWindowPositions.value(0), QPoint(11, 22));
    QCOMPARE(values.reverbWindowPos, QPoint(33, 44));
    QVERIFY(xml.contains("FX0"));
    QVERIFY(xml.contains("OrbZ"));
}

void TestEffectEditors::closedWhenTheDeviceGoes_data()
{
    QTest::addColumn<bool>("unplugged");
    QTest::newRow("device unplugged") << true;
    QTest::newRow("taken by another program") << false;
}

void TestEffectEditors::closedWhenTheDeviceGoes()
{
    QFETCH(bool, unplugged);
    ShellFixture f;
    f.window->show();
    const OpenEditors editors = openBoth(f);
    QVERIFY(editors.channel && editors.reverb);
    if (unplugged) {
        f.device.device()->unplug();
    } else {
        // postEvent() takes ownership of the event, hence the new. It is delivered only once the
        // event loop runs, which the waiting check below provides.
        QCoreApplication::postEvent(f.window.get(),
                                    new QEvent(QEvent::Type(CustomEventTypes::kDeviceRequested)));
    }
    // Null pointers mean that the editors were deleted; hiding them would not be enough.
    QTRY_VERIFY(!editors.channel && !editors.reverb);
    QCOMPARE(f.setup()->effectManager()->editedChannel(0), -1);
    QVERIFY(!f.setup()->masterEffectManager()->editor());
}

void TestEffectEditors::deletedWithTheMainWindow()
{
    ShellFixture f;
    f.window->show();
    const OpenEditors editors = openBoth(f);
    QVERIFY(editors.channel && editors.reverb);
    // No event loop runs between this and the checks, so the editors must be deleted along with
    // the window and not by a deleteLater() still pending.
    f.window.reset();
    QVERIFY(!editors.channel);
    QVERIFY(!editors.reverb);
}

QTEST_MAIN(TestEffectEditors)
#include "tst_effecteditors.moc"
