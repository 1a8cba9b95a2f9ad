// End to end on a 1920 x 1080 X display: the real editor against the real
// virtual device. Choosing 150 % in the setup view restarts the window in
// place at 1493 x 852, back in the setup view; the mixer's pictures at 150 %
// are the sharp 2x set drawn smaller, not the 1x set blown up; a fader drag
// at the new scale reaches the device; the channel-strip editor open at a
// change comes back; Ctrl+plus, Ctrl+minus and Ctrl+0 walk the steps, and
// 200 %, too large for this screen, stays at 175 % and says so once.
// A screenshot of each step goes beside the test.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QImage>
#include <QSettings>
#include <QtTest>

using namespace EndToEnd;

namespace {

const QSize kWindow(995, 568);
const QPoint kMixerOrigin(2, 29); // layout margins 2, tool area 27
const QPoint kSetupOrigin(2, 29);
constexpr int kUnitTop = 17;
// The tool area's STORE key and ANLG 1's fader knob (at the top of its
// travel when the fader is at 127), with their pictures.
const QPoint kStoreButton(264, 3);
const QPoint kFaderKnob = kMixerOrigin + QPoint(32, kUnitTop + 300);
// ANLG 1's effect module: its on and edit keys.
const QPoint kEffectOn = kMixerOrigin + QPoint(0, kUnitTop) + QPoint(2 + 11, 127 + 16);
const QPoint kEffectEdit = kMixerOrigin + QPoint(0, kUnitTop) + QPoint(2 + 33, 127 + 16);
// The master section's effect edit key (the DAW and master block is 175
// wide, 2 from the right of the window).
const QPoint kMasterEdit(2 + 816 + 55 + 34 + 10, 29 + 17 + 133 + 10);
// The setup page's zoom list and the accent of its title.
const QPoint kZoomList = kSetupOrigin + QPoint(82 + 30, 496 + 10);
const QPoint kSetupAccent = kSetupOrigin + QPoint(24, 25);

QSize zoomed(const QSize &size, int percent)
{
    return {qRound(size.width() * percent / 100.0), qRound(size.height() * percent / 100.0)};
}

QPoint zoomed(const QPoint &point, int percent)
{
    return {qRound(point.x() * percent / 100.0), qRound(point.y() * percent / 100.0)};
}

// The mean difference per colour channel between the screen at `origin` and
// the picture's opaque pixels; -1 when it does not fit on the screen.
double meanDifference(const QImage &screen, const QPoint &origin, const QImage &picture)
{
    if (!screen.rect().contains(QRect(origin, picture.size())))
        return -1;
    double sum = 0;
    int counted = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            if (qAlpha(want) < 255)
                continue;
            const QRgb got = screen.pixel(origin + QPoint(x, y));
            sum += std::abs(qRed(want) - qRed(got)) + std::abs(qGreen(want) - qGreen(got))
                + std::abs(qBlue(want) - qBlue(got));
            counted += 3;
        }
    return counted ? sum / counted : -1;
}

// The smallest mean difference over the places near `origin`.
double bestMean(const QImage &screen, const QPoint &origin, const QImage &picture, int reach)
{
    double best = -1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const double d = meanDifference(screen, origin + QPoint(dx, dy), picture);
            if (d >= 0 && (best < 0 || d < best))
                best = d;
        }
    return best;
}

// The first row of a picture of `rows` rows, scaled to `size`.
QImage firstRowScaled(const QString &path, int rows, const QSize &size)
{
    const QImage picture(path);
    return picture.copy(0, 0, picture.width(), picture.height() / rows)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TstEndToEndZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void setupListRestartsInPlace();
    void sharpAt150();
    void dialogAt150();
    void faderDragAt150();
    void effectEditorComesBack();
    void keysWalkTheSteps();

private:
    // Waits for the editor's start at `percent` after `startsBefore` earlier
    // starts, and for its device link; then takes the main window.
    bool waitForStart(int percent, int startsBefore);
    int starts();
    void press(const QString &keys);
    QPoint onScreen(const QPoint &logical) const;
    QImage screenshot(const QString &name);

    EditorSession m_session;
    ScreenWindow m_window;
    int m_zoom = 100;
};

void TstEndToEndZoom::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.setMoreLoggingRules(QStringLiteral("kx460.skin.info=true"));
    m_session.startDevice({}, {QStringLiteral("xdotool"), QStringLiteral("import")});
    if (QTest::currentTestFailed())
        return;
    m_session.startEditor();
    QVERIFY(waitForStart(100, 0));
    QCOMPARE(m_window.rect.size(), kWindow);
    screenshot(QStringLiteral("zoom-100"));
}

void TstEndToEndZoom::cleanupTestCase()
{
    m_session.stopAll();
}

int TstEndToEndZoom::starts()
{
    return int(m_session.editorErrors().count(" % (chosen "));
}

