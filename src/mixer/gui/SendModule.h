#pragma once

#include <QWidget>

class DialController;
class IgnoreMouseWidget;
class SetupData;
class TextSliderController;

// The reverb send of an input strip: knob and value field for id 20. The
// reverb is fed from one mix only (id 72); while another mix is selected a
// translucent cover lies over knob and field, and neither takes any input.
class SendModule : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 51;

    // The cover over the whole module: translucent, and it takes every press,
    // double-click and wheel turn meant for the controls below.
    class MaskWindow : public QWidget
    {
    public:
        explicit MaskWindow(QWidget *parent);

    protected:
        void paintEvent(QPaintEvent *event) override;
        void mousePressEvent(QMouseEvent *event) override;
        void mouseReleaseEvent(QMouseEvent *event) override;
        void mouseDoubleClickEvent(QMouseEvent *event) override;
        void mouseMoveEvent(QMouseEvent *event) override;
        void wheelEvent(QWheelEvent *event) override;
    };

    SendModule(QWidget *parent, int channelIndex, SetupData *setupData);

    // Binds knob and field to (id, parameter channel); a null driver unbinds.
    void bind(quint16 id, quint16 paramChannel);
    // Unbinds knob and field.
    void unbind();

    // Uncovered when usable, covered when not; nothing when already so.
    void setUsable(bool usable);
    bool isUsable() const;

    DialController *knob() const { return m_knob; }
    TextSliderController *field() const { return m_field; }
    MaskWindow *cover() const { return m_cover; }

private:
    SetupData *m_setupData;
    IgnoreMouseWidget *m_backdrop; // created first: it lies behind the knob
    DialController *m_knob;
    TextSliderController *m_field;
    quint16 m_id = 0;
    MaskWindow *m_cover;
};
