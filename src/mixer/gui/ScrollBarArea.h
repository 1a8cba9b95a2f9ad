#pragma once

#include "app/BaseArea.h"

#include <QPixmap>

class ScrollBarController;

// The horizontal scroll bar under the mixer row. Its range counts the pixels
// of the strips beyond the sixteenth that fit the window: 408 for 24 strips,
// 102 for 18; with 16 strips or fewer it is hidden.
class ScrollBarArea : public BaseArea
{
    Q_OBJECT

public:
    static constexpr int kWidth = 814;
    static constexpr int kHeight = 24;

    ScrollBarArea(QWidget *parent, SetupData *setupData);

    // The scroll maximum (pixels) of a layout, or 0 when it has no scroll bar.
    static int scrollMaximum(int layout);
    // The handle picture of a layout with a scroll bar; empty otherwise.
    static QString handlePath(int layout);

    ScrollBarController *scrollBar() const { return m_scrollBar; }
    QString currentHandlePath() const { return m_handlePath; }

public slots:
    void slotDigitalLayoutChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScrollBarController *m_scrollBar;
    QString m_handlePath;
};
