// Work deferred until a window's first frame: not before a widget of the
// window has painted, then on the next turn of the loop; without a frame
// after the fallback delay; never once the window has gone.

#include "app/AfterFirstFrame.h"

#include <QPointer>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// A child that counts its paint events, as the opaque areas that cover the
// main window do.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class TestAfterFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void runsAfterTheFirstPaint();
    void runsWithoutAFrameAfterTheFallback();
    void neverRunsOnceTheWindowHasGone();
};

void TestAfterFirstFrame::runsAfterTheFirstPaint()
{
    QWidget window;
    window.resize(200, 100);
    auto *child = new PaintCounter(&window);
    child->setGeometry(0, 0, 200, 100);
    int calls = 0;
    int paintsAtCall = -1;
    AfterFirstFrame::call(&window, [&] {
        ++calls;
        paintsAtCall = child->paints;
    });
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0); // nothing painted yet
    window.show();
    QTRY_COMPARE(calls, 1);
    QVERIFY(paintsAtCall >= 1);
    // Later paints call nothing more, the fallback neither.
    child->update();
    QTest::qWait(AfterFirstFrame::kFallbackMs + 200);
    QCOMPARE(calls, 1);
}

void TestAfterFirstFrame::runsWithoutAFrameAfterTheFallback()
{
    QWidget window; // never shown
    int calls = 0;
    AfterFirstFrame::call(&window, [&] { ++calls; });
    QTest::qWait(AfterFirstFrame::kFallbackMs / 2);
    QCOMPARE(calls, 0);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, AfterFirstFrame::kFallbackMs * 3);
}

void TestAfterFirstFrame::neverRunsOnceTheWindowHasGone()
{
    int calls = 0;
    {
        auto window = std::make_unique<QWidget>();
        AfterFirstFrame::call(window.get(), [&] { ++calls; });
        window->show();
    }
    QTest::qWait(AfterFirstFrame::kFallbackMs + 200);
    QCOMPARE(calls, 0);
    // Another window's paints reach no deferred call of the first.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QCOMPARE(calls, 0);
}

QTEST_MAIN(TestAfterFirstFrame)
#include "tst_afterfirstframe.moc"
