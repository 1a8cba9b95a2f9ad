#pragma once

#include <QPixmap>
#include <QScrollBar>

class ScrollBarControllerStyle;

// The mixer's horizontal skinned scroll bar (strip scroll bar, meter
// selection bar). Owners make it horizontal and set its three pictures.
class ScrollBarController : public QScrollBar
{
    Q_OBJECT
public:
    explicit ScrollBarController(QWidget *parent = nullptr);

    void setHandlePixmap(const QPixmap &pixmap);
    void setLeftButtonPixmap(const QPixmap &pixmap);
    void setRightButtonPixmap(const QPixmap &pixmap);

    ScrollBarControllerStyle *barStyle() const { return m_style; }

protected:
    bool event(QEvent *event) override;

private:
    void copyPixmapsToStyle();

    ScrollBarControllerStyle *m_style;
    QPixmap m_handle;
    QPixmap m_leftButton;
    QPixmap m_rightButton;
};
