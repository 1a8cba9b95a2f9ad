#pragma once

#include "app/BaseArea.h"

#include <QPixmap>
#include <QStringList>

#include <array>

class MeterController;
class ScrollBarController;

// The meter overview of the meter view: a large meter for every input strip
// the layout shows, on the layout's background, and the selection bar that
// marks (and moves) the sixteen strips the mixer row shows.
class MeterArea : public BaseArea
{
    Q_OBJECT

public:
    static constexpr int kWidth = 813;
    static constexpr int kHeight = 160;
    static constexpr int kMeterCount = 24;
    static constexpr int kMeterPitch = 33;

    MeterArea(QWidget *parent, SetupData *setupData);

    // The background picture of a layout 0..7.
    static QString backgroundPath(int layout);
    // The selection bar's maximum (strips beyond the sixteenth) of a layout.
    static int selectionMaximum(int layout);
    // The selection bar's geometry in a layout that scrolls; empty for the
    // others (the bar keeps its geometry there).
    static QRect selectionGeometry(int layout);

    MeterController *meter(int index) const;
    ScrollBarController *selectionBar() const { return m_selectionBar; }
    int scrollPosition() const { return m_scrollPosition; }
    QString currentBackgroundPath() const { return m_currentBackgroundPath; }

public slots:
    void slotDigitalLayoutChanged();
    void slotScrollChanged(int pos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_backgroundPaths;
    QString m_currentBackgroundPath;
    QPixmap m_background;
    std::array<MeterController *, kMeterCount> m_meters{};
    ScrollBarController *m_selectionBar;
    int m_scrollPosition = 0;
};
