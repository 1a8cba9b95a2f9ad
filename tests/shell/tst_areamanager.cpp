// The area manager's layout: window sizes per view and channel count, the
// scroll coupling with its strip snapping, and scene files from outside.

#include "BoxAnswers.h"
#include "ScriptedFileUi.h"
#include "ShellFixture.h"
#include "app/MaskWidget.h"
#include "app/ToolArea.h"
#include "controls/ScrollBarController.h"
#include "device/CustomEventTypes.h"
#include "mixer/ChStrip.h"
#include "mixer/MeterArea.h"
#include "mixer/MeterController.h"
#include "scenes/SceneMemory.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

class TestAreaManager : public QObject
{
    Q_OBJECT

private slots:
    void viewSizes_data();
    void viewSizes();
    void setupAndAboutViewsUseTheFullSize();
    void meterViewBuiltLateShowsTheCurrentState();
    void maskFollowsTheWindow_data();
    void maskFollowsTheWindow();

    void nearestStrip_data();
    void nearestStrip();
    void scrollBarMovesMixerAndSelection();
    void releaseSnapsToAStrip();
    void selectionStepScrollsOneStrip();

    void drop_data();
    void drop();
    void openSceneFile_data();
    void openSceneFile();
    void fileFromOutsideAsksBeforeReplacingChanges_data();
    void fileFromOutsideAsksBeforeReplacingChanges();
    void reopeningTheScenesFileNeverSavesOverIt();

private:
    QTemporaryDir m_files;
    QString makeFile(const QString &name);
};

// Writes the same minimal scene file whatever the name, replacing one that exists, so open.xml or
// i.txt differs from a scene file only in its extension. The folder part of the name has to exist
// already: open() creates no folders, and on failure the path comes back with no file behind it.
QString TestAreaManager::makeFile(const QString &name)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><KX460File><Header>KX460 File"
                   "</Header><Version>1.1.0</Version><SceneData/></KX460File>");
    return path;
}

// Sets parameter 77 on the device and waits until the setup has taken over the value. On a timeout
// the macro fails the test but returns only from this helper, so the caller runs on to its own
// next check.
static void setDigitalMode(ShellFixture &f, int mode)
{
    f.device.SetParam(77, 0, mode, 1, 0, 1);
    QTRY_COMPARE(f.setup()->digitalMode(), mode);
}

void TestAreaManager::viewSizes_data()
{
    // The channel count follows from rate and mode together. At 44.1 or 48 kHz there are 24 strips
    // and each S/PDIF port takes away 6: mode 2 gives 18, mode 3 gives 12. At 88.2 or 96 kHz there
    // are 16, and one port takes away 2, giving 14.
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("digitalMode"); // bit 1: port A S/PDIF, bit 0: port B S/PDIF
    QTest::addColumn<int>("viewType");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("mixer"); // the scroll area through which the row is seen

    // The scroll area shows at most 16 strips, 16 * 51 = 816, so 24, 18 and 16 channels share one
    // window size. With fewer strips the window shrinks: 14 * 51 = 714 and 12 * 51 = 612, and the
    // window stays 179 pixels wider than that.
    QTest::newRow("24 ch, mixer") << 48000 << 0 << 0 << 24 << QSize(995, 568) << QSize(816, 514);
    QTest::newRow("18 ch, mixer") << 44100 << 2 << 0 << 18 << QSize(995, 568) << QSize(816, 514);
    QTest::newRow("16 ch, mixer") << 96000 << 0 << 0 << 16 << QSize(995, 568) << QSize(816, 514);
    QTest::newRow("14 ch, mixer") << 88200 << 1 << 0 << 14 << QSize(893, 568) << QSize(714, 514);
    QTest::newRow("14 ch (A S/PDIF), mixer")
        << 96000 << 2 << 0 << 14 << QSize(893, 568) << QSize(714, 514);
    QTest::newRow("12 ch, mixer") << 44100 << 3 << 0 << 12 << QSize(791, 568) << QSize(612, 514);
    QTest::newRow("24 ch, meter") << 48000 << 0 << 1 << 24 << QSize(995, 417) << QSize(816, 203);
    QTest::newRow("14 ch, meter") << 88200 << 1 << 1 << 14 << QSize(893, 417) << QSize(714, 203);
    QTest::newRow("12 ch, meter") << 48000 << 3 << 1 << 12 << QSize(791, 417) << QSize(612, 203);
}

