#include "InstanceProcess.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Under Xvfb with a window manager: a second start asks the window manager to
// activate the first window, which restores it from minimised, instead of
// contacting it. The window system's view (xdotool) tells whether it worked.
class TestRaiseFirstWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartActivatesFirstWindow_data();
    void secondStartActivatesFirstWindow();

private:
    static QString xdotool(const QStringList &arguments);
    static QString visibleMainWindow()
    {
        return xdotool({"search", "--onlyvisible", "--name", "^ctrlDesk KX460$"})
            .section('\n', 0, 0);
    }
};

QString TestRaiseFirstWindow::xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void TestRaiseFirstWindow::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through tests/run-isolated.sh with XVFB)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
}

void TestRaiseFirstWindow::secondStartActivatesFirstWindow_data()
{
    QTest::addColumn<QString>("programName");
    QTest::addColumn<bool>("withScene");
    QTest::newRow("probe, no argument") << "instance-probe" << false;
    QTest::newRow("probe, scene argument") << "instance-probe" << true;
    QTest::newRow("editor, no argument") << "ctrldesk-kx460" << false;
    QTest::newRow("editor, scene argument") << "ctrldesk-kx460" << true;
}

void TestRaiseFirstWindow::secondStartActivatesFirstWindow()
{
    QFETCH(QString, programName);
    QFETCH(bool, withScene);
    const QString program = qEnvironmentVariable("KX460_BIN_DIR") + QLatin1Char('/') + programName;
    QTemporaryDir dir;
    const QString scene = dir.filePath(QStringLiteral("x 1.kx460"));
    QFile file(scene);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    InstanceProcess first;
    QVERIFY(first.start(program, {}));
    QVERIFY2(first.waitForLine(QStringLiteral("kx460.instance: listening at"), 15000),
             qPrintable(first.output()));
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = visibleMainWindow()).isEmpty(), 10000);
    xdotool({"windowminimize", "--sync", window});
    QTRY_VERIFY(visibleMainWindow().isEmpty());

    InstanceProcess second;
    QVERIFY(second.start(program, withScene ? QStringList{scene} : QStringList()));
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    // Restored by the window manager (keyboard focus under Xvfb is not reliable
    // enough to test).
    QTRY_VERIFY2(visibleMainWindow() == window, qPrintable(first.output()));
    if (withScene)
        QVERIFY(first.waitForLine(QStringLiteral("loadScene: ") + scene, 5000));
    else // raised from outside: no need to contact the first instance
        QVERIFY(!first.hasLine(QStringLiteral("contacted by a second instance")));
}

QTEST_GUILESS_MAIN(TestRaiseFirstWindow)
#include "tst_singleinstance_x11.moc"
