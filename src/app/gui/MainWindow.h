#pragma once

#include "app/AtomicFileWriter.h"
#include "app/MyMessageBox.h"
#include "device/SetupData.h"

#include <QFrame>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>

#include <memory>

class AreaManager;
class CMySwitchHandler;
class CPJSwitcherLow;
class QTimer;
class SceneNameReceiver;

// The program's only main window: frameless, fixed to the size of the selected
// view, titled "ctrlDesk KX460". It reads the settings file at start and writes
// it at close and shortly after every change of the scenes (so that a crash
// loses nothing stored); a save that fails is reported with its reason and the
// user may save the scenes to a scene file instead. It turns the device arbitration's reports into
// its locked and unlocked states: locked, the views are dimmed and, if the device does not come
// back within a few seconds, the user is told once that another application uses it.
class MainWindow : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kCannotUseDelayMs = 4000;
    // From a change of the scenes to the save of the settings file: a burst
    // of changes (a rename typed letter by letter) costs one save.
    static constexpr int kSettingsSaveDelayMs = 500;

    // Creates the driver component through the driver loader.
    MainWindow();
    // Creates it through `factory` (tests use an in-process device).
    explicit MainWindow(SetupData::DriverFactory factory);
    ~MainWindow() override;

    // Called once before the window is shown: remembers the scene file to open
    // on the first firmware report, reads the settings file, locks until the
    // device is granted and starts the arbitration.
    void init(const QString &scenePath);
    // The program's services that tests of the window leave off (remote control),
    // started once the window has drawn its first frame.
    void startServices();

    AreaManager *areaManager() const { return m_areaManager; }
    QString scenePath() const { return m_scenePath; }
    bool isLocked() const { return m_locked; }
    // The "in use" warning while it exists, else null.
    MyMessageBox *cannotUseBox() const { return m_cannotUseBox; }

    // Where the settings file lives: the application-data folder plus
    // "kx460_setting.xml".
    static QString settingsFilePath();

    // The delay of the "in use" warning after a lock (tests shorten it).
    void setCannotUseDelay(int ms);

    // Whether a change of the scenes waits to be saved.
    bool isSettingsSavePending() const;
    void setSettingsSaveDelay(int ms);
    // The steps the settings file is saved with (the system's unless given).
    void setSettingsSaveSteps(std::shared_ptr<SaveSteps> steps)
    {
        m_settingsSaveSteps = std::move(steps);
    }

public slots:
    void slotLoadScene(const QString &path);
    void showCannotUseMsg();

protected:
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void construct(SetupData::DriverFactory factory);
    void restorePosition();
    void readSettingsFile();
    // True when the settings file now holds the scenes and setup; otherwise
    // `error` says why.
    bool writeSettingsFile(QString *error);
    void saveScheduledSettings();
    // Tells the user that the settings file was not saved and offers to save
    // the scenes to a scene file.
    void reportSettingsFailure(const QString &error);
    void lock();
    void unlock();
    void setAcknowledgement();

    QPointer<MyMessageBox> m_cannotUseBox;
    std::unique_ptr<CPJSwitcherLow> m_switcher;
    CMySwitchHandler *m_handler = nullptr; // owned by the switcher once attached
    bool m_locked = false;
    // Serialises lock, unlock and the delayed warning. Recursive so that a
    // nested event loop under one of them cannot deadlock the UI thread.
    QRecursiveMutex m_mutex;
    AreaManager *m_areaManager = nullptr;
    QString m_scenePath;

    SceneNameReceiver *m_sceneNameReceiver = nullptr;
    QTimer *m_cannotUseTimer = nullptr;
    QTimer *m_settingsSaveTimer = nullptr;
    std::shared_ptr<SaveSteps> m_settingsSaveSteps;
    // A failed background save is reported once until a save succeeds again.
    bool m_settingsFailureReported = false;
    bool m_closing = false;
};
