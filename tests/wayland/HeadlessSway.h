#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A headless sway for the end-to-end tests of the editor as a Wayland client: the
// compositor (run as "nobody" when the test runs as root, which sway refuses),
// its view of the windows (swaymsg -t get_tree), and its seat's pointer, given by
// a virtual pointer device (tests/wayland/virtual_pointer.cpp) so that clients get
// pointer events at all. Programs the test starts afterwards find the compositor
// (WAYLAND_DISPLAY, SWAYSOCK) and no X display.
//
// The functions record failures with QVERIFY and friends; the caller returns when
// QTest::currentTestFailed().
class HeadlessSway
{
public:
    struct View {
        QString appId;
        QRect rect;
        bool focused = false;
        bool floating = false;
    };

    ~HeadlessSway() { stop(); }

    // Starts sway with `configLines` (besides a fixed output and no Xwayland) and
    // waits until it answers.
    void start(const QStringList &configLines);
    void stop();
    // Creates the pointer device; the seat has no pointer before.
    void startPointer();

    // swaymsg with `arguments`: its output, null when it failed.
    QString message(const QStringList &arguments);
    // Every application window, tiled and floating.
    QList<View> views();
    // The application window of `appId` whose size is `size` (any size when
    // empty); an empty appId when there is none.
    View view(const QString &appId, const QSize &size = QSize());
    // The focused application window's app_id; empty when none is.
    QString focusedAppId();

    // Pointer: to a point of the output, button 1 down and up, and a relative
    // motion as a mouse would make (an interactive move follows only those).
    void pointerTo(const QPoint &point);
    void press();
    void release();
    void click(const QPoint &point);
    void moveBy(int dx, int dy);

    QString waylandDisplay() const { return m_waylandDisplay; }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QProcess m_sway;
    QProcess m_pointer;
    QString m_waylandDisplay;
};