void TestAreaManager::viewSizes()
{
    QFETCH(int, rate);
    QFETCH(int, digitalMode);
    QFETCH(int, viewType);
    QFETCH(int, channels);
    QFETCH(QSize, window);
    QFETCH(QSize, mixer);

    ShellFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // A rate change reaches the editor as a device report, a mode change as a
    // parameter report.
    f.device.device()->setRate(rate);
    setDigitalMode(f, digitalMode);
    f.setup()->setViewType(viewType);
    QTRY_COMPARE(f.setup()->channelCount(), channels);

    QTRY_COMPARE(f.window->size(), window);
    QCOMPARE(f.window->minimumSize(), window);
    QCOMPARE(f.window->maximumSize(), window);
    QCOMPARE(f.areas()->size(), window);
    auto *scroll = f.window->findChild<QScrollArea *>(QStringLiteral("ScrollArea"));
    QTRY_COMPARE(scroll->size(), mixer);
    // The meter overview is built when the meter view is first shown.
    const QWidget *overview = f.area("MeterArea");
    QCOMPARE(overview && overview->isVisible(), viewType == 1);
    QCOMPARE(f.area("DawMasterArea")->height(), viewType == 1 ? 387 : 538);
    QCOMPARE(f.area("ToolArea")->geometry().top(), 2);
    QCOMPARE(f.area("ToolArea")->height(), 27);
    if (viewType == 1) {
        // The meter view shows the lower part of the row, as far as it goes.
        QScrollBar *vertical = scroll->verticalScrollBar();
        QTRY_COMPARE(vertical->value(), qMin(316, vertical->maximum()));
        QVERIFY(vertical->value() > 0);
    }
}

// Starts from 12 channels, because at 24 the mixer view already has the full 995 pixels and a
// switch would show nothing. Going back to view 0 each time makes both views widen the window from
// 791 by themselves.
void TestAreaManager::setupAndAboutViewsUseTheFullSize()
{
    ShellFixture f;
    f.window->show();
    setDigitalMode(f, 3); // 12 channels: the mixer view is narrow
    QTRY_COMPARE(f.window->size(), QSize(791, 568));
    for (int view : {2, 3}) {
        f.setup()->setViewType(view);
        QTRY_COMPARE(f.window->size(), QSize(995, 568));
        f.setup()->setViewType(0);
        QTRY_COMPARE(f.window->size(), QSize(791, 568));
    }
}

void TestAreaManager::maskFollowsTheWindow_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("narrow");
    // The mask begins at y = 29, where the tool area (top 2, height 27) ends, and reaches the
    // bottom edge: 568 - 29 = 539 for the mixer, 417 - 29 = 388 for the meters.
    QTest::newRow("mixer view") << 0 << QRect(0, 29, 995, 539) << QRect(0, 29, 791, 539);
    QTest::newRow("meter view") << 1 << QRect(0, 29, 995, 388) << QRect(0, 29, 791, 388);
}

