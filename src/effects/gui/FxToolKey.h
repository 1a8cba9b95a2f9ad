#pragma once

#include <QAbstractButton>

// A small text key of the effect window's tool bar (previous and next preset,
// A/B, copy): a black well with its caption, lit in the list's highlight
// colour while the state it shows is on or while it is held.
class FxToolKey : public QAbstractButton
{
    Q_OBJECT
public:
    FxToolKey(QWidget *parent, const QRect &geometry, const QString &caption,
              const QString &toolTip);

    void setLit(bool lit);
    bool isLit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_lit = false;
};
