#pragma once

#include <QPolygon>
#include <QWidget>

// The red frame shown while a mix tab is held in the mixer view: it runs
// around the mixer region and stays open on the right edge exactly where the
// held tab sits, joining the strips to that tab. A child of the top-level
// window that deletes itself when closed and lets every mouse event through.
class TabPage : public QWidget
{
    Q_OBJECT
public:
    // `tab` 0..3, `dispSize` 0..2 (anything else counts as 0).
    TabPage(QWidget *window, int tab, int dispSize);

    // The frame's width for a display size: 739, 841 or 943.
    static int pageWidth(int dispSize);
    // The eight outline points for a tab and display size.
    static QPolygon outline(int tab, int dispSize);

    QPolygon polygon() const { return m_polygon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPolygon m_polygon;
};