// Whatever the layout does to the window, the mask covers all views and no
// more: a strip left uncovered would take presses while the device is away.
void TestAreaManager::maskFollowsTheWindow()
{
    QFETCH(int, viewType);
    QFETCH(QRect, before);
    QFETCH(QRect, narrow);

    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.setup()->setViewType(viewType);
    f.window->show();
    // The mask goes up at the full 24-channel width, so the window both shrinks and grows back
    // underneath it.
    QCoreApplication::postEvent(f.window.get(), new QEvent(CustomEventTypes::kLockedStart));
    QTRY_VERIFY(f.areas()->mask());
    QCOMPARE(f.areas()->mask()->geometry(), before);
    setDigitalMode(f, 3);
    QTRY_COMPARE(f.window->width(), 791);
    QCOMPARE(f.areas()->mask()->geometry(), narrow);
    setDigitalMode(f, 0);
    QTRY_COMPARE(f.window->width(), 995);
    QCOMPARE(f.areas()->mask()->geometry(), before);
}

// Half a strip is 25.5 pixels, so no whole pixel is a tie: 25 goes down, 26 goes up. One strip on,
// 76 = 51 + 25 stays at 1 and 77 = 51 + 26 reaches 2.
void TestAreaManager::nearestStrip_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("strip");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("25 rounds down") << 25 << 0;
    QTest::newRow("26 rounds up") << 26 << 1;
    QTest::newRow("51") << 51 << 1;
    QTest::newRow("76") << 76 << 1;
    QTest::newRow("77") << 77 << 2;
    QTest::newRow("408, the end") << 408 << 8;
}

void TestAreaManager::nearestStrip()
{
    QFETCH(int, pixels);
    QFETCH(int, strip);
    QCOMPARE(AreaManager::nearestStrip(pixels), strip);
}

// The scroll bar under the mixer and the meter selection bar, as the scroll
// bar and meter areas set them up for 24 strips.
struct ScrollBars {
    ScrollBars()
    {
        // Both bars cover the same positions, one in pixels and one in strips: 408 / 51 = 8.
        bar.setRange(0, 408);
        bar.setSingleStep(51);
        bar.setPageStep(51);
        selection.setRange(0, 8);
        selection.setPageStep(1);
    }
    QScrollBar bar{Qt::Horizontal};
    QScrollBar selection{Qt::Horizontal};
};

// Returns the scroll area's own bar, whose value is the offset the mixer is really shown at. A
// slider clamps values to its range, and this range comes from the layout, so the tests wait for
// the maximum of 408 before they move anything.
static QScrollBar *mixerBar(ShellFixture &f)
{
    return f.window->findChild<QScrollArea *>(QStringLiteral("ScrollArea"))->horizontalScrollBar();
}

void TestAreaManager::scrollBarMovesMixerAndSelection()
{
    ShellFixture f;
    f.window->show();
    QTRY_COMPARE(mixerBar(f)->maximum(), 408); // 1224 - 816
    ScrollBars bars;
    f.areas()->setScrollBars(&bars.bar, &bars.selection);
    // Attached after setScrollBars(), so changes made while connecting the bars do not count.
    QSignalSpy selectionMoves(&bars.selection, &QScrollBar::valueChanged);

    bars.bar.setValue(130);
    QCOMPARE(mixerBar(f)->value(), 130);
    QCOMPARE(bars.selection.value(), 3); // 130 = 2 strips + 28
    bars.bar.setValue(127);
    QCOMPARE(bars.selection.value(), 2); // 2 strips + 25
    // The selection bar is set silently: it does not feed back.
    QCOMPARE(selectionMoves.count(), 0);
    // The bar also keeps its value between two strips: without a release nothing pulls it to 2 *
    // 51 = 102.
    QCOMPARE(bars.bar.value(), 127);
}

