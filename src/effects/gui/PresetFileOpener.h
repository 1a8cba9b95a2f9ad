#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class SetupData;

// Opens an effect preset file handed to the editor from outside: its command
// line, a second start, a file manager's "open with". A reverb preset goes to
// the reverb (there is one); a channel-strip preset to the channel the user
// picks among those whose effect of that type is on; the editor window opens
// on it and loads the file. A file that is no preset, or a preset of an effect
// this device does not have, is refused with a message that says so.
class PresetFileOpener
{
public:
    enum class Kind { Unreadable, NotAPreset, Foreign, Reverb, ChannelStrip };
    struct Classified {
        Kind kind = Kind::NotAPreset;
        int effectType = 0; // for a channel-strip preset
        QString error;      // for an unreadable file: the file system's text
    };
    // How the user picks a channel: the caption, the choices' texts and the
    // one to offer first; the index chosen, or -1 when the user declines.
    using Chooser =
        std::function<int(const QString &caption, const QStringList &choices, int offered)>;

    // `menuParent`: the main widget, over which the channel menu opens.
    PresetFileOpener(SetupData *setupData, QWidget *menuParent);

    // Whether `path` names a preset file by its extension (in any letter case).
    static bool isPresetPath(const QString &path);
    // Which effect the file's class belongs to, by the plug-ins of `pluginFolder`.
    static Classified classify(const QString &path, const QString &pluginFolder);

    // True when the preset was loaded.
    bool open(const QString &path);
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

private:
    bool openOnReverb(const QString &path);
    bool openOnChannel(const QString &path, int effectType);
    int chooseFromMenu(const QString &caption, const QStringList &choices, int offered) const;
    void warn(const QString &text) const;
    QString pluginFolder() const;

    SetupData *m_setupData;
    QWidget *m_menuParent;
    Chooser m_chooser;
};
