#include "FxPluginBase.h"

#include "FxParamModel.h"
#include "FxStateComponent.h"
#include "effects/EffectHost.h"

FxPluginBase::FxPluginBase(QList<uint16_t> ids, QList<uint16_t> stored,
                           const Quellmar::FUID &classId, QList<Quellmar::FUID> accepted,
                           QSize editorSize)
    : m_model(std::make_unique<FxParamModel>(std::move(ids))),
      m_component(std::make_unique<FxStateComponent>(*m_model, std::move(stored))),
      m_classId(classId),
      m_accepted(std::move(accepted)),
      m_editorSize(editorSize)
{
    const auto changed = [this] {
        if (m_changeListener)
            m_changeListener();
    };
    connect(m_model.get(), &FxParamModel::valueChanged, this, changed);
    connect(m_model.get(), &FxParamModel::reloaded, this, changed);
}

FxPluginBase::~FxPluginBase()
{
    delete m_view;
}

QWidget *FxPluginBase::createView(QWidget *parent, uint32_t hostConstant)
{
    if (hostConstant != kKXEffectHostConstant)
        return nullptr;
    // One view at a time: a host that asks again (another window) gets a new
    // panel and the old one goes.
    delete m_view;
    m_view = makePanel(parent);
    if (!m_view)
        return nullptr;
    m_view->setFixedSize(m_editorSize);
    // Without its panel the plug-in stops following the device: the host
    // deletes the view with its window and may release the driver after it.
    // The next host hands the driver again after createView.
    connect(m_view, &QObject::destroyed, this, [this] { m_model->setDriver(nullptr); });
    return m_view;
}

void FxPluginBase::setDriver(kxdriver::IMemoryApi *driver)
{
    m_model->setDriver(driver);
}

void FxPluginBase::setTarget(int target)
{
    if (target < 0)
        return;
    m_model->setChannel(target);
    emit targetChanged(target);
}

void FxPluginBase::setStereo(bool stereo)
{
    if (stereo == m_stereo)
        return;
    m_stereo = stereo;
    emit stereoChanged(stereo);
}

Quellmar::IStateComponent *FxPluginBase::component()
{
    return m_component.get();
}

void FxPluginBase::setSampleRate(int hz)
{
    if (hz <= 0 || hz == m_sampleRate)
        return;
    m_sampleRate = hz;
    emit sampleRateChanged(hz);
}

void FxPluginBase::setChangeListener(std::function<void()> listener)
{
    m_changeListener = std::move(listener);
}
