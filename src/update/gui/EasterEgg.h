#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

// The about view's hidden acknowledgements: grey lines that scroll upwards,
// fading in at the bottom edge and out at the top, and start over once the
// last line has passed.
class EasterEgg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 50;
    static constexpr QSize kSize{390, 230};

    explicit EasterEgg(QWidget *parent);

    const QStringList &lines() const { return m_lines; }
    // Pixels the text has moved up since the start of the current pass.
    int offset() const { return m_offset; }
    // One step of the scroll (what each tick does).
    void advance();
    // The opacity (0..1) of a line whose centre lies at `y` in the widget.
    double opacityAt(int y) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lineY(int line) const;
    int passLength() const;

    QStringList m_lines;
    QTimer m_timer;
    int m_offset = 0;
};
