// The hidden pointer of the linear knob and the value field on a real X
// display: it is warped for real, and it is given back where the drag began.

#include "ControlTestSupport.h"

#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/TextSliderController.h"

#include <QCursor>
#include <QTest>

using namespace ControlTest;

class TestPointerX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linearKnobWarpsAndGivesThePointerBack();
    void valueFieldGivesThePointerBack();

private:
    QWidget m_window;
};

void TestPointerX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display");
    m_window.resize(300, 200);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestPointerX11::linearKnobWarpsAndGivesThePointerBack()
{
    DialController knob(&m_window, QRect(20, 20, 28, 28), QString());
    knob.dial()->setRange(0, 127);
    knob.dial()->setMouseMode(CDial::kLinear);
    knob.show();
    const QPoint start = knob.dial()->mapToGlobal(QPoint(4, 24));
    QCursor::setPos(start);
    QTRY_COMPARE(QCursor::pos(), start);
    press(knob.dial(), QPoint(4, 24));
    const QPoint centre = knob.dial()->mapToGlobal(QPoint(14, 14));
    QTRY_COMPARE(QCursor::pos(), centre);
    move(knob.dial(), QPoint(14, 4));
    // The moves the warps cause land on the centre and count nothing.
    QCoreApplication::processEvents();
    QCOMPARE(knob.dial()->value(), 10);
    release(knob.dial(), QPoint(14, 14));
    QTRY_COMPARE(QCursor::pos(), start);
    QCOMPARE(knob.dial()->value(), 10);
}

void TestPointerX11::valueFieldGivesThePointerBack()
{
    TextSliderController field(&m_window, QRect(60, 100, 48, 10));
    field.show();
    const QPoint inside(24, 5);
    const QPoint start = field.mapToGlobal(inside);
    QCursor::setPos(start);
    QTRY_COMPARE(QCursor::pos(), start);
    press(&field, inside);
    move(&field, inside + QPoint(0, -12));
    QTRY_COMPARE(QCursor::pos(), start);
    QCoreApplication::processEvents();
    QCOMPARE(field.value(), 12);
    move(&field, inside + QPoint(0, -3));
    release(&field, inside + QPoint(0, -3));
    QTRY_COMPARE(QCursor::pos(), start);
    QCOMPARE(field.value(), 15);
}

QTEST_MAIN(TestPointerX11)
#include "tst_pointer_x11.moc"
