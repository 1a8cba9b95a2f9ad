#include "app/MainWindow.h"

#include "controls/AccessibleGroup.h"
#include "controls/PicturePrefetch.h"
#include "controls/SkinPixmaps.h"

#include "app/AfterFirstFrame.h"
#include "app/AppFolders.h"
#include "app/AreaManager.h"
#include "app/AtomicFileWriter.h"
#include "app/MyMessageBox.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "app/SceneNameReceiver.h"
#include "app/SharedFonts.h"
#include "app/ToolArea.h"
#include "app/ZoomController.h"
#include "device/ArbitrationCallback.h"
#include "device/CMySwitchHandler.h"
#include "device/CPJSwitcherLow.h"
#include "device/CustomEventTypes.h"
#include "device/DriverLoader.h"
#include "device/LogCategories.h"
#include "mixer/ChannelNames.h"
#include "platform/RuntimeDir.h"
#include "scenes/SceneMemory.h"
#include "scenes/SettingsDocument.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QColor kBackground(83, 83, 83);

// The largest pictures the mixer view draws in its first frame (the knob
// filmstrips, the strip background, layout 0's name bar and scroll panel).
constexpr const char *kFirstFramePictures[] = {
    ":/images/kx_knob_wh.png",       ":/images/kx_knob_pan_wh.png",
    ":/images/kx_knob_s_wh.png",     ":/images/kx_back_460_ch.png",
    ":/images/kx_ch_name_bar_1.png", ":/images/kx_460_back_scroll.png",
};

} // namespace

MainWindow::MainWindow() : QFrame(nullptr)
{
    construct([]() -> kxdriver::IDriverUnknown * {
        // Once loaded, the component stays loaded for the life of the process.
        static kxdriver::DriverLoader loader;
        return loader.createMemoryApi();
    });
}

MainWindow::MainWindow(SetupData::DriverFactory factory) : QFrame(nullptr)
{
    construct(std::move(factory));
}

void MainWindow::construct(SetupData::DriverFactory factory)
{
    setObjectName(QStringLiteral("MainWindow"));
    // The arbitration switcher runs only once a handler is attached in init().
    m_switcher = std::make_unique<CPJSwitcherLow>();

    // The largest pictures of the mixer view's first frame decode on threads
    // of their own while the window is built; dropped after the first frame
    // if nothing took them.
    QStringList largest;
    for (const char *path : kFirstFramePictures)
        largest.append(SkinPixmaps::fileFor(QLatin1String(path)));
    PicturePrefetch::start(largest);
    AfterFirstFrame::call(this, [] { PicturePrefetch::clear(); });

    SharedFonts::create(logicalDpiX());

    // No system frame: the tool area is the title bar. The window keeps its
    // task-bar entry, its system menu and minimising.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("ctrlDesk KX460"));
    AccessibleGroup::mark(this, windowTitle(), QAccessible::Window);
    setWindowIcon(QIcon(QStringLiteral(":/images/kx460_icon_128.png")));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    m_cannotUseTimer = new QTimer(this);
    m_cannotUseTimer->setSingleShot(true);
    m_cannotUseTimer->setInterval(kCannotUseDelayMs);
    connect(m_cannotUseTimer, &QTimer::timeout, this, &MainWindow::showCannotUseMsg);

    m_areaManager = new AreaManager(this, std::move(factory));
    // The window opens with the focus on the mixer's background, not on the
    // first key of the focus chain (the tool area's close key): Return or
    // Space typed before the user chose a control does nothing. Tab then
    // walks the controls.
    m_areaManager->setFocus();

    m_settingsSaveTimer = new QTimer(this);
    m_settingsSaveTimer->setSingleShot(true);
    m_settingsSaveTimer->setInterval(kSettingsSaveDelayMs);
    connect(m_settingsSaveTimer, &QTimer::timeout, this, &MainWindow::saveScheduledSettings);
    const auto scheduleSave = [this] {
        // Measured from the first change: a stream of renames still saves.
        if (!m_settingsSaveTimer->isActive())
            m_settingsSaveTimer->start();
    };
    if (SceneMemory *scenes = m_areaManager->setupData()->sceneMemory())
        connect(scenes, &SceneMemory::scenesChanged, this, scheduleSave);
    // The channel and mix names are kept in the settings file too.
    ChannelNames *names = m_areaManager->setupData()->channelNames();
    connect(names, &ChannelNames::changed, this, scheduleSave);
    connect(names, &ChannelNames::recallWithScenesChanged, this, scheduleSave);
    m_sceneNameReceiver = new SceneNameReceiver(this);
    connect(m_sceneNameReceiver, &SceneNameReceiver::loadScene, this, &MainWindow::slotLoadScene);

    restorePosition();
    new ZoomController(this, m_areaManager);

    setMouseTracking(true);
    setAcceptDrops(true);
}

