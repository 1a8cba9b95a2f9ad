#pragma once

#include <QWidget>

namespace kxdriver {
class IMemoryApi;
}

class DialController;
class FaderController;

// One of every control, bound to the device's parameters of input channel 1,
// the master section and the reverb, so that a person can try how they feel
// and watch the device follow.
class GalleryWindow : public QWidget
{
    Q_OBJECT
public:
    GalleryWindow(kxdriver::IMemoryApi *memoryApi, const QString &deviceName);

private:
    void buildStrip(kxdriver::IMemoryApi *memoryApi);
    void buildSection(kxdriver::IMemoryApi *memoryApi);
    void buildLists();
    void buildModes();

    QList<DialController *> m_knobs;
    QList<FaderController *> m_faders;
};
