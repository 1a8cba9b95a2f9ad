#pragma once

#include "app/BaseArea.h"

#include <QPixmap>
#include <QStringList>

#include <array>

class ChStrip;
class ChUnit;

// The row of twelve channel pair units (strip slots 0..23) under the bar of
// channel names. Its width follows the digital layout: 51 pixels per strip
// the layout shows; the units of the other slots lie outside the area.
class MixerArea : public BaseArea
{
    Q_OBJECT

public:
    static constexpr int kUnitCount = 12;
    static constexpr int kStripWidth = 51;
    static constexpr int kUnitPitch = 2 * kStripWidth;
    static constexpr int kHeight = 514;

    // With `followLayout` the area follows the setup state's digital layout
    // and applies the current one at once.
    MixerArea(QWidget *parent, SetupData *setupData, bool followLayout);

    // The name bar picture of a layout 0..7.
    static QString nameBarPath(int layout);
    // The width of the row for the setup state's port channel counts.
    static int rowWidth(int analogChannels, int portAChannels, int portBChannels);

    ChUnit *unit(int index) const;
    // The strip at slot 0..23, or null.
    ChStrip *strip(int slot) const;
    // Strips inside the area's width.
    int visibleStrips() const { return width() / kStripWidth; }
    QString currentNameBarPath() const { return m_currentNameBarPath; }

public slots:
    void slotDigitalLayoutChanged();
    // Names the group after the mix it edits ("Mixer, Mix 2") and tells
    // readers about a switch.
    void slotOutputChannelChanged(int mix);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nameAfterMix(int mix);

    QStringList m_nameBarPaths;
    QString m_currentNameBarPath;
    QPixmap m_nameBar;
    std::array<ChUnit *, kUnitCount> m_units{};
};