MainWindow::~MainWindow()
{
    {
        MySettings settings;
        settings.setValue(QLatin1String(PreferenceKeys::kX), pos().x());
        settings.setValue(QLatin1String(PreferenceKeys::kY), pos().y());
    }
    // Release a worker waiting for the acknowledgement, then stop it: deleting
    // the switcher stops the worker and deletes the handler.
    setAcknowledgement();
    m_switcher.reset();
    m_handler = nullptr;
}

void MainWindow::restorePosition()
{
    MySettings settings;
    const int x =
        settings.value(QLatin1String(PreferenceKeys::kX), PreferenceKeys::kNoPosition).toInt();
    const int y =
        settings.value(QLatin1String(PreferenceKeys::kY), PreferenceKeys::kNoPosition).toInt();
    if (x == PreferenceKeys::kNoPosition)
        return;
    const QPoint saved(x, y);
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(saved)) {
            move(saved);
            return;
        }
    }
    // On no screen any more: the window system places the window.
}

QString MainWindow::settingsFilePath()
{
    return QDir(NS_KXUtilities::appDataFolder()).filePath(QStringLiteral("kx460_setting.xml"));
}

void MainWindow::setCannotUseDelay(int ms)
{
    m_cannotUseTimer->setInterval(ms);
}

bool MainWindow::isSettingsSavePending() const
{
    return m_settingsSaveTimer->isActive();
}

void MainWindow::setSettingsSaveDelay(int ms)
{
    m_settingsSaveTimer->setInterval(ms);
}

void MainWindow::init(const QString &scenePath)
{
    m_scenePath = scenePath;
    const QString settingsPath = settingsFilePath();
    if (const int removed = AtomicFileWriter::removeStaleTemporaries(settingsPath))
        qCInfo(lcSettings, "removed %d temporary file(s) an interrupted save left beside %s",
               removed, qPrintable(settingsPath));
    readSettingsFile();
    QCoreApplication::postEvent(this, new QEvent(CustomEventTypes::kLockedStart));
    if (m_handler)
        return;
    // The callback takes its context back as a QObject.
    m_handler =
        new CMySwitchHandler(&ArbitrationCallback::postToReceiver, static_cast<QObject *>(this));
    m_switcher->attach(m_handler);
}

void MainWindow::startServices()
{
    // The servers and the MIDI ports are not part of what the first frame shows.
    AfterFirstFrame::call(this, [this] {
        m_areaManager->startRemoteControl();
        m_areaManager->startMidiControl();
    });
}

void MainWindow::readSettingsFile()
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path))
        return;
    const std::optional<QByteArray> content = SceneMemory::readDocument(path);
    if (!content) {
        qCWarning(lcSettings, "settings file refused (unreadable, too large or malformed): %s",
                  qPrintable(path));
        return;
    }
    QXmlStreamReader reader(*content);
    if (SettingsDocument::seekDev(reader))
        m_areaManager->readSettings(reader);
}

