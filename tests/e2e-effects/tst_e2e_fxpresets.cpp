// End to end on an X display, against the real virtual KX460: the factory
// presets of the channel strip, each loaded by the editor's next key and
// checked on the device's unit (kx460-vdevctl get 200..221); the preset list
// with its groups, a preset changed since it was loaded, A/B in the tool bar;
// and preset files handed to the editor from outside: a reverb preset on its
// command line, a channel-strip preset by a second start.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

using namespace EndToEnd;

namespace {

const QPoint kMixerOrigin(2, 29); // layout margins 2, tool area 27
constexpr int kUnitTop = 17;
constexpr int kStripWidth = 51;
const QPoint kEffectModule(2, 127);
const QPoint kOnButtonCentre = kEffectModule + QPoint(1 + 10, 6 + 10);
const QPoint kEditButtonCentre = kEffectModule + QPoint(23 + 10, 6 + 10);
// The effect window's tool bar.
const QPoint kCloseKey(8 + 9, 5 + 9);
const QPoint kPresetField(320, 14);
const QPoint kNextKey(434 + 8, 5 + 10);
const QPoint kCompareKey(456 + 11, 5 + 10);
// The channel strip panel's GAIN knob below the tool bar.
const QPoint kGainKnobCentre(2 + 10 + 29, 32 + 52 + 29);

QString factoryFolder(const QString &effect)
{
    return QDir::cleanPath(QFileInfo(binary(QStringLiteral("ctrldesk-kx460"))).absolutePath()
                           + QStringLiteral("/../share/PLX3 Presets/Quellmar Media Technologies/")
                           + effect);
}

// The parameter values a preset file holds: its "Comp" chunk, an effect
// state block "KXFS" of (id, value) records.
QMap<int, int> presetValues(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto at = [&](qint64 offset, int size) { return bytes.mid(offset, size); };
    const qint64 list = qFromLittleEndian<qint64>(at(40, 8).constData());
    if (at(list, 4) != "List")
        return {};
    const int entries = qFromLittleEndian<qint32>(at(list + 4, 4).constData());
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = list + 8 + qint64{20} * i;
        if (at(entry, 4) != "Comp")
            continue;
        const qint64 offset = qFromLittleEndian<qint64>(at(entry + 4, 8).constData());
        if (at(offset, 4) != "KXFS")
            return {};
        const int count = qFromLittleEndian<quint16>(at(offset + 6, 2).constData());
        QMap<int, int> values;
        for (int r = 0; r < count; ++r) {
            const qint64 record = offset + 8 + qint64{6} * r;
            values.insert(qFromLittleEndian<quint16>(at(record, 2).constData()),
                          qFromLittleEndian<qint32>(at(record + 2, 4).constData()));
        }
        return values;
    }
    return {};
}

// A click on a key that may have been clicked last: the pointer leaves the
// point first (a synchronous move to where the pointer already is never ends).
void clickAgain(QPoint screenPoint)
{
    movePointer(screenPoint + QPoint(0, 3));
    clickAt(screenPoint);
}

QPoint stripPoint(int slot, QPoint inStrip)
{
    return QPoint(kStripWidth * slot, kUnitTop) + inStrip;
}

} // namespace

class TestEndToEndFxPresets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reverbPresetFromTheCommandLine();
    void everyFactoryPresetLoads();
    void listChangedMarkAndCompare();
    void stripPresetFromASecondStart();

private:
    void click(QPoint mixerPoint) { clickAt(m_window.topLeft() + kMixerOrigin + mixerPoint); }
    QImage screenshot(const QString &name, const QRect &rect)
    {
        return grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"), rect);
    }
    std::optional<ScreenWindow> windowOtherThan(const QList<QRect> &known);
    // The unit's values 200..221 as kx460-vdevctl reads them: from one dump,
    // or by a get of each.
    QMap<int, int> unitOnDevice(int unit, bool byGet = false);
    int unitOfChannel(int channel)
    {
        return vdevctl({"get", "5", QString::number(channel)}).toInt() - 1;
    }

    EditorSession m_session;
    QRect m_window;
    std::optional<ScreenWindow> m_editor;
    QString m_reverbPreset;
};

