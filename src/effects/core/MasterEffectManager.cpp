/*
 * Holds at most one reverb editor window and steers it by edit state. The slot opens, raises or
 * closes the window, and a close started in the window comes back through onClosed into the same
 * slot, so both ways end in the same steps.
 */
#include "effects/MasterEffectManager.h"

#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "effects/EffectEditorHost.h"
#include "mixer/ParamId.h"

MasterEffectManager::MasterEffectManager(SetupData *setupData)
    : QObject(nullptr), m_setupData(setupData)
{}

MasterEffectManager::~MasterEffectManager()
{
    deleteEditor();
}

void MasterEffectManager::slotMasterEffectStateChanged(int ch, int state)
{
    if (state != 2) {
        // Sent even when no window is open, and for the reverb channel whatever `ch` says.
        emit effectEditValueChanged(kReverbChannel, 1);
        // Forgotten first: closing makes the window report state 1 back here.
        if (EffectEditor *window = m_editor.take())
            window->closeEditor();
        return;
    }
    if (EffectEditor *window = m_editor.get()) {
        window->showEditor();
        window->presentEditor();
        return;
    }
    EffectEditorHost *host = m_setupData->effectEditorHost();
    if (!host)
        return;
    // Stays 0, and so asks for an editor of type 0, when there is no device interface.
    int32_t reverbType = 0;
    if (kxdriver::IMemoryApi *api = m_setupData->memoryApi())
        api->GetParam(ParamId::kReverbType, 0, &reverbType, 0);
    EffectEditor *created =
        host->createReverbEditor(m_setupData, reverbType, ch, host->mainWindowRect());
    if (!created)
        return;
    m_editor = EditorHandle(created);
    created->onClosed(this, [this](int closedChannel, int closedState, int) {
        slotMasterEffectStateChanged(closedChannel, closedState);
    });
}

void MasterEffectManager::openEditor()
{
    slotMasterEffectStateChanged(kReverbChannel, 2);
    // The slot emits nothing when it opens, so the key's state is sent here, and only if a window
    // exists: without a host or a created editor the key is left as it was.
    if (m_editor)
        emit effectEditValueChanged(kReverbChannel, 2);
}

void MasterEffectManager::showEditor()
{
    if (m_editor)
        m_editor->showEditor();
}

void MasterEffectManager::hideEditor()
{
    if (m_editor)
        m_editor->hideEditor();
}

void MasterEffectManager::deleteEditor()
{
    // Fetched before take() empties the handle, which in turn comes before the delete.
    QObject *window = m_editor.object();
    m_editor.take();
    delete window;
}

void MasterEffectManager::requestCloseEditor()
{
    if (m_editor)
        m_editor->requestCloseEditor();
}
