#pragma once

#include "effects/EffectEditor.h"

#include <QPointer>

// An effect assignment's reference to an editor window that may delete itself
// at any time: the editor counts only while its object lives.
class EditorHandle
{
public:
    EditorHandle() = default;
    explicit EditorHandle(EffectEditor *editor)
        : m_object(editor ? editor->editorObject() : nullptr), m_editor(editor)
    {}

    EffectEditor *get() const { return m_object ? m_editor : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    EffectEditor *operator->() const { return get(); }
    QObject *object() const { return m_object.data(); }
    // Gives up the reference and answers the editor it held (or null).
    EffectEditor *take()
    {
        EffectEditor *editor = get();
        m_object.clear();
        m_editor = nullptr;
        return editor;
    }

private:
    QPointer<QObject> m_object;
    EffectEditor *m_editor = nullptr;
};
