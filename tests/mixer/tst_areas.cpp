// The mixer, scroll bar and meter areas in every digital layout: the row
// width, the name bar, the scroll range and handle, the meter overview's
// meters, background and selection bar, the position resets on a layout
// change, and the scroll area that ignores wheel and keys.

#include "MixerFixture.h"

#include "controls/ScrollBarController.h"
#include "controls/SkinPixmaps.h"
#include "mixer/MeterController.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ScrollArea.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace MixerTest;

// Qt Test runs each slot here against a Mixer of its own, so a test always starts from a fresh
// device in layout 0 and no position or background leaks into the next. The first four tests
// switch the layout through setLayout or scroll the bars, then compare geometry, ranges and
// positions with fixed numbers. The last two put the row on a real window and compare the pixels
// held by the screen with a fresh drawing of the same widget. Posted events must be delivered
// between a change and its check, which setLayout does itself and the pixel tests do by hand.
class TestAreas : public QObject
{
    Q_OBJECT

private slots:
    void layoutShapesTheAreas_data();
    void layoutShapesTheAreas();
    void layoutSequenceZeroTwoFour();
    void positionBeyondTheNewRangeResets();
    void scrollAreaIgnoresWheelAndKeys();
    void burstOfChangesLeavesNothingStale();
    void newBackgroundReachesUnitAndMeters();
};

// Qt Test pairs this with the slot of the same name and runs that slot once for each row. The
// scroll ranges follow from a view 816 pixels wide, or 16 strips of 51: 24 strips give 1224 - 816
// = 408, 18 give 918 - 816 = 102, and 16 or fewer leave nothing to scroll. The selection bar
// counts in strips instead, so the same layouts give 24 - 16 = 8, 18 - 16 = 2 and 0.
void TestAreas::layoutShapesTheAreas_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("strips");
    QTest::addColumn<QString>("nameBar");
    QTest::addColumn<int>("scrollMaximum"); // -1: hidden
    QTest::addColumn<QString>("handle");
    QTest::addColumn<int>("selectionMaximum");
    QTest::addColumn<QRect>("selectionGeometry");
    QTest::addColumn<QString>("meterBackground");

    // A QRect built from two points includes both corners, so wide is 790 by 13 pixels and narrow
    // 592 by 13.
    const QRect wide(QPoint(13, 142), QPoint(802, 154));
    const QRect narrow(QPoint(13, 142), QPoint(604, 154));
    QTest::newRow("0: 24 strips") << 0 << 24 << "kx_ch_name_bar_1" << 408 << "kx_460_scroll" << 8
                                  << wide << "kx_back_460_meter_l_1";
    QTest::newRow("1: port B S/PDIF") << 1 << 18 << "kx_ch_name_bar_2" << 102 << "kx_460_scroll_l"
                                      << 2 << narrow << "kx_back_460_meter_l_2";
    QTest::newRow("2: port A S/PDIF") << 2 << 18 << "kx_ch_name_bar_3" << 102 << "kx_460_scroll_l"
                                      << 2 << narrow << "kx_back_460_meter_l_3";
    QTest::newRow("3: both S/PDIF")
        << 3 << 12 << "kx_ch_name_bar_4" << -1 << "" << 0 << wide << "kx_back_460_meter_s_1";
    QTest::newRow("4: double rate ADAT")
        << 4 << 16 << "kx_ch_name_bar_5" << -1 << "" << 0 << wide << "kx_back_460_meter_l_4";
    QTest::newRow("5: double rate, B S/PDIF")
        << 5 << 14 << "kx_ch_name_bar_6" << -1 << "" << 0 << wide << "kx_back_460_meter_m_1";
    QTest::newRow("6: double rate, A S/PDIF")
        << 6 << 14 << "kx_ch_name_bar_7" << -1 << "" << 0 << wide << "kx_back_460_meter_m_2";
    QTest::newRow("7: double rate, both S/PDIF")
        << 7 << 12 << "kx_ch_name_bar_4" << -1 << "" << 0 << wide << "kx_back_460_meter_s_1";
}

