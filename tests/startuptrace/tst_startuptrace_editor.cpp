// The real editor, asked for its start-up trace, reports the first frame of
// its main window, with times that fit the launcher's own clock.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <chrono>

namespace {

double steadyNowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

class TestStartupTraceEditor : public QObject
{
    Q_OBJECT

private slots:
    void editorReportsItsFirstFrame();
};

void TestStartupTraceEditor::editorReportsItsFirstFrame()
{
    const QString program =
        QDir(qEnvironmentVariable("KX460_BIN_DIR")).filePath(QStringLiteral("ctrldesk-kx460"));
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));

    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KX460_STARTUP_TRACE"), QStringLiteral("1"));
    editor.setProcessEnvironment(env);
    const double launchedAt = steadyNowMs();
    editor.start(program, {});
    QVERIFY(editor.waitForStarted());

    static const QRegularExpression frameLine(
        QStringLiteral("kx460-startup first-frame since-start=([0-9.]+) since-main=([0-9.]+) "
                       "monotonic=([0-9.]+)"));
    QByteArray err;
    QRegularExpressionMatch match;
    QTRY_VERIFY_WITH_TIMEOUT((err += editor.readAllStandardError(),
                              (match = frameLine.match(QString::fromLocal8Bit(err))).hasMatch()),
                             20000);
    const double sinceStart = match.captured(1).toDouble();
    const double sinceMain = match.captured(2).toDouble();
    const double monotonic = match.captured(3).toDouble();
    // The editor reads the same monotonic clock as this launcher.
    QVERIFY2(monotonic > launchedAt, qPrintable(QString::number(monotonic - launchedAt)));
    QVERIFY(monotonic < steadyNowMs());
    QVERIFY(sinceMain <= monotonic - launchedAt);
    // The kernel's start time rounds down to a clock tick (10 ms at most here).
    QVERIFY2(sinceStart + 20.0 >= sinceMain, qPrintable(QString::fromLocal8Bit(err)));
    QVERIFY(sinceStart <= monotonic - launchedAt + 20.0);
    QCOMPARE(err.count("first-frame"), 1);

    editor.terminate();
    if (!editor.waitForFinished(5000)) {
        editor.kill();
        editor.waitForFinished();
    }
}

QTEST_GUILESS_MAIN(TestStartupTraceEditor)
#include "tst_startuptrace_editor.moc"