void TestAreaManager::releaseSnapsToAStrip()
{
    ShellFixture f;
    f.window->show();
    QTRY_COMPARE(mixerBar(f)->maximum(), 408);
    ScrollBars bars;
    f.areas()->setScrollBars(&bars.bar, &bars.selection);

    // The user drags the handle and lets go between two strips.
    bars.bar.setSliderDown(true);
    // With tracking on, which is the default, the value follows the handle at once, so the mixer
    // scrolls during the drag without snapping.
    bars.bar.setSliderPosition(130);
    QCOMPARE(mixerBar(f)->value(), 130);
    // Letting go emits sliderReleased, and that is when the snap happens: 130 is nearest to strip
    // 3, at 3 * 51 = 153.
    bars.bar.setSliderDown(false);
    QCOMPARE(mixerBar(f)->value(), 153);
    QCOMPARE(bars.bar.value(), 153);
    QCOMPARE(bars.selection.value(), 3);

    bars.bar.setSliderDown(true);
    bars.bar.setSliderPosition(178); // 3 strips + 25
    bars.bar.setSliderDown(false);
    QCOMPARE(mixerBar(f)->value(), 153);
    QCOMPARE(bars.bar.value(), 153);
}

void TestAreaManager::selectionStepScrollsOneStrip()
{
    ShellFixture f;
    f.window->show();
    QTRY_COMPARE(mixerBar(f)->maximum(), 408);
    ScrollBars bars;
    f.areas()->setScrollBars(&bars.bar, &bars.selection);

    // Moves by the single step, left at its default of 1. One strip in the selection becomes 51
    // pixels in the other two bars.
    bars.selection.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(bars.selection.value(), 1);
    QCOMPARE(bars.bar.value(), 51);
    QCOMPARE(mixerBar(f)->value(), 51);
    // A jump works like a step: 8 * 51 = 408, the end of the range. The selection still reads 8
    // afterwards, so the scrolling it caused did not move it.
    bars.selection.setValue(8);
    QCOMPARE(mixerBar(f)->value(), 408);
    QCOMPARE(bars.selection.value(), 8);
}

void TestAreaManager::meterViewBuiltLateShowsTheCurrentState()
{
    // Built only when first shown, the overview must still show what the
    // device and the mixer row show by then: the layout, the scroll position
    // and levels that have been steady for a while (their frames no longer
    // reach any meter as events).
    ShellFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QVERIFY(!f.area("MeterArea"));
    setDigitalMode(f, 1); // port B S/PDIF: another layout
    QTRY_VERIFY(f.setup()->digitalLayout() != 0);
    f.local.device()->setSignal(0, {kxvdev::SignalKind::Sine, -6.0});
    QCOMPARE(f.local.deviceApi()->Begin(), 0); // meter frames flow
    for (int i = 0; i < 20; ++i)
        f.local.device()->pumpMeters(0.05);
    QCoreApplication::sendPostedEvents();
    const MeterController *strip =
        f.window->findChild<ChStrip *>(QStringLiteral("ChStrip0"))->meter();
    QTRY_VERIFY(strip->levelWord() > 0);
    ScrollBars bars;
    f.areas()->setScrollBars(&bars.bar, nullptr);
    bars.bar.setValue(130);

    f.setup()->setViewType(1);
    auto *overview = f.window->findChild<MeterArea *>(QStringLiteral("MeterArea"));
    QVERIFY(overview);
    QTRY_VERIFY(overview->isVisible());
    const int layout = f.setup()->digitalLayout();
    QCOMPARE(overview->currentBackgroundPath(), MeterArea::backgroundPath(layout));
    for (int slot = 0; slot < MeterArea::kMeterCount; ++slot) {
        const int channel = f.setup()->slotChannel(slot);
        QCOMPARE(overview->meter(slot)->isAttached(), channel >= 0);
        QCOMPARE(overview->meter(slot)->isHidden(), channel < 0);
        if (channel >= 0)
            QCOMPARE(int(overview->meter(slot)->channelIndex()), channel);
    }
    ScrollBarController *selection = overview->selectionBar();
    QVERIFY(selection->maximum() > 0);
    // 130 pixels: nearest to 3 strips.
    QCOMPARE(selection->value(), qMin(3, selection->maximum()));
    // The selection bar drives the row from now on.
    selection->setValue(1);
    QCOMPARE(bars.bar.value(), 51);

    // The same steady frame once more: the overview's first one.
    f.local.device()->pumpMeters(0.05);
    const MeterController *first = overview->meter(0);
    QTRY_COMPARE(first->levelWord(), strip->levelWord());
    QVERIFY(first->levelCount() > 0);
}