void TestEndToEndFxPresets::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_reverbPreset = factoryFolder(QStringLiteral("ORB-Z Hall")) + "/Concert Hall.plxpreset";
    QVERIFY(QFileInfo::exists(m_reverbPreset));
    m_session.startDevice();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!vdevctl({"set", "105", "0", "0"}).isNull()); // the Hall
    m_session.startEditor({m_reverbPreset});
    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = mainWindow().rect).isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
}

void TestEndToEndFxPresets::cleanupTestCase()
{
    m_session.stopAll();
}

std::optional<ScreenWindow> TestEndToEndFxPresets::windowOtherThan(const QList<QRect> &known)
{
    for (const ScreenWindow &w : windowsOf(m_session.editor().processId())) {
        if (!known.contains(w.rect))
            return w;
    }
    return std::nullopt;
}

QMap<int, int> TestEndToEndFxPresets::unitOnDevice(int unit, bool byGet)
{
    QMap<int, int> values;
    if (!byGet) {
        const DeviceDump all = dump();
        for (int id = 200; id <= 221; ++id)
            if (all.contains({id, unit}))
                values.insert(id, all.value({id, unit}));
        return values;
    }
    for (int id = 200; id <= 221; ++id) {
        const QString value = vdevctl({"get", QString::number(id), QString::number(unit)});
        if (!value.isNull())
            values.insert(id, value.toInt());
    }
    return values;
}

void TestEndToEndFxPresets::reverbPresetFromTheCommandLine()
{
    // The reverb is the one place a reverb preset can go: its editor opens
    // with the preset loaded, no question asked.
    const QMap<int, int> preset = presetValues(m_reverbPreset);
    QVERIFY(preset.contains(106) && preset.contains(300));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "106", "0"}).toInt(), preset.value(106), 10000);
    for (auto it = preset.cbegin(); it != preset.cend(); ++it)
        QCOMPARE(vdevctl({"get", QString::number(it.key()), "0"}).toInt(), it.value());
    std::optional<ScreenWindow> reverb;
    QTRY_VERIFY_WITH_TIMEOUT((reverb = windowOtherThan({m_window})).has_value(), 10000);
    QTest::qWait(500);
    screenshot(QStringLiteral("effect-window-reverb-opened-file"), reverb->rect);
    clickAt(reverb->rect.topLeft() + kCloseKey);
    QTRY_VERIFY_WITH_TIMEOUT(!windowOtherThan({m_window}), 5000);
}