bool TstEndToEndZoom::waitForStart(int percent, int startsBefore)
{
    bool started = false;
    for (int waited = 0; waited < 20000 && !started; waited += 100) {
        const QByteArray errors = m_session.editorErrors();
        // "zoom 150 % (chosen ..." of the last start.
        const qsizetype last = errors.lastIndexOf(" % (chosen ");
        const qsizetype number = errors.lastIndexOf("zoom ", last) + 5;
        started = errors.count(" % (chosen ") > startsBefore && last > number
            && errors.mid(number, last - number).toInt() == percent;
        if (!started)
            QTest::qWait(100);
    }
    if (!started) {
        qWarning() << "no start at" << percent << "%:" << m_session.editorErrors().right(2000);
        return false;
    }
    // The state line after the last start.
    for (int waited = 0; waited < 20000; waited += 100) {
        const QByteArray errors = m_session.editorErrors();
        const QByteArray since = errors.mid(errors.lastIndexOf(" % (chosen "));
        if (lastStateIn(since) == QLatin1String("mask=none blind=0"))
            break;
        QTest::qWait(100);
    }
    for (int waited = 0; waited < 10000; waited += 100) {
        m_window = mainWindow();
        if (!m_window.id.isEmpty() && m_window.rect.size() == zoomed(kWindow, percent))
            break;
        QTest::qWait(100);
    }
    m_zoom = percent;
    QTest::qWait(1500); // the window manager's placement, the first paint, meter frames
    m_window = mainWindow();
    return m_window.rect.size() == zoomed(kWindow, percent);
}

QPoint TstEndToEndZoom::onScreen(const QPoint &logical) const
{
    return m_window.rect.topLeft() + zoomed(logical, m_zoom);
}

void TstEndToEndZoom::press(const QString &keys)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window.id});
    xdotool({QStringLiteral("key"), keys});
}

QImage TstEndToEndZoom::screenshot(const QString &name)
{
    return grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"),
                      m_window.rect);
}

void TstEndToEndZoom::setupListRestartsInPlace()
{
    press(QStringLiteral("alt+s"));
    QTest::qWait(800);
    screenshot(QStringLiteral("zoom-100-setup"));
    // The list's items open below it, 16 pixels apart: 150 % is the third.
    const int before = starts();
    clickAt(onScreen(kZoomList));
    QTest::qWait(400);
    screenshot(QStringLiteral("zoom-100-setup-list"));
    const QPoint placed = m_window.rect.topLeft();
    clickAt(onScreen(kZoomList + QPoint(0, 10 + 1 + 2 * 16 + 8)));
    QVERIFY(waitForStart(150, before));
    QCOMPARE(m_window.rect.size(), QSize(1493, 852));
    // Where it was, moved back inside the screen as far as it grew past its
    // edges.
    const QSize screen(1920, 1080);
    const QPoint expected(std::min(placed.x(), screen.width() - 1493),
                          std::min(placed.y(), screen.height() - 852));
    QVERIFY2((m_window.rect.topLeft() - expected).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                            .arg(placed.x())
                            .arg(placed.y())
                            .arg(m_window.rect.x())
                            .arg(m_window.rect.y())));
    // Back in the setup view: its title's accent is there.
    const QImage setup = screenshot(QStringLiteral("zoom-150-setup"));
    const QColor accent = setup.pixelColor(onScreen(kSetupAccent));
    QVERIFY2(accent.blue() > 150 && accent.red() < 80, qPrintable(accent.name()));
    // The choice is kept.
    QSettings settings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"));
    QCOMPARE(settings.value(QStringLiteral("Zoom")).toInt(), 150);
    press(QStringLiteral("alt+m"));
    QTest::qWait(800);
}

void TstEndToEndZoom::sharpAt150()
{
    QVERIFY(!vdevctl({"set", "16", "0", "127"}).isNull());
    QTest::qWait(500);
    const QImage screen = screenshot(QStringLiteral("zoom-150"));
    QVERIFY(!screen.isNull());
    const QString dir = QStringLiteral(KX_PICTURE_DIR "/");
    struct Piece {
        const char *name;
        QPoint at;
        int rows;
        QSize size;
    };
    const QList<Piece> pieces = {{"kx_btn_store", kStoreButton, 4, QSize(37, 20)},
                                 {"kx_fdr_silver", kFaderKnob, 1, QSize(16, 30)}};
    for (const Piece &piece : pieces) {
        const QSize shown = zoomed(piece.size, 150);
        const QString name = QString::fromLatin1(piece.name);
        const QImage fromSharp = firstRowScaled(dir + name + "@2x.png", piece.rows, shown);
        const QImage fromSmall = firstRowScaled(dir + name + ".png", piece.rows, shown);
        const QPoint origin = onScreen(piece.at);
        const double sharp = bestMean(screen, origin, fromSharp, 3);
        const double blurred = bestMean(screen, origin, fromSmall, 3);
        qInfo("%s at 150 %%: mean difference %.1f from the 2x picture scaled down, %.1f from "
              "the 1x picture scaled up",
              piece.name, sharp, blurred);
        QVERIFY(sharp >= 0 && blurred >= 0);
        QVERIFY2(sharp < blurred, piece.name);
    }
}