void TestAreaManager::drop_data()
{
    QTest::addColumn<int>("viewType");      // where the drop lands: the area manager or a view
    QTest::addColumn<QStringList>("names"); // "-" prefix: not created; "/" suffix: a folder
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("removedBeforeDrop");

    struct Case {
        const char *name;
        QStringList names;
        bool accepted;
        bool removedBeforeDrop;
    };
    // With several files only the first decides: a bad second one does no harm and a good second
    // one does not help. In the last case the drop is still accepted although the file is gone by
    // then, and a message tells the user.
    const Case cases[] = {
        {"scene file", {"a.kx460"}, true, false},
        {"upper-case extension", {"b.KX460"}, true, false},
        {"path with spaces", {"my scenes/c d.kx460"}, true, false},
        {"two files: the first counts", {"e.kx460", "f.txt"}, true, false},
        {"two files: a bad first", {"g.txt", "h.kx460"}, false, false},
        {"other type", {"i.txt"}, false, false},
        {"gone", {"-j.kx460"}, false, false},
        {"folder named like a scene", {"k.kx460/"}, false, false},
        {"removed while dragged", {"l.kx460"}, true, true},
    };
    const QPair<int, const char *> views[] = {{0, "mixer"}, {2, "setup"}, {3, "about"}};
    for (const auto &view : views)
        for (const Case &c : cases)
            QTest::addRow("%s: %s", view.second, c.name)
                << view.first << c.names << c.accepted << c.removedBeforeDrop;
}

// The toolkit delivers a drop only where the drag was accepted on entering.
void TestAreaManager::drop()
{
    QFETCH(int, viewType);
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QFETCH(bool, removedBeforeDrop);

    QList<QUrl> urls;
    for (QString name : names) {
        QString path;
        if (name.startsWith('-')) {
            path = m_files.filePath(name.mid(1));
        } else if (name.endsWith('/')) {
            // A real folder with the right extension, so the name alone must not be enough.
            path = m_files.filePath(name.chopped(1));
            QDir().mkpath(path);
        } else {
            // A name such as my scenes/c d.kx460 needs its folder first, since makeFile() creates
            // none.
            QDir().mkpath(QFileInfo(m_files.filePath(name)).absolutePath());
            path = makeFile(name);
        }
        urls << QUrl::fromLocalFile(path);
    }

    ShellFixture f;
    f.setup()->setViewType(viewType);
    QWidget *target = viewType == 2 ? f.area("SetupView")
        : viewType == 3             ? f.area("AboutView")
                                    : f.areas();
    QVERIFY(target);
    BoxRecorder boxes;
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Clears the accepted flag, so a true value afterwards can only come from the handling of the
    // event.
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    QCOMPARE(enter.isAccepted(), accepted);

    if (removedBeforeDrop)
        QVERIFY(QFile::remove(urls.first().toLocalFile()));
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    // A file that vanished since the drag began is reported, not ignored.
    QCOMPARE(boxes.texts, removedBeforeDrop ? QStringList{"Invalid file."} : QStringList{});
}

void TestAreaManager::openSceneFile_data()
{
    QTest::addColumn<QString>("name"); // empty: an empty path
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("warned");
    QTest::newRow("empty path") << QString() << false << false;
    QTest::newRow("scene file") << "open.kx460" << true << false;
    QTest::newRow("missing scene file") << "missing.kx460" << false << true;
    // The content is that of a scene file, so the extension alone causes the refusal.
    QTest::newRow("not a scene file") << "open.xml" << true << true;
}

