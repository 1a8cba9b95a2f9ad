#pragma once

#include "effects/EffectHost.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectWatch.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class FxParamModel;
class FxStateComponent;

// What every effect plug-in of this project shares: the parameter model of
// its effect, the preset component, the class identifiers, and the one view
// it hands out at a time. A subclass names its parameters and builds its
// panel.
class FxPluginBase : public QObject, public IKXEffect, public IKXEffectWatch
{
    Q_OBJECT
    Q_INTERFACES(IKXEffect IKXEffectWatch)

public:
    ~FxPluginBase() override;

    // Deleting the view detaches the plug-in from the driver.
    QWidget *createView(QWidget *parent, uint32_t hostConstant) override;
    void setDriver(kxdriver::IMemoryApi *driver) override;
    void setTarget(int target) override;
    QSize editorSize() const override { return m_editorSize; }
    void setStereo(bool stereo) override;
    Quellmar::IStateComponent *component() override;
    Quellmar::FUID classId() const override { return m_classId; }
    void acceptedClassIds(QList<Quellmar::FUID> &ids) const override { ids.append(m_accepted); }
    void setSampleRate(int hz) override;
    // IKXEffectWatch: any value of the model changed, or all may have.
    void setChangeListener(std::function<void()> listener) override;

    FxParamModel &model() { return *m_model; }
    const FxParamModel &model() const { return *m_model; }
    QWidget *view() const { return m_view; }
    bool isStereo() const { return m_stereo; }
    int sampleRate() const { return m_sampleRate; }

signals:
    void stereoChanged(bool stereo);
    void sampleRateChanged(int hz);
    void targetChanged(int target);

protected:
    // `stored`: the parameters a preset holds (a read-only meter is left out).
    FxPluginBase(QList<uint16_t> ids, QList<uint16_t> stored, const Quellmar::FUID &classId,
                 QList<Quellmar::FUID> accepted, QSize editorSize);
    virtual QWidget *makePanel(QWidget *parent) = 0;

private:
    std::unique_ptr<FxParamModel> m_model;
    std::unique_ptr<FxStateComponent> m_component;
    Quellmar::FUID m_classId;
    QList<Quellmar::FUID> m_accepted;
    QSize m_editorSize;
    QPointer<QWidget> m_view;
    bool m_stereo = false;
    int m_sampleRate = kKXEffectDefaultSampleRate;
    std::function<void()> m_changeListener;
};