void TstEndToEndZoom::dialogAt150()
{
    // The scene store dialog (247 x 472 in its own pixels) follows the zoom.
    press(QStringLiteral("ctrl+t"));
    std::optional<ScreenWindow> dialog;
    QTRY_VERIFY_WITH_TIMEOUT(
        (dialog = windowSized(m_session.editor().processId(), QSize(371, 708))).has_value(), 5000);
    QTest::qWait(300);
    grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("zoom-150-store-dialog.png"),
               dialog->rect);
    // Its CANCEL key, at (168, 435) in its own pixels.
    clickAt(dialog->rect.topLeft() + zoomed(QPoint(168 + 20, 435 + 10), 150));
    QTRY_VERIFY_WITH_TIMEOUT(
        !windowSized(m_session.editor().processId(), QSize(371, 708)).has_value(), 5000);
}

void TstEndToEndZoom::faderDragAt150()
{
    QCOMPARE(vdevctl({"get", "16", "0"}), QStringLiteral("127"));
    const QPoint grab = onScreen(kFaderKnob + QPoint(8, 15));
    movePointer(grab);
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
        movePointer(grab + QPoint(0, zoomed(QPoint(0, 60), 150).y() * step / 4));
    xdotool({"mouseup", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(vdevctl({"get", "16", "0"}).toInt() < 127, 5000);
    const int value = vdevctl({"get", "16", "0"}).toInt();
    // Dragged by a third of its 132-pixel travel or so, not by 1.5 times that.
    QVERIFY2(value > 40 && value < 110, qPrintable(QString::number(value)));
    screenshot(QStringLiteral("zoom-150-fader-dragged"));
}

void TstEndToEndZoom::effectEditorComesBack()
{
    clickAt(onScreen(kEffectOn));
    QTRY_VERIFY_WITH_TIMEOUT(vdevctl({"get", "5", "0"}) != QLatin1String("0"), 5000);
    clickAt(onScreen(kEffectEdit));
    // The effect editors: the process's windows other than the main window.
    const auto editors = [this] {
        QList<QRect> found;
        for (const ScreenWindow &w : windowsOf(m_session.editor().processId())) {
            if (w.rect.size() != m_window.rect.size() && w.rect.width() > 300)
                found.append(w.rect);
        }
        std::sort(found.begin(), found.end(),
                  [](const QRect &a, const QRect &b) { return a.width() < b.width(); });
        return found;
    };
    QTRY_COMPARE_WITH_TIMEOUT(editors().size(), 1, 10000);
    clickAt(onScreen(kMasterEdit));
    QTRY_COMPARE_WITH_TIMEOUT(editors().size(), 2, 10000);
    const QList<QRect> before = editors();
    const int starts0 = starts();
    press(QStringLiteral("ctrl+minus"));
    QVERIFY(waitForStart(125, starts0));
    QTRY_COMPARE_WITH_TIMEOUT(editors().size(), 2, 10000);
    QTest::qWait(500);
    const QList<QRect> after = editors();
    // The same windows at the new scale.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(std::abs(after[i].width() - before[i].width() * 125 / 150) <= 1);
        QVERIFY(std::abs(after[i].height() - before[i].height() * 125 / 150) <= 1);
    }
    grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("zoom-125-effect-editor.png"),
               after.last());
    grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("zoom-125-reverb-editor.png"),
               after.first());
    // Their edit keys close them again.
    clickAt(onScreen(kEffectEdit));
    clickAt(onScreen(kMasterEdit));
    QTRY_VERIFY_WITH_TIMEOUT(editors().isEmpty(), 5000);
}

void TstEndToEndZoom::keysWalkTheSteps()
{
    screenshot(QStringLiteral("zoom-125"));
    int before = starts();
    press(QStringLiteral("ctrl+plus"));
    QVERIFY(waitForStart(150, before));
    before = starts();
    press(QStringLiteral("ctrl+equal"));
    QVERIFY(waitForStart(175, before));
    screenshot(QStringLiteral("zoom-175"));

    // 200 % needs 1990 x 1136: the window stays, and says so once.
    before = starts();
    press(QStringLiteral("ctrl+plus"));
    QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 2, 5000);
    QTest::qWait(300);
    const ScreenWindow box = titledWindows().last();
    grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("zoom-does-not-fit.png"),
               box.rect.adjusted(-4, -30, 4, 4));
    xdotool({"windowactivate", "--sync", box.id});
    xdotool({"key", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 1, 5000);
    QCOMPARE(starts(), before);
    QCOMPARE(mainWindow().rect.size(), zoomed(kWindow, 175));
    m_window = mainWindow();
    press(QStringLiteral("ctrl+plus"));
    QTest::qWait(1500);
    QCOMPARE(titledWindows().size(), 1);
    QCOMPARE(starts(), before);

    before = starts();
    press(QStringLiteral("ctrl+0"));
    QVERIFY(waitForStart(100, before));
    QCOMPARE(m_window.rect.size(), kWindow);
}

QTEST_MAIN(TstEndToEndZoom)
#include "tst_e2e_zoom.moc"