void TestEndToEndFxPresets::everyFactoryPresetLoads()
{
    const QString folder = factoryFolder(QStringLiteral("Tonal Focus Blend Ch.Strip"));
    QMap<QString, QMap<int, int>> presets;
    for (const QString &name : QDir(folder).entryList({"*.plxpreset"}, QDir::Files))
        presets.insert(QFileInfo(name).completeBaseName(), presetValues(folder + '/' + name));
    QVERIFY(presets.size() >= 12);
    // And one of the user's, in the documents folder: a Flat with less blend.
    const QString user =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/My Mix.plxpreset";
    QVERIFY(QDir().mkpath(QFileInfo(user).absolutePath()));
    QFile flat(folder + "/Flat.plxpreset");
    QVERIFY(flat.open(QIODevice::ReadOnly));
    QByteArray bytes = flat.readAll();
    const QMap<int, int> flatValues = presetValues(flat.fileName());
    // The blend record (id 219) of the state block, value 100 -> 80.
    const qsizetype record = bytes.indexOf(QByteArray::fromHex("db0064000000"));
    QVERIFY(record > 0 && flatValues.value(219) == 100);
    bytes.replace(record + 2, 4, QByteArray::fromHex("50000000"));
    QFile out(user);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    presets.insert(QStringLiteral("My Mix"), presetValues(user));
    QCOMPARE(presets.value("My Mix").value(219), 80);

    click(stripPoint(0, kOnButtonCentre));
    QTRY_VERIFY_WITH_TIMEOUT(vdevctl({"get", "5", "0"}) != "0", 5000);
    click(stripPoint(0, kEditButtonCentre));
    QTRY_VERIFY_WITH_TIMEOUT((m_editor = windowOtherThan({m_window})).has_value(), 10000);
    QTest::qWait(500);
    const int unit = unitOfChannel(0);
    QVERIFY(unit >= 0);

    // The next key from no preset: the first of the list, then each in turn.
    QStringList loaded;
    for (int step = 0; step < presets.size(); ++step) {
        const QStringList before = loaded;
        clickAgain(m_editor->rect.topLeft() + kNextKey);
        QString which;
        // The unit holds every value of one preset not loaded before.
        const auto newPresetHeld = [&] {
            const QMap<int, int> held = unitOnDevice(unit);
            for (auto it = presets.cbegin(); it != presets.cend(); ++it) {
                bool all = !it.value().isEmpty();
                for (auto v = it.value().cbegin(); v != it.value().cend() && all; ++v)
                    all = held.value(v.key(), -1) == v.value();
                if (all && !before.contains(it.key())) {
                    which = it.key();
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(newPresetHeld(), 5000);
        loaded << which;
        // Each value read back by itself, the meter too.
        const QMap<int, int> read = unitOnDevice(unit, true);
        QCOMPARE(read.size(), 22);
        for (auto v = presets.value(which).cbegin(); v != presets.value(which).cend(); ++v)
            QCOMPARE(read.value(v.key()), v.value());
        if (which == QLatin1String("Lead Vocal")) {
            QTest::qWait(300);
            screenshot(QStringLiteral("effect-window-factory-preset"), m_editor->rect);
        }
    }
    loaded.sort();
    QCOMPARE(loaded, QStringList(presets.keys()));
}

void TestEndToEndFxPresets::listChangedMarkAndCompare()
{
    QVERIFY(m_editor);
    // Round from the last preset to the first, the user's.
    const int unit = unitOfChannel(0);
    clickAgain(m_editor->rect.topLeft() + kNextKey);
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "219", QString::number(unit)}), QStringLiteral("80"),
                              5000);
    // The list open under its field: the groups.
    clickAt(m_editor->rect.topLeft() + kPresetField);
    QTest::qWait(500);
    const QRect listArea(m_editor->rect.topLeft() + QPoint(228, 25), QSize(185, 162));
    QVERIFY(
        !screenshot(QStringLiteral("effect-window-preset-groups"), m_editor->rect.united(listArea))
             .isNull());
    xdotool({"key", "--clearmodifiers", "Escape"});
    QTest::qWait(300);

    // B, then an edit there: the list's preset marked as changed, B lit.
    const QString gain = vdevctl({"get", "200", QString::number(unit)});
    clickAgain(m_editor->rect.topLeft() + kCompareKey);
    QTest::qWait(300);
    movePointer(m_editor->rect.topLeft() + kGainKnobCentre);
    for (int i = 0; i < 4; ++i)
        xdotool({"click", "4"});
    QTRY_VERIFY_WITH_TIMEOUT(vdevctl({"get", "200", QString::number(unit)}) != gain, 5000);
    QTest::qWait(300);
    screenshot(QStringLiteral("effect-window-compare"), m_editor->rect);
    // Back to A: the gain as it was.
    clickAgain(m_editor->rect.topLeft() + kCompareKey);
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "200", QString::number(unit)}), gain, 5000);
}

void TestEndToEndFxPresets::stripPresetFromASecondStart()
{
    QVERIFY(m_editor);
    const QString kick =
        factoryFolder(QStringLiteral("Tonal Focus Blend Ch.Strip")) + "/Kick.plxpreset";
    const QMap<int, int> preset = presetValues(kick);
    QVERIFY(!preset.isEmpty());
    const int unit = unitOfChannel(0);
    QVERIFY(!vdevctl({"set", "202", QString::number(unit), "36"}).isNull());

    // As a file manager starts it: a second editor hands the file over.
    QProcess second;
    QProcessEnvironment env = m_session.editor().processEnvironment();
    second.setProcessEnvironment(env);
    second.start(binary(QStringLiteral("ctrldesk-kx460")), {kick});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);

    // The running editor asks where: its menu of the channels with the effect.
    std::optional<ScreenWindow> menu;
    QTRY_VERIFY_WITH_TIMEOUT((menu = windowOtherThan({m_window, m_editor->rect})).has_value(),
                             10000);
    QTest::qWait(300);
    screenshot(QStringLiteral("preset-channel-menu"), m_window.united(menu->rect));
    xdotool({"key", "--clearmodifiers", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "202", QString::number(unit)}).toInt(),
                              preset.value(202), 5000);
    for (auto it = preset.cbegin(); it != preset.cend(); ++it)
        QCOMPARE(vdevctl({"get", QString::number(it.key()), QString::number(unit)}).toInt(),
                 it.value());
}

QTEST_MAIN(TestEndToEndFxPresets)

#include "tst_e2e_fxpresets.moc"
