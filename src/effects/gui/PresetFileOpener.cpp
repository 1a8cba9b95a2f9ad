/*
 * Takes a preset file's path, finds the effect it belongs to and loads it in that effect's editor
 * window. open() has classify() test the file against the plug-ins, then either warns or passes
 * the path on to the reverb or channel-strip branch. The channel branch first lets the user choose
 * among the channels that can take the preset. Both branches open the editor through its manager
 * before asking for the window, and the window does the actual loading.
 */
#include "effects/PresetFileOpener.h"

#include "app/SharedFonts.h"
#include "controls/CMenuStyle.h"
#include "device/SetupData.h"
#include "effects/EffectEditorHost.h"
#include "effects/EffectManager.h"
#include "effects/EffectPluginLoader.h"
#include "effects/EffectWindow.h"
#include "effects/EffectWindowHost.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectChFx.h"
#include "effects/MasterEffectManager.h"
#include "effects/PresetFile.h"
#include "mixer/MixerParamMap.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

namespace {

const QString kExtension = QStringLiteral(".plxpreset");

QString tr(const char *text)
{
    return QCoreApplication::translate("PresetFileOpener", text);
}

} // namespace

PresetFileOpener::PresetFileOpener(SetupData *setupData, QWidget *menuParent)
    : m_setupData(setupData), m_menuParent(menuParent)
{
    // A chooser returns an index into the choices, or a negative number for none.
    m_chooser = [this](const QString &caption, const QStringList &choices, int offered) {
        return chooseFromMenu(caption, choices, offered);
    };
}

bool PresetFileOpener::isPresetPath(const QString &path)
{
    return path.endsWith(kExtension, Qt::CaseInsensitive);
}

// Asks each plug-in whether the file is its own: a negative answer means the file was not accepted
// as a preset, 1 means the class matches, and anything else means a preset of another class. The
// first matching plug-in that is a reverb or a channel strip decides, and the latter also supplies
// the effect type.
PresetFileOpener::Classified PresetFileOpener::classify(const QString &path,
                                                        const QString &pluginFolder)
{
    Classified result;
    QFile file(path);
    // Opened only to tell an unreadable file from a wrong one and to get the system's error text;
    // the check below goes by the path.
    if (!file.open(QIODevice::ReadOnly)) {
        result.kind = Kind::Unreadable;
        result.error = file.errorString();
        return result;
    }
    file.close();
    const std::string local = QFile::encodeName(path).toStdString();
    bool valid = false;
    for (const LoadedEffectPlugin &plugin : EffectPluginLoader::loadFolder(pluginFolder)) {
        const int answer =
            Quellmar::Plx::PresetFile::presetClassMatch(local, plugin.effect->classId());
        if (answer < 0)
            continue;
        valid = true;
        if (answer != 1)
            continue;
        if (plugin.orbZ) {
            result.kind = Kind::Reverb;
            return result;
        }
        if (plugin.chFx) {
            result.kind = Kind::ChannelStrip;
            result.effectType = plugin.chFx->typeId();
            return result;
        }
    }
    // Without plug-ins every check answers the same: a valid file still reads.
    if (!valid)
        valid = Quellmar::Plx::PresetFile::presetClassMatch(local, Quellmar::FUID()) >= 0;
    // If one plug-in answers 0 and the rest are negative, the file counts as valid but no effect
    // claims it, so it is Foreign.
    result.kind = valid ? Kind::Foreign : Kind::NotAPreset;
    return result;
}

QString PresetFileOpener::pluginFolder() const
{
    // Uses the host's own folder, so that the file is judged by the same plug-ins its windows
    // load. Another kind of host, or none, fails the cast and gets the default folder.
    const auto *host = dynamic_cast<EffectWindowHost *>(m_setupData->effectEditorHost());
    return host ? host->pluginFolder() : EffectPluginLoader::defaultFolder();
}

void PresetFileOpener::warn(const QString &text) const
{
    if (EffectEditorHost *host = m_setupData->effectEditorHost())
        host->warn(text);
}

bool PresetFileOpener::open(const QString &path)
{
    // Must come first, since both pluginFolder() and warn() use m_setupData unchecked.
    if (path.isEmpty() || !m_setupData)
        return false;
    const Classified found = classify(path, pluginFolder());
    const QString name = QFileInfo(path).fileName();
    switch (found.kind) {
    case Kind::Unreadable:
        // Passing both texts in one arg() call keeps a "%1" inside the error or the path from
        // being replaced in turn.
        warn(QStringLiteral("%1 : %2").arg(found.error, path));
        return false;
    case Kind::NotAPreset:
        warn(tr("%1 is not an effect preset file.").arg(name));
        return false;
    case Kind::Foreign:
        warn(tr("%1 is a preset of an effect the KX460 does not have.").arg(name));
        return false;
    case Kind::Reverb:
        return openOnReverb(path);
    case Kind::ChannelStrip:
        return openOnChannel(path, found.effectType);
    }
    return false;
}

