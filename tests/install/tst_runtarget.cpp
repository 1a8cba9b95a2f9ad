// The target that scripts/run.sh builds (kx460-editor) must build everything
// the editor loads from the build tree at run time: the program, the driver
// component, the virtual device and its panel, every effect plug-in the
// build lays out in bin/fx, the manual and the reverbs' factory presets. The
// build graph is read from ninja: what the target reaches, through every
// input, is what a fresh `run.sh` gets.

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QtTest>

class TstRunTarget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildsWhatTheEditorLoads_data();
    void buildsWhatTheEditorLoads();

private:
    // Every node the target reaches in ninja's graph, as ninja names it.
    QSet<QString> reachableFrom(const QString &target);

    QSet<QString> m_reached;
};

QSet<QString> TstRunTarget::reachableFrom(const QString &target)
{
    QSet<QString> seen{target};
    QStringList level{target};
    while (!level.isEmpty()) {
        QProcess ninja;
        ninja.setWorkingDirectory(QStringLiteral(KX_BUILD_DIR));
        ninja.start(QStringLiteral(KX_NINJA),
                    QStringList{QStringLiteral("-t"), QStringLiteral("query")} + level);
        if (!ninja.waitForFinished(60000) || ninja.exitCode() != 0)
            return {};
        level.clear();
        bool inputs = false;
        for (const QString &raw : QString::fromUtf8(ninja.readAllStandardOutput()).split('\n')) {
            if (!raw.startsWith(QLatin1Char(' '))) {
                inputs = false; // a node's own line
                continue;
            }
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1String("input:"))) {
                inputs = true;
                continue;
            }
            if (line.startsWith(QLatin1String("outputs:"))
                || line.startsWith(QLatin1String("validations:"))) {
                inputs = false;
                continue;
            }
            if (!inputs || line.isEmpty())
                continue;
            const QString node =
                line.startsWith(QLatin1String("| ")) || line.startsWith(QLatin1String("||"))
                ? line.section(QLatin1Char(' '), 1).trimmed()
                : line;
            // Sources and objects lead to no run-time files of their own.
            if (node.startsWith(QLatin1Char('/')) || node.endsWith(QLatin1String(".o"))
                || seen.contains(node))
                continue;
            seen.insert(node);
            level << node;
        }
    }
    return seen;
}

void TstRunTarget::initTestCase()
{
    if (!QFileInfo(QStringLiteral(KX_BUILD_DIR "/build.ninja")).isFile())
        QSKIP("the build tree is not a ninja tree");
    m_reached = reachableFrom(QStringLiteral("kx460-editor"));
    QVERIFY2(m_reached.size() > 1, "ninja could not answer for kx460-editor");
}

void TstRunTarget::buildsWhatTheEditorLoads_data()
{
    QTest::addColumn<QString>("output"); // relative to the build tree
    QTest::newRow("the editor") << "bin/ctrldesk-kx460";
    QTest::newRow("the driver component") << "bin/libkx460mixer.so";
    QTest::newRow("the virtual device") << "bin/kx460-vdev";
    QTest::newRow("its command line") << "bin/kx460-vdevctl";
    QTest::newRow("its control panel") << "bin/vqusb_cp";
    QTest::newRow("the manual") << "bin/KX460_OperationManual.pdf";
    // The preset folders are drawn by one command, which marks its work so.
    QTest::newRow("the reverbs' factory presets") << "tools/presetgen/factory-presets.stamp";
    // Whatever plug-ins this build lays out.
    const QDir fx(QStringLiteral(KX_BUILD_DIR "/bin/fx"));
    for (const QString &plugin : fx.entryList({QStringLiteral("*.so")}, QDir::Files))
        QTest::newRow(qPrintable(QStringLiteral("plug-in %1").arg(plugin)))
            << QStringLiteral("bin/fx/") + plugin;
}

void TstRunTarget::buildsWhatTheEditorLoads()
{
    QFETCH(QString, output);
    QVERIFY2(m_reached.contains(output),
             qPrintable(output + QStringLiteral(" is not built by kx460-editor")));
}

QTEST_MAIN(TstRunTarget)
#include "tst_runtarget.moc"
