/*
 * Answers a plug-in host with a plain widget and no effect behind it: TestEffect takes the
 * interface calls and passes them to its one TestPluginCore, which keeps what it is told on the
 * view rather than in members. createView has to come first, since a call made while no view is
 * alive leaves no trace. The state saved for a preset is read from the same widget, so it lasts
 * only as long as the view does.
 */
#pragma once

// What the test plug-ins share: a small view whose dynamic properties show
// every call the host made ("target", "stereo", "sampleRate", "driverSet")
// and hold the effect's state ("knob"), which the preset component writes
// as 4 little-endian bytes and reads back.

#include "effects/EffectHost.h"
#include "effects/FUID.h"
#include "effects/IBStream.h"
#include "effects/IKXEffect.h"
#include "effects/IStateComponent.h"

#include <QPointer>
#include <QWidget>

class TestPluginCore final : public Quellmar::IStateComponent
{
public:
    TestPluginCore(QSize size, uint8_t classByte) : m_size(size), m_classByte(classByte) {}

    QWidget *makeView(QWidget *parent, const QString &name)
    {
        m_view = new QWidget(parent);
        m_view->setObjectName(name);
        m_view->resize(m_size);
        m_view->setProperty("knob", 0);
        return m_view;
    }
    void note(const char *what, const QVariant &value)
    {
        if (m_view)
            m_view->setProperty(what, value);
    }
    QSize size() const { return m_size; }

    Quellmar::FUID classId() const
    {
        std::array<uint8_t, 16> bytes{};
        // With one value in all sixteen bytes, two plug-ins have different ids only if their class
        // bytes differ.
        bytes.fill(m_classByte);
        return Quellmar::FUID::fromBytes(bytes);
    }

    Quellmar::tresult getState(Quellmar::IBStream *stream) override
    {
        const int32_t knob = m_view ? m_view->property("knob").toInt() : 0;
        uint8_t bytes[4];
        // Low byte first: a knob of 258 is written as 2, 1, 0, 0, and setState puts it together in
        // the same order.
        for (int i = 0; i < 4; ++i)
            bytes[i] = uint8_t(uint32_t(knob) >> (8 * i));
        int32_t written = 0;
        return stream->write(bytes, 4, &written);
    }
    Quellmar::tresult setState(Quellmar::IBStream *stream) override
    {
        uint8_t bytes[4] = {};
        int32_t got = 0;
        // A failed or short read returns before the property is touched, so the old knob value
        // stays.
        if (stream->read(bytes, 4, &got) != Quellmar::kResultOk || got != 4)
            return Quellmar::kResultFalse;
        uint32_t knob = 0;
        for (int i = 0; i < 4; ++i)
            knob |= uint32_t(bytes[i]) << (8 * i);
        note("knob", int32_t(knob));
        return Quellmar::kResultOk;
    }

private:
    QSize m_size;
    uint8_t m_classByte;
    // The parent widget owns the view and may delete it first; the QPointer then turns null
    // instead of dangling.
    QPointer<QWidget> m_view;
};

// The IKXEffect side both test plug-ins share; each adds its type interface.
class TestEffect : public IKXEffect
{
public:
    TestEffect(QSize size, uint8_t classByte, QString viewName)
        : m_core(size, classByte), m_viewName(std::move(viewName))
    {}

    QWidget *createView(QWidget *parent, uint32_t hostConstant) override
    {
        if (hostConstant != kKXEffectHostConstant)
            return nullptr;
        return m_core.makeView(parent, m_viewName);
    }
    void setDriver(kxdriver::IMemoryApi *driver) override
    {
        m_core.note("driverSet", driver != nullptr);
    }
    void setTarget(int target) override { m_core.note("target", target); }
    QSize editorSize() const override { return m_core.size(); }
    void setStereo(bool stereo) override { m_core.note("stereo", stereo); }
    // Points into this object, so it is valid only while the effect lives and is not the caller's
    // to delete.
    Quellmar::IStateComponent *component() override { return &m_core; }
    Quellmar::FUID classId() const override { return m_core.classId(); }
    void acceptedClassIds(QList<Quellmar::FUID> &ids) const override
    {
        ids.append(m_core.classId());
    }
    void setSampleRate(int hz) override { m_core.note("sampleRate", hz); }

private:
    TestPluginCore m_core;
    QString m_viewName;
};