bool PresetFileOpener::openOnReverb(const QString &path)
{
    MasterEffectManager *reverb = m_setupData->masterEffectManager();
    if (!reverb)
        return false;
    // The editor is opened before it is fetched; a null or foreign editor fails the cast and gives
    // false.
    reverb->openEditor();
    auto *window = dynamic_cast<EffectWindow *>(reverb->editor());
    return window && window->loadPresetFile(path);
}

bool PresetFileOpener::openOnChannel(const QString &path, int effectType)
{
    EffectManager *manager = m_setupData->effectManager();
    if (!manager)
        return false;
    // The channels shown now whose effect is of the preset's type; a linked
    // pair is one choice, by its even channel.
    QList<int> channels;
    QStringList names;
    int offered = 0;
    const int edited = manager->editedChannel(effectType);
    for (int slot = 0; slot < MixerParamMap::kStripSlots; ++slot) {
        const int ch = m_setupData->slotChannel(slot);
        // The first slot without a valid input channel ends the search, so later slots are not
        // looked at.
        if (ch < 0 || ch >= MixerParamMap::kInputChannels)
            break;
        if (!manager->hasEffect(ch) || m_setupData->chFxType(ch) != effectType)
            continue;
        const bool linked = m_setupData->isLinked(ch);
        if (linked && (ch & 1) != 0)
            continue;
        // The size before the append is the index this channel is about to get. With 4 and 5
        // linked and 5 being edited, the match is made at 4, because 5 is skipped above. If the
        // edited channel is not listed, the first entry stays offered.
        if (ch == edited || (linked && ch + 1 == edited))
            offered = int(channels.size());
        channels.append(ch);
        names.append(linked ? MixerParamMap::pairName(ch) : MixerParamMap::channelName(ch));
    }
    const QString preset = QFileInfo(path).completeBaseName();
    if (channels.isEmpty()) {
        warn(tr("No channel has its channel-strip effect on, so the preset \"%1\" cannot be "
                "loaded.\nSwitch the effect on at a channel's effect module, then open the preset "
                "again.")
                 .arg(preset));
        return false;
    }
    const int chosen = m_chooser(tr("Load \"%1\" on").arg(preset), names, offered);
    // Covers a dismissed menu (-1) and keeps the index within the list before it is used.
    if (chosen < 0 || chosen >= channels.size())
        return false;
    manager->openEditor(channels.at(chosen));
    auto *window = dynamic_cast<EffectWindow *>(manager->editor(effectType));
    return window && window->loadPresetFile(path);
}

int PresetFileOpener::chooseFromMenu(const QString &caption, const QStringList &choices,
                                     int offered) const
{
    QMenu menu(m_menuParent);
    menu.setObjectName(QStringLiteral("PresetChannelMenu"));
    auto *style = new CMenuStyle;
    // QWidget::setStyle() does not take ownership, so the menu is made the parent and deletes the
    // style with itself.
    style->setParent(&menu);
    menu.setStyle(style);
    menu.setFont(SharedFonts::isCreated() ? SharedFonts::expanded8() : menu.font());
    // The caption is a disabled entry, so it serves as a heading and cannot be picked.
    menu.addAction(caption)->setEnabled(false);
    menu.addSeparator();
    QList<QAction *> actions;
    for (const QString &choice : choices)
        actions.append(menu.addAction(choice));
    if (offered >= 0 && offered < actions.size())
        menu.setActiveAction(actions.at(offered));
    QPoint at;
    // Shifts left by half the menu's width to centre it on the parent: with a parent 400 wide and
    // a menu 120 wide, x is 199 - 60 = 139. Without a parent the point stays at the screen origin.
    if (m_menuParent)
        at = m_menuParent->mapToGlobal(m_menuParent->rect().center()
                                       - QPoint(menu.sizeHint().width() / 2, 0));
    // Given an action, exec() places the menu so that this entry, not the menu's top, lies at the
    // point.
    QAction *picked =
        menu.exec(at, offered >= 0 && offered < actions.size() ? actions.at(offered) : nullptr);
    // A dismissed menu yields null, which is not in the list, so the result is -1.
    return int(actions.indexOf(picked));
}
