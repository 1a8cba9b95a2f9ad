/*
 * Builds the effect windows for channel strips and for the reverb and shows warnings outside them.
 * Both create methods take the same path: give up without a main widget, construct the window with
 * the shared plug-in folder, hand it the file dialogs set so far, then tie it to the main window.
 * The host keeps no pointer to a window it returns.
 */
#include "effects/EffectWindowHost.h"

#include "app/MyMessageBox.h"
#include "device/SetupData.h"
#include "effects/EffectPluginLoader.h"
#include "effects/EffectPluginPreloader.h"
#include "effects/EffectWindow.h"

EffectWindowHost::EffectWindowHost(QWidget *mainWidget, const QString &pluginFolder)
    : m_mainWidget(mainWidget),
      m_pluginFolder(pluginFolder.isEmpty() ? EffectPluginLoader::defaultFolder() : pluginFolder)
{
    // Without a main widget there is nothing to wait for, so the preloader stays null and both
    // create methods return null.
    if (mainWidget)
        m_preloader = new EffectPluginPreloader(mainWidget, m_pluginFolder);
}

QRect EffectWindowHost::mainWindowRect() const
{
    if (!m_mainWidget)
        return QRect();
    const QRect frame = m_mainWidget->window()->geometry();
    // The corner form of QRect includes both corners, hence the -1: x 100 and width 800 give right
    // 899, and width() is 800 again.
    return QRect(QPoint(frame.x(), frame.y()),
                 QPoint(frame.x() + frame.width() - 1, frame.y() + frame.height() - 1));
}

EffectEditor *EffectWindowHost::createChannelEditor(SetupData *setupData, int effectType,
                                                    int channel, const QRect &mainRect)
{
    // The QPointer turns null when the widget is destroyed, so this also covers a call made during
    // shutdown.
    if (!m_mainWidget)
        return nullptr;
    auto *window = new EffectWindow(setupData, setupData->memoryApi(), EffectWindow::kChannelStrip,
                                    effectType, 0, channel, mainRect, m_pluginFolder);
    window->setFileUi(m_fileUi);
    window->keepAbove(m_mainWidget->window());
    return window;
}

EffectEditor *EffectWindowHost::createReverbEditor(SetupData *setupData, int reverbType,
                                                   int channel, const QRect &mainRect)
{
    if (!m_mainWidget)
        return nullptr;
    auto *window = new EffectWindow(setupData, setupData->memoryApi(), EffectWindow::kReverb, 0,
                                    reverbType, channel, mainRect, m_pluginFolder);
    window->setFileUi(m_fileUi);
    window->keepAbove(m_mainWidget->window());
    return window;
}

void EffectWindowHost::warn(const QString &text)
{
    MyMessageBox box(nullptr, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
    box.run();
}
