#pragma once

#include <QWidget>

// The thin band of a channel's or mix's colour (a NamePalette index); hidden
// while there is none. Lets every mouse event through to what lies below.
class NameBand : public QWidget
{
    Q_OBJECT
public:
    NameBand(QWidget *parent, const QRect &geometry);

    void setColour(int paletteIndex);
    int colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_colour;
};
