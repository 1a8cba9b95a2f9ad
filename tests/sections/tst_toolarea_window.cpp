// The tool area inside the real main window and area manager, against the
// in-process device: the device's report of a completed store or recall
// (event 1007) ends the busy state well before the time-out, and the close
// button still closes the window while the mask covers the views.

#include "InProcessDevice.h"

#include "app/AreaManager.h"
#include "app/MainWindow.h"
#include "app/ToolArea.h"
#include "controls/ComboBoxController.h"
#include "controls/PushButtonController.h"
#include "device/SetupData.h"
#include "scenes/SceneMemory.h"

#include <QTest>

#include <memory>

class TstToolAreaWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deviceReportEndsBusyState();
    void closeWorksWhileMasked();

private:
    ToolArea *toolArea() const { return m_window->findChild<ToolArea *>(); }
    SetupData *setup() const { return m_window->areaManager()->setupData(); }

    std::unique_ptr<InProcessDevice> m_device;
    std::unique_ptr<MainWindow> m_window;
};

void TstToolAreaWindow::init()
{
    m_device = std::make_unique<InProcessDevice>();
    m_window = std::make_unique<MainWindow>(m_device->factory());
    QVERIFY(toolArea());
    QVERIFY(setup()->sceneMemory());
}

void TstToolAreaWindow::cleanup()
{
    m_window.reset();
    m_device.reset();
}

void TstToolAreaWindow::deviceReportEndsBusyState()
{
    ToolArea *area = toolArea();
    QVERIFY(setup()->sceneMemory()->storeScene(3, QStringLiteral("Verse")));
    area->slotUpdateSceneList();
    QTRY_VERIFY(!area->isBusy());

    // Recalling scene 3: busy until the device reports, with the full 10 s
    // time-out left, so only the report can end it within QTRY's 5 s.
    area->sceneList()->slotItemSelected(3);
    QVERIFY(area->isBusy());
    QVERIFY(!area->sceneList()->isEnabled());
    QTRY_VERIFY(!area->isBusy());
    QVERIFY(area->sceneList()->isEnabled());
    QVERIFY(area->storeButton()->isEnabled());
}

void TstToolAreaWindow::closeWorksWhileMasked()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    setup()->setBlind(true);
    QVERIFY(!toolArea()->sceneList()->isEnabled());
    QVERIFY(toolArea()->closeButton()->isEnabled());
    QTest::mouseClick(toolArea()->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_window->isVisible());
}

QTEST_MAIN(TstToolAreaWindow)
#include "tst_toolarea_window.moc"
