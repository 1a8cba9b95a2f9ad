// The setup and about views inside the main window: created by the area
// manager when their view type is chosen, placed at (2, 29) under the tool
// area, deleted when another view is chosen, their driver references given
// back, and the "No device found." mask kept above them.

#include "ShellFixture.h"
#include "app/SetupView.h"
#include "app/SharedFonts.h"
#include "update/AboutView.h"

#include <QPointer>
#include <QTest>

class TestViewSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SharedFonts::create(96); }
    void viewsComeAndGoWithTheirType_data();
    void viewsComeAndGoWithTheirType();
    void maskStaysAboveANewView();
};

void TestViewSwitch::viewsComeAndGoWithTheirType_data()
{
    QTest::addColumn<int>("viewType");
    QTest::newRow("setup") << 2;
    QTest::newRow("about") << 3;
}

void TestViewSwitch::viewsComeAndGoWithTheirType()
{
    QFETCH(int, viewType);
    ShellFixture f;
    f.window->show();
    QCoreApplication::processEvents();
    const int references = f.device.references();

    f.setup()->setViewType(viewType);
    QWidget *view = viewType == 2 ? static_cast<QWidget *>(f.window->findChild<SetupView *>())
                                  : static_cast<QWidget *>(f.window->findChild<AboutView *>());
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), f.window.get());
    QCOMPARE(view->geometry(), QRect(2, 29, 991, 537));
    QVERIFY(view->isVisible());
    QCOMPARE(f.window->size(), QSize(995, 568));
    QTRY_VERIFY(f.device.references() > references);

    // Back to the mixer: the view is gone with its bindings and references.
    QPointer<QWidget> gone = view;
    f.setup()->setViewType(0);
    QTRY_VERIFY(!gone);
    QTRY_COMPARE(f.device.references(), references);
}

void TestViewSwitch::maskStaysAboveANewView()
{
    ShellFixture f(false); // no device: the "No device found." mask is shown
    f.window->show();
    QCoreApplication::processEvents();
    QVERIFY(f.areas()->isNoDeviceShown());
    f.setup()->setViewType(2);
    auto *view = f.window->findChild<SetupView *>();
    QVERIFY(view);
    const QPoint inside = view->geometry().center();
    QCOMPARE(f.window->childAt(inside), static_cast<QWidget *>(f.areas()->mask()));
}

QTEST_MAIN(TestViewSwitch)
#include "tst_viewswitch.moc"