void TestAreaManager::openSceneFile()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(bool, warned);

    QString path;
    if (!name.isEmpty())
        path = create ? makeFile(name) : m_files.filePath(name);
    ShellFixture f;
    BoxRecorder boxes;
    // The way a second instance's path arrives.
    f.window->slotLoadScene(path);
    QCOMPARE(boxes.texts, warned ? QStringList{"Invalid file."} : QStringList{});
}

void TestAreaManager::fileFromOutsideAsksBeforeReplacingChanges_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("opened");
    // Cancel is the telling answer here: if a question came up after all, it would keep the file
    // from being opened.
    QTest::newRow("unchanged: no question")
        << false << int(QMessageBox::Cancel) << false << false << true;
    QTest::newRow("changed, Cancel keeps everything")
        << true << int(QMessageBox::Cancel) << true << false << false;
    QTest::newRow("changed, No opens") << true << int(QMessageBox::No) << true << false << true;
    QTest::newRow("changed, Yes saves, then opens")
        << true << int(QMessageBox::Yes) << true << true << true;
}

void TestAreaManager::fileFromOutsideAsksBeforeReplacingChanges()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    QFETCH(bool, opened);

    const QString path = makeFile(QStringLiteral("outside.KX460"));
    const QString savedPath = m_files.filePath(QStringLiteral("kept.KX460"));
    QFile::remove(savedPath);
    ShellFixture f;
    SceneMemory *scenes = f.setup()->sceneMemory();
    auto ui = std::make_unique<ScriptedFileUi>();
    ScriptedFileUi *script = ui.get();
    scenes->setFileUi(std::move(ui));
    script->saveAnswers = {savedPath};
    if (modified)
        QVERIFY(scenes->storeScene(3, QStringLiteral("Never saved")));
    QCOMPARE(scenes->isModified(), modified);

    QStringList questions;
    BoxAnswers::set([&](MyMessageBox &box) {
        questions << box.text();
        return QMessageBox::StandardButton(answer);
    });
    // Dropped, forwarded by a second start or named at start: all end here.
    f.areas()->openSceneFile(path);
    BoxAnswers::set({});

    QCOMPARE(questions,
             asked ? QStringList{QStringLiteral("Save changes to Untitled")} : QStringList{});
    QCOMPARE(QFileInfo::exists(savedPath), saved);
    QCOMPARE(scenes->currentFileName(),
             opened      ? QStringLiteral("outside.KX460")
                 : saved ? QStringLiteral("kept.KX460")
                         : QString());
    // The scene stored before is gone only when the file replaced the memory.
    QCOMPARE(scenes->sceneName(3) == QStringLiteral("Never saved"), modified && !opened);
}

// The file the scenes came from, dropped again after a change: the question
// does not offer that file as the place to save, so Yes cannot destroy what
// is being opened.
void TestAreaManager::reopeningTheScenesFileNeverSavesOverIt()
{
    const QString path = makeFile(QStringLiteral("again.KX460"));
    ShellFixture f;
    SceneMemory *scenes = f.setup()->sceneMemory();
    auto ui = std::make_unique<ScriptedFileUi>();
    ScriptedFileUi *script = ui.get();
    scenes->setFileUi(std::move(ui));
    f.areas()->openSceneFile(path);
    QCOMPARE(f.areas()->toolArea()->sceneFilePath(), QFileInfo(path).absoluteFilePath());
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(scenes->storeScene(3, QStringLiteral("Changed")));

    QStringList questions;
    BoxAnswers::set([&](MyMessageBox &box) {
        questions << box.text();
        return QMessageBox::Yes;
    });
    f.areas()->openSceneFile(path);
    BoxAnswers::set({});

    QCOMPARE(questions, QStringList{QStringLiteral("Save changes to Untitled")});
    QCOMPARE(script->saveDialogs.size(), 1);
    QCOMPARE(QFileInfo(script->saveDialogs.first().start).fileName(), QStringLiteral("Untitled"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_MAIN(TestAreaManager)
#include "tst_areamanager.moc"