void TestAreas::layoutShapesTheAreas()
{
    // QFETCH looks a column up by the variable's name, so names and types here must match the
    // addColumn calls.
    QFETCH(int, layout);
    QFETCH(int, strips);
    QFETCH(QString, nameBar);
    QFETCH(int, scrollMaximum);
    QFETCH(QString, handle);
    QFETCH(int, selectionMaximum);
    QFETCH(QRect, selectionGeometry);
    QFETCH(QString, meterBackground);
    const auto picture = [](const QString &name) {
        return name.isEmpty() ? QString() : QStringLiteral(":/images/%1.png").arg(name);
    };

    Mixer m;
    // Layout 0 is left to the constructors, so that row also checks the state the areas start in.
    if (layout != 0)
        m.setLayout(layout);
    // Confirms that the switch took effect, since every later expectation depends on the layout.
    QCOMPARE(m.setup()->digitalLayout(), layout);

    QCOMPARE(m.mixer()->width(), strips * 51);
    QCOMPARE(m.mixer()->visibleStrips(), strips);
    QCOMPARE(m.mixer()->height(), 514);
    QCOMPARE(m.mixer()->currentNameBarPath(), picture(nameBar));
    // The strips inside the width are exactly those that show a channel.
    for (int slot = 0; slot < 24; ++slot) {
        ChStrip *strip = m.strip(slot);
        // QRect::right() is the last column inside the rectangle, hence the strict comparison
        // below: with 18 strips the last one ends at column 917 of a row 918 wide.
        const QRect inArea(strip->mapTo(m.mixer(), QPoint(0, 0)), strip->size());
        QCOMPARE(inArea.right() < m.mixer()->width(), strip->showsChannel());
    }

    ScrollBarController *bar = m.scrollBarArea()->scrollBar();
    // The areas are never shown in this test, so isVisible() would be false in every row;
    // isHidden() tells whether the bar itself was hidden.
    QCOMPARE(bar->isHidden(), scrollMaximum < 0);
    if (scrollMaximum >= 0) {
        QCOMPARE(bar->maximum(), scrollMaximum);
        QCOMPARE(m.scrollBarArea()->currentHandlePath(), picture(handle));
        QCOMPARE(bar->singleStep(), 51);
        QCOMPARE(bar->pageStep(), 51);
    }
    QCOMPARE(bar->value(), 0);
    // Under the strips the panel goes on: the groove with the bar, a plain panel without.
    const QImage area = m.scrollBarArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (scrollMaximum < 0) {
        QCOMPARE(area,
                 QImage(QStringLiteral(":/images/kx_460_back_scroll_none.png"))
                     .convertToFormat(QImage::Format_RGB32));
    } else {
        const QImage groove = QImage(QStringLiteral(":/images/kx_460_back_scroll.png"))
                                  .convertToFormat(QImage::Format_RGB32);
        // One pixel is compared rather than the whole picture, because the bar is drawn over part
        // of the groove.
        QCOMPARE(QColor(area.pixel(780, 12)), QColor(groove.pixel(780, 12)));
    }

    ScrollBarController *selection = m.meterArea()->selectionBar();
    QCOMPARE(selection->maximum(), selectionMaximum);
    QCOMPARE(selection->geometry(), selectionGeometry);
    QVERIFY(!selection->isHidden());
    QCOMPARE(m.meterArea()->currentBackgroundPath(), picture(meterBackground));
    for (int n = 0; n < 24; ++n) {
        MeterController *meter = m.meterArea()->meter(n);
        // A negative channel marks a slot the layout leaves empty. Its meter must be hidden and
        // detached but keep its place, so meter 23 stays at x = 25 + 33 * 23 = 784.
        const int channel = MixerParamMap::slotChannel(layout, n);
        QCOMPARE(meter->isHidden(), channel < 0);
        QCOMPARE(meter->isAttached(), channel >= 0);
        QCOMPARE(meter->pos(), QPoint(25 + 33 * n, 25));
        QCOMPARE(meter->type(), 2);
        if (channel >= 0)
            QCOMPARE(int(meter->channelIndex()), channel);
    }
}

void TestAreas::layoutSequenceZeroTwoFour()
{
    Mixer m;
    QCOMPARE(m.mixer()->visibleStrips(), 24);

    m.setLayout(2);
    QCOMPARE(m.mixer()->visibleStrips(), 18);
    QCOMPARE(m.mixer()->width(), 918);
    QVERIFY(!m.scrollBarArea()->scrollBar()->isHidden());
    QCOMPARE(m.scrollBarArea()->scrollBar()->maximum(), 102);
    QCOMPARE(m.meterArea()->selectionBar()->maximum(), 2);
    // Both bars go to their ends, so the switch to layout 4, which has no range at all, has
    // positions to reset.
    m.scrollBarArea()->scrollBar()->setValue(102);
    m.meterArea()->selectionBar()->setValue(2);

    m.setLayout(4);
    QCOMPARE(m.mixer()->visibleStrips(), 16);
    QVERIFY(m.scrollBarArea()->scrollBar()->isHidden());
    QCOMPARE(m.scrollBarArea()->scrollBar()->value(), 0);
    QCOMPARE(m.meterArea()->selectionBar()->maximum(), 0);
    QCOMPARE(m.meterArea()->selectionBar()->value(), 0);
    QCOMPARE(m.meterArea()->scrollPosition(), 0);
}

void TestAreas::positionBeyondTheNewRangeResets()
{
    Mixer m;
    ScrollBarController *bar = m.scrollBarArea()->scrollBar();
    ScrollBarController *selection = m.meterArea()->selectionBar();
    // These are the ends of layout 0's ranges, well beyond the 102 and 2 of layout 1. The expected
    // result is 0; merely clamping to the new range would leave 102 and 2.
    bar->setValue(408);
    selection->setValue(8);
    QCOMPARE(m.meterArea()->scrollPosition(), 8);
    m.setLayout(1);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(selection->value(), 0);

    // A position inside the new range stays.
    m.setLayout(0);
    // 51 and 1 fit the ranges of both layout 0 and layout 2, so the switch has no reason to move
    // them.
    bar->setValue(51);
    selection->setValue(1);
    m.setLayout(2);
    QCOMPARE(bar->value(), 51);
    QCOMPARE(selection->value(), 1);
}

