#pragma once

#include "ChannelStripParams.h"
#include "FxParamModel.h"
#include "FxStateComponent.h"

// The channel-strip effect made outside its plug-in library: the plug-in's
// parameters, preset component and class.
class FactoryChannelStrip final
{
public:
    FactoryChannelStrip()
        : m_model(ChannelStripParams::ids()), m_component(m_model, ChannelStripParams::storedIds())
    {}

    FxParamModel &model() { return m_model; }
    Quellmar::IStateComponent *component() { return &m_component; }
    Quellmar::FUID classId() const { return ChannelStripParams::classId(); }

private:
    FxParamModel m_model;
    FxStateComponent m_component;
};
