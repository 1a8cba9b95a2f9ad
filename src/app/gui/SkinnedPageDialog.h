#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class PushButtonController;
class QLabel;

// A page that opens from the setup view (remote control, MIDI): frameless and
// of a fixed size, drawn in the skin's colours with a title band, a close key
// and captioned panels; dragged by its title band.
class SkinnedPageDialog : public QDialog
{
    Q_OBJECT

public:
    struct Panel {
        QRect rect;
        QString caption;
    };

    static QColor dimTextColour();
    static QColor warningColour();

protected:
    // `closeName` is the close key's object name.
    SkinnedPageDialog(const QSize &size, const QString &closeName, QWidget *parent);

    // The title and the panels as they stand in the page's language.
    void setCaptions(const QString &title, const QList<Panel> &panels);
    // A label in the page's fonts: bright for what the user sets, dim for the rest.
    QLabel *label(const QRect &geometry, const QString &text, bool bright);
    PushButtonController *closeButton() const { return m_close; }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PushButtonController *m_close = nullptr;
    QString m_title;
    QList<Panel> m_panels;
    QPoint m_pressPos;
    bool m_dragging = false;
};
