/*
 * Runs short-lived child programs and reads what they print: the device's command line for
 * parameter values, xdotool for windows and input, import for the screen. run() sits under all of
 * these, and its null result for failure, as against an empty one for silent success, is what
 * setOnDevice() relies on. Window lookups first search for ids, then ask geometryOf() about each
 * id and filter or rank by the rectangle. No state is kept between calls, so a window found by one
 * call may have moved or gone by the next.
 */
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace EndToEnd {

QString binary(const QString &name)
{
    return QDir(qEnvironmentVariable("KX460_BIN_DIR")).filePath(name);
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // This is also false when the program could not be started. After a timeout the second wait
    // lets the killed process end before the QProcess is destroyed.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Converting empty output may give a null string, which callers would take for a failure.
    return output.isNull() ? QStringLiteral("") : output;
}

QString vdevctl(const QStringList &arguments)
{
    return run(binary(QStringLiteral("kx460-vdevctl")), arguments).trimmed();
}

DeviceDump dump()
{
    // "id channel value text" lines.
    DeviceDump values;
    for (const QString &line : vdevctl({QStringLiteral("dump")}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        // The text may itself contain spaces, so only the first three words count: "16 0 40 4.0
        // dB" becomes (16, 0) -> 40. A failed dump gives an empty map.
        if (words.size() >= 3)
            values.insert({words[0].toInt(), words[1].toInt()}, words[2].toInt());
    }
    return values;
}

bool setOnDevice(int id, int channel, int value)
{
    // Tests for null and not for empty, because a set that prints nothing has still succeeded.
    return !vdevctl({QStringLiteral("set"), QString::number(id), QString::number(channel),
                     QString::number(value)})
                .isNull();
}

QStringList differences(const DeviceDump &expected, const DeviceDump &actual)
{
    QStringList lines;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The fallback of expected + 1 makes a missing entry count as different: with 5 expected
        // and no entry, 6 != 5 and the line ends "5 -> 0". Entries found only in `actual` are not
        // reported.
        if (actual.value(it.key(), it.value() + 1) != it.value())
            lines << QStringLiteral("%1/%2: %3 -> %4")
                         .arg(it.key().first)
                         .arg(it.key().second)
                         .arg(it.value())
                         .arg(actual.value(it.key()));
    }
    // QHash has no fixed order, so sorting keeps the report stable. It sorts as text: "16/0" comes
    // before "2/0".
    lines.sort();
    return lines;
}

void xdotool(const QStringList &arguments)
{
    // The result is dropped, so a caller learns of a failure only by checking the effect, as
    // keyUntil() does.
    run(QStringLiteral("xdotool"), arguments);
}

void movePointer(QPoint screenPoint)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
             QString::number(screenPoint.x()), QString::number(screenPoint.y())});
}

void clickAt(QPoint screenPoint)
{
    // The click carries no position and lands wherever the pointer is, so the move has to be
    // complete first.
    movePointer(screenPoint);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

bool keyUntil(const QString &windowId, const QString &keys, const std::function<bool()> &done)
{
    // The keys are pressed before `done` is first checked and again on each retry, so they should
    // be keys that may arrive twice; a toggle could undo itself.
    for (int attempt = 0; attempt < 5; ++attempt) {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId});
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
        if (QTest::qWaitFor(done, 3000))
            return true;
    }
    return false;
}

QRect geometryOf(const QString &windowId)
{
    const QString shell =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    QHash<QString, int> values;
    // Splits "WIDTH=300" into name and number. If xdotool failed, the names are absent and read as
    // 0, which gives a rectangle without area.
    for (const QString &line : shell.split('\n', Qt::SkipEmptyParts))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                 values.value("HEIGHT"));
}

QList<ScreenWindow> titledWindows()
{
    // The name is a regular expression; the anchors keep out windows whose title merely contains
    // this text.
    const QString ids = run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^ctrlDesk KX460$")});
    QList<ScreenWindow> windows;
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts))
        windows.append({id.trimmed(), geometryOf(id.trimmed())});
    // Of equal sizes the first found stays first.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const ScreenWindow &a, const ScreenWindow &b) {
                         return a.rect.width() * a.rect.height() > b.rect.width() * b.rect.height();
                     });
    return windows;
}

ScreenWindow mainWindow()
{
    // A window whose geometry could not be read (no area) never counts.
    ScreenWindow largest;
    for (const ScreenWindow &window : titledWindows()) {
        if (window.rect.width() * window.rect.height()
            > largest.rect.width() * largest.rect.height())
            largest = window;
    }
    return largest;
}

QList<ScreenWindow> windowsOf(qint64 pid)
{
    const QString ids = run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--pid"), QString::number(pid)});
    QList<ScreenWindow> windows;
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
        const QRect rect = geometryOf(id.trimmed());
        // Drops one-pixel helper windows as well as those whose geometry could not be read, which
        // come back as 0 x 0.
        if (rect.width() > 1 && rect.height() > 1)
            windows.append({id.trimmed(), rect});
    }
    return windows;
}

std::optional<ScreenWindow> windowSized(qint64 pid, const QSize &size)
{
    // The size must match exactly and the search is made once, without waiting for a window that
    // is still opening.
    for (const ScreenWindow &window : windowsOf(pid)) {
        if (window.rect.size() == size)
            return window;
    }
    return std::nullopt;
}

QImage grabScreen(const QString &path, const QRect &keep)
{
    // Without this, a failed capture would leave an earlier picture to be loaded as the new one.
    QFile::remove(path);
    run(QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("PNG24:") + path});
    const QImage screen(path);
    // Only the file is cropped; the returned image stays whole, so screen coordinates remain valid
    // in it.
    if (!screen.isNull())
        screen.copy(keep).save(path);
    return screen;
}

QString lastStateIn(const QByteArray &editorErrors)
{
    static const QRegularExpression line(QStringLiteral("kx460-state (mask=\\S+ blind=\\d)"));
    QString last;
    // The last match wins. A line still cut off before its blind digit does not match, so the
    // state before it is returned.
    for (auto it = line.globalMatch(QString::fromLocal8Bit(editorErrors)); it.hasNext();)
        last = it.next().captured(1);
    return last;
}

} // namespace EndToEnd
