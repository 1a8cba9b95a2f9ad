#pragma once

#include "app/WindowDrag.h"
#include "device/DriverRef.h"
#include "effects/EffectCompare.h"
#include "effects/EffectEditor.h"
#include "effects/EffectPluginLoader.h"
#include "effects/LoadedPresets.h"

#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kxdriver {
class IMemoryApi;
}

class ComboBoxController;
class CustomComboBoxController;
class CMenuStyle;
class FxMemObserver;
class FxToolKey;
class MySettings;
class PushButtonController;
class SceneFileUi;
class SetupData;
struct EffectPlugin;

// The frameless window in which the user edits the channel-strip effect of an
// input channel (kind 0) or the reverb (kind 1). The window is the frame: a
// tool bar with close, minimise and file menu buttons, the channel and preset
// selectors, dragging, preset files and the device's patch and reverb-type
// reports. The editor panel and every effect parameter belong to the plug-in
// of the "fx" folder that edits the window's effect type or reverb type.
class EffectWindow : public QMainWindow, public EffectEditor
{
    Q_OBJECT

public:
    enum Kind { kChannelStrip = 0, kReverb = 1 };
    static constexpr int kNoPosition = 2147483647;
    static constexpr int kToolBarHeight = 32;

    // `mainRect`: the main window as (left, top)-(right, bottom), used for the
    // default place. Plug-ins are looked for in `pluginFolder`.
    EffectWindow(SetupData *setupData, kxdriver::IMemoryApi *driver, int kind, int effectType,
                 int reverbType, int channel, const QRect &mainRect,
                 const QString &pluginFolder = EffectPluginLoader::defaultFolder());
    ~EffectWindow() override;

    // Makes the window transient for `mainWindow`: the window manager keeps it
    // above that window (and minimises it with it), while both stay usable.
    void keepAbove(QWidget *mainWindow);

    // How the window asks for file names and shows its warnings.
    void setFileUi(std::shared_ptr<SceneFileUi> fileUi);

    int kind() const { return m_kind; }
    int effectType() const { return m_effectType; }
    int reverbType() const { return m_reverbType; }
    // The plug-in in use, or null.
    EffectPlugin *currentPlugin() const { return m_currentPlugin; }
    ComboBoxController *channelSelector() const { return m_channelSelector; }
    CustomComboBoxController *presetSelector() const { return m_presetSelector; }
    QString lastPresetPath(int channel) const { return m_loaded.path(channel); }
    // The tool bar's keys beside the preset selector.
    FxToolKey *previousPresetKey() const { return m_previousKey; }
    FxToolKey *nextPresetKey() const { return m_nextKey; }
    FxToolKey *compareKey() const { return m_compareKey; }
    FxToolKey *copyKey() const { return m_copyKey; }
    // The side of the A/B compare the current channel shows.
    EffectCompare::Side compareSide() const { return m_compare.side(m_currentChannel); }
    // Whether the current channel's setting differs from the preset it loaded.
    bool presetChanged() const;
    QString workingFolder() const;

    // The default place under the main window: its left edge (channel strip)
    // or its right edge less 412 (reverb), one row below its bottom.
    static QPoint defaultPosition(int kind, const QRect &mainRect);
    // The first of `areas` (available screen areas) that takes a window of
    // `size` at `pos`, or -1.
    static int screenThatFits(const QPoint &pos, const QSize &size, const QList<QRect> &areas);

    bool openPresetFile(const QString &path);
    // openPresetFile, and on success the file selected in the list (a file
    // from elsewhere joins the user's group): a drop, a file opened from
    // outside the editor.
    bool loadPresetFile(const QString &path);
    // Loads the previous (-1) or next (+1) preset of the list, round at the ends.
    void stepPreset(int direction);
    // A/B: shows the other setting; copies the shown one to the other side.
    void switchCompare();
    void copyCompare();
    void setReverbType(int value);

    // EffectEditor
    QObject *editorObject() override { return this; }
    QMetaObject::Connection onClosed(QObject *context, ClosedHandler handler) override;
    QMetaObject::Connection onChannelChanged(QObject *context, ChannelHandler handler) override;
    int currentChannel() const override { return m_currentChannel; }
    void setChannel(int channel) override;
    void showEditor() override;
    void hideEditor() override;
    void presentEditor() override;
    void closeEditor() override;
    void requestCloseEditor() override;
    QPoint editorPosition() const override { return pos(); }

signals:
    void closed(int channel, int state, int type);
    void closed(int channel, int state);
    void changedCh(int channel);

public slots:
    void clicked_closeButton();
    void clicked_minimizeButton();
    void clicked_menuButton();
    void fileOpen();
    void fileSave();
    void selected_chCombo(int index);
    void selected_presetCombo(int index);
    void slotDigitalLayoutChanged();
    void samplingFrequencyChanged(int fs);
    void samplingFrequencyChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildToolBar();
    void loadPlugins();
    void layOutView(EffectPlugin *plugin);
    // The device's sampling rate in Hz, or the driver's default.
    int currentSampleRate() const;
    void passSampleRate();
    void placeWindow(const QRect &mainRect);
    void buildPresetKeys();
    // The preset list again: the user's presets (the working folder, and
    // `extra` when it lies elsewhere) under a caption, then the factory ones.
    void refillPresets(const QString &extra = {});
    QString factoryFolder() const;
    void selectPresetFile(const QString &path);
    // Selects the current channel's preset and marks it when it was changed.
    void showLoadedPreset();
    void updatePresetMark();
    void updateCompareKeys();
    void rememberLoaded(const QString &path);
    // Follows the current plug-in's changes (and only its).
    void watchCurrentPlugin();
    static bool isPresetItem(const class ItemSelector *selector, int index);
    void setWorkingFolder(const QString &folder);
    QString settingsGroup() const;
    // The preset file named by the first of a drag's files, or empty.
    static QString droppedPresetFile(const class QMimeData *data);
    // Shows a warning; false when the window was closed meanwhile.
    bool warn(const QString &text);
    // Runs one of the window's own dialogs or menus (its children). A close
    // that arrives meanwhile waits until it has returned; then the window
    // closes and the answer is false: the caller drops what it was doing.
    bool ask(const std::function<void()> &dialog);
    void adviseObserver(bool advise);

    WindowDrag m_drag;
    int m_asking = 0;
    bool m_closeWaits = false;
    int m_currentChannel = 0;
    // Declared before the plug-ins, so that it outlives the views it is handed.
    DriverRef<kxdriver::IMemoryApi> m_driver;
    std::vector<std::unique_ptr<EffectPlugin>> m_plugins;
    FxMemObserver *m_observer = nullptr;
    EffectPlugin *m_currentPlugin = nullptr;
    ComboBoxController *m_channelSelector = nullptr;
    CustomComboBoxController *m_presetSelector = nullptr;
    std::unique_ptr<MySettings> m_settings;
    LoadedPresets m_loaded;
    EffectCompare m_compare;
    // The preset items' names, without the changed mark.
    QStringList m_presetNames;
    FxToolKey *m_previousKey = nullptr;
    FxToolKey *m_nextKey = nullptr;
    FxToolKey *m_compareKey = nullptr;
    FxToolKey *m_copyKey = nullptr;
    SetupData *m_setupData;
    int m_kind;
    int m_effectType;
    int m_reverbType;
    QPixmap m_toolBarLeft;
    QPixmap m_toolBarRight;
    QPixmap m_toolBarCentre;
    QSize m_contentSize{417, 300};

    QString m_pluginFolder;
    std::shared_ptr<SceneFileUi> m_fileUi;
    CMenuStyle *m_menuStyle = nullptr;
};
