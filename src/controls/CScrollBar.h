#pragma once

#include <QPixmap>
#include <QScrollBar>

class CScrollBarStyle;

// The vertical skinned scroll bar of the list frames. Its owner sets the six
// pictures: two-row up and down buttons and the handle's pieces.
class CScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit CScrollBar(QWidget *parent = nullptr);

    void setPixmaps(const QPixmap &upButton, const QPixmap &downButton, const QPixmap &handleTop,
                    const QPixmap &handleBottom, const QPixmap &handleMiddle,
                    const QPixmap &handleFill);

    CScrollBarStyle *barStyle() const { return m_style; }

protected:
    bool event(QEvent *event) override;

private:
    void copyPixmapsToStyle();

    CScrollBarStyle *m_style;
    QPixmap m_upButton;
    QPixmap m_downButton;
    QPixmap m_handleTop;
    QPixmap m_handleBottom;
    QPixmap m_handleMiddle;
    QPixmap m_handleFill;
};
