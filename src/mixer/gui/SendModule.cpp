/*
 * Builds one strip's reverb send from a dial and a text field bound to the same parameter, with a
 * translucent cover created last so that it lies above both. The constructor sets ranges and
 * looks, bind() attaches both controls to the driver, and setUsable() switches cover and controls
 * together. The cover's hidden state is the only record of whether the module is usable, so it
 * must be changed through setUsable() alone.
 */
#include "mixer/SendModule.h"

#include "app/IgnoreMouseWidget.h"
#include "app/SharedFonts.h"
#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/TextSliderController.h"
#include "device/SetupData.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

const QColor kCoverColour(60, 60, 60, 127);
const QColor kFieldBackground(60, 60, 60);

} // namespace

SendModule::MaskWindow::MaskWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SendCover"));
}

void SendModule::MaskWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kCoverColour);
}

void SendModule::MaskWindow::mousePressEvent(QMouseEvent *event)
{
    // An accepted event ends here. QWidget's default handler would ignore it, and Qt would then
    // offer it to the module and the widgets around it.
    event->accept();
}

void SendModule::MaskWindow::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void SendModule::MaskWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void SendModule::MaskWindow::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void SendModule::MaskWindow::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

SendModule::SendModule(QWidget *parent, int channelIndex, SetupData *setupData)
    : QWidget(parent),
      m_setupData(setupData),
      m_backdrop(new IgnoreMouseWidget(this, std::nullopt, QRect(QPoint(4, 0), QPoint(43, 37)))),
      m_knob(new DialController(this, QRect(QPoint(10, 5), QPoint(37, 32)),
                                QStringLiteral(":/images/kx_knob_wh.png"))),
      m_field(new TextSliderController(this, QRect(QPoint(1, 38), QPoint(46, 47)))),
      m_cover(new MaskWindow(this))
{
    setObjectName(QStringLiteral("SendModule"));
    resize(kWidth, kHeight);

    m_knob->setObjectName(QStringLiteral("SendKnob"));
    CDial *dial = m_knob->dial();
    // One range serves both dial and field, so the two controls agree on the values they accept.
    const auto [min, max] = MixerParamMap::localRangeOf(ParamId::kReverbSend);
    dial->setRange(min, max);
    dial->setMinimumDegree(-150.0);
    // The sweep is 300 degrees, so 121 pictures, both ends included, come to 2.5 degrees a step.
    dial->setMaximumDegree(150.0);
    dial->setNSubImages(121);
    dial->updateDial();
    dial->show();
    m_knob->setToolTip(tr("Reverb Send"));
    // Without setup data the dial keeps the mouse mode it was created with.
    if (setupData)
        dial->setMouseMode(setupData->knobMouseControl() != 0 ? CDial::kLinear
                                                              : CDial::kCircularAbsolute);

    m_field->setObjectName(QStringLiteral("SendField"));
    m_field->setBackgroundColour(kFieldBackground);
    m_field->setTextColour(Qt::white);
    m_field->setDisabledTextColour(Qt::darkGray);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setFont(SharedFonts::regular8());
    m_field->setLocalRange(min, max);

    // Must follow resize(), since size() is read once here; the cover does not follow a later
    // change of size.
    m_cover->setGeometry(QRect(QPoint(0, 0), size()));
    m_cover->hide();
    Q_UNUSED(channelIndex);
}

void SendModule::bind(quint16 id, quint16 paramChannel)
{
    // Kept so that unbind() can name the same parameter when it passes the null driver.
    m_id = id;
    kxdriver::IMemoryApi *api = m_setupData ? m_setupData->memoryApi() : nullptr;
    m_knob->bindParameter(id, paramChannel, api);
    m_field->bindParameter(id, paramChannel, api);
}

void SendModule::unbind()
{
    m_knob->bindParameter(m_id, 0, nullptr);
    m_field->bindParameter(m_id, 0, nullptr);
}

void SendModule::setUsable(bool usable)
{
    // isHidden() rather than !isVisible(): it stays false for an uncovered-by-nobody cover even
    // while the window itself is not shown, so the state is right before the first show.
    if (usable == m_cover->isHidden())
        return;
    m_cover->setVisible(!usable);
    // The cover stops the pointer only; disabled, knob and field also refuse
    // the keyboard (a field or knob focused before the cover came), the
    // wheel and the accessibility actions.
    m_knob->setEnabled(usable);
    m_field->setEnabled(usable);
}

bool SendModule::isUsable() const
{
    return m_cover->isHidden();
}