void TestAreas::scrollAreaIgnoresWheelAndKeys()
{
    // Declared before the scroll area so that it is destroyed after it: the mixer inside the area
    // uses this SetupData until the end.
    Mixer m;
    ScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(816, 514);
    // A second row on the same setup state, so it follows m.setLayout as well. setWidget hands its
    // ownership to the scroll area.
    MixerArea *mixer = new MixerArea(nullptr, m.setup(), true);
    area.setWidget(mixer);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(area.horizontalScrollBar()->maximum(), 1224 - 816);

    // One wheel notch, sent to the viewport because that is where a scroll area receives wheel
    // events; the keys go to the area itself.
    QWheelEvent wheel(QPointF(400, 20), area.mapToGlobal(QPointF(400, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&area, &right);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&area, &end);
    QCOMPARE(area.horizontalScrollBar()->value(), 0);

    // The row's width follows the layout inside the viewport too.
    m.setLayout(2);
    // 918 - 816 = 102: the scroll area has picked up the narrower row.
    QCOMPARE(area.horizontalScrollBar()->maximum(), 102);
    QCOMPARE(area.viewport()->palette().color(QPalette::Window), QColor(Qt::white));
}

QTEST_MAIN(TestAreas)
void TestAreas::burstOfChangesLeavesNothingStale()
{
    // A burst of changes (a scene recall) repaints only the controls that
    // changed, each strip's background drawn piece by piece under them: what
    // the window shows then must be what a full repaint of the row draws.
    Mixer m;
    MixerArea *mixer = m.mixer();
    mixer->show();
    QVERIFY(QTest::qWaitForWindowExposed(mixer));
    QTest::qWait(20);
    const auto shown = [mixer] {
        // The first call delivers the device's reports to the controls, the second lets the window
        // system's events and the resulting repaints run. The pixels are then read from the
        // screen, not redrawn.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return mixer->screen()
            ->grabWindow(mixer->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = shown();
    for (int channel = 0; channel < 24; ++channel) {
        const auto c = uint16_t(channel);
        // Written through the memory interface because Mixer::set settles after each value, which
        // would break the burst into single updates. No events are processed until the loop has
        // ended.
        m.api()->SetParam(ParamId::kInputFaderBase, c, channel * 5, 0, 0, 1);
        m.api()->SetParam(ParamId::kInputPanBase, c, channel % 2 ? -16 : 16, 0, 0, 1);
        m.api()->SetParam(ParamId::kInputOnBase, c, channel % 3 ? 1 : 0, 0, 0, 1);
        m.api()->SetParam(ParamId::kReverbSend, c, 127 - channel, 0, 0, 1);
    }
    const QImage after = shown();
    // Guards the next comparison, which would also pass if the burst had changed nothing on
    // screen.
    QVERIFY(after != before);
    // grab() draws the whole row anew, so it must come after the screen was read. Both images are
    // RGB32, as QImage comparison also takes the format into account.
    QCOMPARE(after, mixer->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestAreas::newBackgroundReachesUnitAndMeters()
{
    // A strip unit keeps its background as a picture of its own (and its
    // meters their pieces of it): a new picture must replace all of them on
    // the screen, and one with transparent pixels must not leave the unit
    // marked opaque (the row behind it would then never be painted).
    Mixer m;
    MixerArea *mixer = m.mixer();
    mixer->show();
    QVERIFY(QTest::qWaitForWindowExposed(mixer));
    ChUnit *unit = m.unit(0);
    QVERIFY(unit->testAttribute(Qt::WA_OpaquePaintEvent));

    // Painting on this copy detaches it from the shared pixmap data, so the unit keeps its old
    // picture until setBackground.
    QPixmap tinted = unit->background();
    {
        // The inner block ends the painter before the pixmap is handed on.
        QPainter painter(&tinted);
        painter.fillRect(QRect(0, 0, 100, 497), QColor(200, 40, 40));
    }
    unit->setBackground(tinted);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QImage shown =
        mixer->screen()->grabWindow(mixer->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, mixer->grab().toImage().convertToFormat(QImage::Format_RGB32));
    MeterController *meter = unit->leftStrip()->meter();
    // The red appears at this point inside the meter only if the meter took its piece of the new
    // picture too.
    const QPoint inMeter = unit->leftStrip()->mapTo(mixer, meter->pos()) + QPoint(0, 1);
    QCOMPARE(QColor(shown.pixel(inMeter)), QColor(200, 40, 40));

    QPixmap seeThrough(SkinPixmaps::size(tinted));
    // A new QPixmap has undefined content; filling it with transparent also gives it an alpha
    // channel.
    seeThrough.fill(Qt::transparent);
    unit->setBackground(seeThrough);
    QVERIFY(!unit->testAttribute(Qt::WA_OpaquePaintEvent));
    // The opaque mark must come back with an opaque picture, not just be dropped once.
    unit->setBackground(tinted);
    QVERIFY(unit->testAttribute(Qt::WA_OpaquePaintEvent));
}

#include "tst_areas.moc"
