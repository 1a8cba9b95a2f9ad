#pragma once

// The effect tests' setting: the mixer on the in-process KX460 (the mixer
// tests' fixture), a main widget at (100, 100)-(900, 700) that the editors
// are placed under, the program's window host with the test plug-ins of this
// folder, and the warning boxes answered and recorded instead of shown.

#include "../mixer/MixerFixture.h"
#include "BoxAnswers.h"

#include "app/MyMessageBox.h"
#include "controls/ToggleButtonController.h"
#include "effects/EffectManager.h"
#include "effects/EffectModule.h"
#include "effects/EffectWindow.h"
#include "effects/EffectWindowHost.h"
#include "effects/MasterEffectManager.h"

#include <QStringList>
#include <QWidget>

namespace EffectTest {

using MixerTest::click;
using MixerTest::settle;

class Effects : public MixerTest::Mixer
{
public:
    Effects()
    {
        m_main.setGeometry(100, 100, 801, 601);
        setup()->setEffectEditorHost(std::make_unique<EffectWindowHost>(&m_main, TEST_FX_DIR));
        BoxAnswers::set([this](MyMessageBox &box) {
            warnings.append(box.text());
            return QMessageBox::Ok;
        });
    }
    ~Effects()
    {
        // Open editors go before the setup state, as at the program's end.
        manager()->deleteEditors();
        setup()->masterEffectManager()->deleteEditor();
        BoxAnswers::set({});
    }

    EffectManager *manager() const { return setup()->effectManager(); }
    QWidget *mainWidget() { return &m_main; }
    EffectModule *module(int slot) const { return strip(slot)->effectModule(); }
    EffectWindow *channelWindow() const
    {
        return dynamic_cast<EffectWindow *>(manager()->editor(0));
    }
    // Every effect window that exists now (closed ones are deleted later).
    static QList<EffectWindow *> windows()
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<EffectWindow *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<EffectWindow *>(widget))
                found.append(window);
        }
        return found;
    }

    // Switches the effect of the strip at `slot` on by its on button.
    void switchOn(int slot) const
    {
        click(module(slot)->onButton());
        settle();
    }
    // Clicks the link button of the pair unit that holds `evenSlot`.
    void link(int evenSlot) const
    {
        click(unit(evenSlot / 2)->linkButton());
        settle();
    }

    QStringList warnings;

private:
    QWidget m_main;
};

} // namespace EffectTest