bool MainWindow::writeSettingsFile(QString *error)
{
    AtomicFileWriter file(settingsFilePath(),
                          m_settingsSaveSteps ? *m_settingsSaveSteps : SaveSteps::system());
    QXmlStreamWriter writer(file.device());
    SettingsDocument::write(writer,
                            [this](QXmlStreamWriter &dev) { m_areaManager->writeSettings(dev); });
    // The old file stays whole unless the new one was written completely.
    if (writer.hasError()) {
        *error = tr("The settings could not be written.");
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        qCWarning(lcSettings, "settings not saved: %s", qPrintable(*error));
        return false;
    }
    return true;
}

void MainWindow::saveScheduledSettings()
{
    m_settingsSaveTimer->stop();
    QString error;
    if (writeSettingsFile(&error)) {
        m_settingsFailureReported = false;
        return;
    }
    if (m_settingsFailureReported)
        return;
    m_settingsFailureReported = true;
    reportSettingsFailure(error);
}

void MainWindow::reportSettingsFailure(const QString &error)
{
    const QString text = tr("The scenes could not be saved in the settings file, so they would be "
                            "lost when the program ends.\n\n"
                            "%1\n\nDo you want to save the scenes to a scene file?")
                             .arg(error);
    if (MyMessageBox::question(this, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    m_areaManager->toolArea()->saveScenes();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A second request (a signal while the failure box is open) waits for the first.
    if (m_closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    m_settingsSaveTimer->stop();
    QString error;
    if (!writeSettingsFile(&error))
        reportSettingsFailure(error);
    if (isMinimized())
        showNormal();
    if (m_areaManager->close())
        event->accept();
    else
        event->ignore();
    m_closing = false;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    update();
}

void MainWindow::slotLoadScene(const QString &path)
{
    m_areaManager->openSceneFile(path);
}

// --- device lock ------------------------------------------------------------

void MainWindow::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case CustomEventTypes::kLockedStart:
        lock();
        break;
    case CustomEventTypes::kDeviceRequested:
        lock();
        setAcknowledgement();
        break;
    case CustomEventTypes::kDeviceGranted:
        unlock();
        break;
    default:
        QFrame::customEvent(event);
        break;
    }
}

void MainWindow::lock()
{
    const QMutexLocker locker(&m_mutex);
    m_locked = true;
    m_areaManager->setupData()->setInUseByOther(true);
    m_areaManager->disable();
    m_areaManager->closeTransientWindows();
    // Measured from the latest lock: an earlier lock that was already given
    // back does not shorten the grace period of this one.
    m_cannotUseTimer->start();
}

void MainWindow::unlock()
{
    const QMutexLocker locker(&m_mutex);
    m_locked = false;
    m_areaManager->setupData()->setInUseByOther(false);
    m_cannotUseTimer->stop();
    delete m_cannotUseBox;
    m_areaManager->reinitialize();
}

void MainWindow::showCannotUseMsg()
{
    const QMutexLocker locker(&m_mutex);
    if (!m_locked || m_cannotUseBox)
        return;
    // Without its hand-over objects the program never gets the device: say
    // that instead of blaming another application.
    QString text = tr("Cannot use USB port; it is being used by another application.");
    if (!m_switcher->isUsable()) {
        const std::string problem = kxplatform::runtimeDirProblem();
        text =
            tr("Cannot use USB port: the program cannot share it with other applications, because "
               "its "
               "private runtime folder is not usable.\n%1")
                .arg(problem.empty() ? tr("The hand-over files in the runtime folder were refused.")
                                     : QString::fromStdString(problem));
    }
    // Kept (not deleted) when dismissed, so it is shown at most once until the
    // next unlock deletes it.
    m_cannotUseBox = new MyMessageBox(this, QMessageBox::Warning, text, QMessageBox::Yes);
    m_cannotUseBox->setModal(true);
    m_cannotUseBox->show();
}

void MainWindow::setAcknowledgement()
{
    if (m_handler)
        m_handler->setAcknowledgement();
}
