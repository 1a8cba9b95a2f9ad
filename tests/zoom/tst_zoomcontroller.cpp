// The zoom inside the window, offscreen over the in-process device: the setup
// view's zoom list, a hand-over that brings back the view through its key,
// the hand-over a window gives, and a step the screen has no room for (the
// offscreen screen is 800 x 600: every step above 100 % is too large), which
// is kept as the choice and told of once.

#include "../shell/ShellFixture.h"

#include "app/InPlaceRestart.h"
#include "app/MyMessageBox.h"
#include "app/MySettings.h"
#include "app/SetupView.h"
#include "app/ToolArea.h"
#include "app/ZoomController.h"
#include "app/ZoomHandOver.h"
#include "app/ZoomPreferences.h"
#include "controls/ComboBoxController.h"
#include "controls/ToggleButtonController.h"

#include <QApplication>
#include <QTest>

class TestZoomController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setupViewListsTheSteps();
    void handOverBringsBackTheView();
    void handOverOfTheWindow();
    void tooLargeIsKeptAndToldOnce();

private:
    QList<MyMessageBox *> zoomBoxes() const;
};

void TestZoomController::init()
{
    MySettings().clear();
    qunsetenv(ZoomHandOver::kEnvironment);
}

void TestZoomController::cleanup()
{
    for (MyMessageBox *box : zoomBoxes())
        delete box;
    InPlaceRestart::cancel();
}

QList<MyMessageBox *> TestZoomController::zoomBoxes() const
{
    QList<MyMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<MyMessageBox *>(widget);
            box && box->objectName() == QLatin1String("ZoomDoesNotFitBox"))
            boxes.append(box);
    }
    return boxes;
}

void TestZoomController::setupViewListsTheSteps()
{
    ShellFixture shell;
    QVERIFY(ZoomController::instance());
    shell.setup()->setViewType(2);
    auto *list = shell.window->findChild<ComboBoxController *>(QStringLiteral("ZoomList"));
    QVERIFY(list);
    QVERIFY(list->isEnabled());
    QCOMPARE(list->count(), 5);
    QCOMPARE(list->itemText(0), QStringLiteral("100 %"));
    QCOMPARE(list->itemText(4), QStringLiteral("200 %"));
    QCOMPARE(list->itemData(2).toInt(), 150);
    // The window opened at 100 %.
    QCOMPARE(list->currentIndex(), 0);
    // Inside the page, below the slider mouse list.
    QVERIFY(QRect(QPoint(0, 0), QSize(991, 537)).contains(list->geometry()));
}

void TestZoomController::handOverBringsBackTheView()
{
    ZoomHandOver handOver;
    handOver.viewType = 2;
    handOver.putInEnvironment();
    ShellFixture shell;
    QCOMPARE(shell.setup()->viewType(), 2);
    QVERIFY(shell.areas()->toolArea()->viewButton(2)->isChecked());
    QVERIFY(!shell.areas()->toolArea()->viewButton(0)->isChecked());
    QVERIFY(shell.window->findChild<SetupView *>());
    // Taken once: a later window opens as usual.
    QVERIFY(!qEnvironmentVariableIsSet(ZoomHandOver::kEnvironment));
}

void TestZoomController::handOverOfTheWindow()
{
    ShellFixture shell;
    ZoomController *zoom = ZoomController::instance();
    QVERIFY(zoom);
    QCOMPARE(zoom->currentHandOver(), ZoomHandOver());
    shell.areas()->toolArea()->viewButton(1)->setChecked(true);
    const ZoomHandOver handOver = zoom->currentHandOver();
    QCOMPARE(handOver.viewType, 1);
    QCOMPARE(handOver.effectChannel, -1);
    QVERIFY(!handOver.reverbOpen);
}

void TestZoomController::tooLargeIsKeptAndToldOnce()
{
    ShellFixture shell;
    shell.window->show();
    ZoomController *zoom = ZoomController::instance();
    QCOMPARE(zoom->choose(150), 100);
    QCOMPARE(ZoomPreferences::chosen(100), 150);
    QVERIFY(!InPlaceRestart::requested());
    QCOMPARE(zoomBoxes().size(), 1);
    QVERIFY(zoomBoxes().first()->text().contains(QStringLiteral("150 %")));
    delete zoomBoxes().first();
    // The same again: no second word.
    QCOMPARE(zoom->choose(150), 100);
    QVERIFY(zoomBoxes().isEmpty());
    // The keys: larger does not fit either; smaller than 100 % does not exist.
    zoom->zoomIn();
    QCOMPARE(ZoomPreferences::chosen(100), 125);
    QCOMPARE(zoomBoxes().size(), 1);
    delete zoomBoxes().first();
    zoom->zoomOut();
    QCOMPARE(ZoomPreferences::chosen(125), 100);
    QVERIFY(zoomBoxes().isEmpty());
    QVERIFY(!InPlaceRestart::requested());
    // Not a step: nothing.
    QCOMPARE(zoom->choose(130), 100);
    QCOMPARE(ZoomPreferences::chosen(125), 100);
}

QTEST_MAIN(TestZoomController)
#include "tst_zoomcontroller.moc"
