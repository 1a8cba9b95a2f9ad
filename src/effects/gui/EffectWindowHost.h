#pragma once

#include "effects/EffectEditorHost.h"
#include "effects/EffectPluginPreloader.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class SceneFileUi;

// The program's effect editor host: EffectWindows placed under the main
// widget's window, the plug-ins loaded after its first frame, and the
// program's warning box (no parent window).
class EffectWindowHost : public EffectEditorHost
{
public:
    // `pluginFolder` empty: the "fx" folder beside the program.
    explicit EffectWindowHost(QWidget *mainWidget, const QString &pluginFolder = QString());

    // How the windows opened from now on ask for files (the toolkit's dialogs
    // by default).
    void setFileUi(std::shared_ptr<SceneFileUi> fileUi) { m_fileUi = std::move(fileUi); }

    QRect mainWindowRect() const override;
    EffectEditor *createChannelEditor(SetupData *setupData, int effectType, int channel,
                                      const QRect &mainRect) override;
    EffectEditor *createReverbEditor(SetupData *setupData, int reverbType, int channel,
                                     const QRect &mainRect) override;
    void warn(const QString &text) override;
    // Where the windows find their plug-ins.
    QString pluginFolder() const { return m_pluginFolder; }

    // Loads the plug-ins after the main widget's first frame (owned by it).
    EffectPluginPreloader *preloader() const { return m_preloader; }

private:
    QPointer<QWidget> m_mainWidget;
    QString m_pluginFolder;
    std::shared_ptr<SceneFileUi> m_fileUi;
    QPointer<EffectPluginPreloader> m_preloader;
};
