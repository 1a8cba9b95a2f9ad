/*
 * Builds the panel's widgets and runs a PanelLink on its own thread, so that waiting for the
 * daemon does not block the window. User actions leave as request signals, queued to the link; its
 * answers come back as queued calls to the three slots at the end. The controls are not the record
 * of the device's state: each state read overwrites the plug, rate and phantom controls.
 * m_reachable tracks whether the connected look is already in place.
 */
#include "PanelWindow.h"

#include "PanelLink.h"
#include "SignalTable.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kRates[] = {44100, 48000, 88200, 96000};

QString rateText(int hz)
{
    // Three significant digits suit the four rates: 44100 becomes "44.1 kHz" and 48000 becomes "48
    // kHz".
    return QStringLiteral("%1 kHz").arg(QString::number(hz / 1000.0, 'g', 3));
}

} // namespace

PanelWindow::PanelWindow(const QString &socketPath, QWidget *parent)
    : QWidget(parent), m_socketPath(socketPath)
{
    setObjectName(QStringLiteral("PanelWindow"));
    setWindowTitle(tr("KX460 Control Panel"));

    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(tr("Looking for the virtual KX460..."), this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setWordWrap(true);
    m_status->setMargin(6);
    m_status->setAutoFillBackground(true);
    layout->addWidget(m_status);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(createDeviceGroup());
    left->addWidget(createPhantomGroup());
    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    left->addWidget(m_notice);
    left->addStretch(1);
    auto *help = new QLabel(tr("What you do here is done at the device: the editor hears of it "
                               "as of a change at the hardware. The device's state is read back "
                               "every half second; the device does not report its test signals, "
                               "so the table shows what was set here."),
                            this);
    help->setWordWrap(true);
    help->setMaximumWidth(230);
    help->setForegroundRole(QPalette::PlaceholderText);
    left->addWidget(help);
    columns->addLayout(left);
    columns->addWidget(createSignalArea(), 1);
    layout->addLayout(columns, 1);
    // Nothing can be operated until the first state arrives and slotStateRead() enables the
    // controls.
    setControlsEnabled(false);
    resize(700, 560);

    // Created without a parent, because Qt does not move an object that has one to another thread;
    // the destructor therefore deletes it.
    m_link = new PanelLink(m_socketPath);
    m_link->moveToThread(&m_linkThread);
    connect(&m_linkThread, &QThread::started, m_link, &PanelLink::slotStart);
    connect(m_link, &PanelLink::stateRead, this, &PanelWindow::slotStateRead);
    connect(m_link, &PanelLink::unreachable, this, &PanelWindow::slotUnreachable);
    connect(m_link, &PanelLink::refused, this, &PanelWindow::slotRefused);
    connect(this, &PanelWindow::requestPlug, m_link, &PanelLink::slotPlug);
    connect(this, &PanelWindow::requestRate, m_link, &PanelLink::slotRate);
    connect(this, &PanelWindow::requestPhantom, m_link, &PanelLink::slotPhantom);
    connect(this, &PanelWindow::requestSignal, m_link, &PanelLink::slotSignal);
    // Started after the connections are made, so that neither the started signal nor the first
    // answer of the link is lost.
    m_linkThread.start();
}

PanelWindow::~PanelWindow()
{
    // The link's timer must be stopped on the link's thread, so the call is queued there and
    // waited for while that thread's event loop still runs. A request in progress finishes first,
    // which can delay closing. The link is deleted only after wait(), when none of its slots can
    // be running.
    QMetaObject::invokeMethod(m_link, &PanelLink::slotStop, Qt::BlockingQueuedConnection);
    m_linkThread.quit();
    m_linkThread.wait();
    delete m_link;
}

QGroupBox *PanelWindow::createDeviceGroup()
{
    auto *group = new QGroupBox(tr("Device"), this);
    auto *form = new QVBoxLayout(group);
    m_plug = new QCheckBox(tr("Plugged in (USB)"), group);
    m_plug->setObjectName(QStringLiteral("plugBox"));
    form->addWidget(m_plug);
    // clicked comes from the user alone, unlike toggled. The setChecked() calls in slotStateRead()
    // therefore do not send the state just read back as a new request.
    connect(m_plug, &QCheckBox::clicked, this, &PanelWindow::requestPlug);

    auto *rateRow = new QHBoxLayout;
    auto *rateLabel = new QLabel(tr("Sampling rate"), group);
    m_rate = new QComboBox(group);
    m_rate->setObjectName(QStringLiteral("rateBox"));
    for (int hz : kRates)
        m_rate->addItem(rateText(hz), hz);
    // No rate is shown until one has been read from the device.
    m_rate->setCurrentIndex(-1);
    rateLabel->setBuddy(m_rate);
    rateRow->addWidget(rateLabel);
    rateRow->addWidget(m_rate, 1);
    form->addLayout(rateRow);
    // activated, like clicked above, is not emitted by setCurrentIndex(), so a refresh sends no
    // request. The rate in Hz comes from the item's data, not from its text.
    connect(m_rate, &QComboBox::activated, this,
            [this](int index) { emit requestRate(m_rate->itemData(index).toInt()); });
    m_deviceControls << m_plug << m_rate;
    return group;
}

QGroupBox *PanelWindow::createPhantomGroup()
{
    auto *group = new QGroupBox(tr("Phantom power (+48 V)"), this);
    auto *column = new QVBoxLayout(group);
    for (int pair = 0; pair < PanelState::kPhantomGroups; ++pair) {
        // Each group feeds two inputs: pair 0 is labelled 1/2 and pair 3 is labelled 7/8. The
        // request carries the pair number itself.
        auto *box = new QCheckBox(tr("Analog %1/%2").arg(2 * pair + 1).arg(2 * pair + 2), group);
        box->setObjectName(QStringLiteral("phantom%1").arg(pair));
        column->addWidget(box);
        connect(box, &QCheckBox::clicked, this,
                [this, pair](bool on) { emit requestPhantom(pair, on); });
        m_phantom[size_t(pair)] = box;
        m_deviceControls << box;
    }
    return group;
}

QWidget *PanelWindow::createSignalArea()
{
    auto *group = new QGroupBox(tr("Test signals (as set here)"), this);
    auto *column = new QVBoxLayout(group);
    auto *scroll = new QScrollArea(group);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Needs no parent here, since setWidget() hands the table over to the scroll area.
    m_signals = new SignalTable;
    scroll->setWidget(m_signals);
    column->addWidget(scroll);
    connect(m_signals, &SignalTable::signalChosen, this, &PanelWindow::requestSignal);
    m_deviceControls << m_signals;
    return group;
}

void PanelWindow::setControlsEnabled(bool enabled)
{
    // as_const keeps the loop from detaching, and so copying, a shared Qt container.
    for (QWidget *control : std::as_const(m_deviceControls))
        control->setEnabled(enabled);
}

void PanelWindow::slotStateRead(const PanelState &state)
{
    // Text, colours and enabling change only on the step from unreachable to reachable, not at
    // every poll. The values below are refreshed each time.
    if (!m_reachable) {
        m_reachable = true;
        m_status->setText(tr("Connected to the virtual KX460 (%1).").arg(m_socketPath));
        QPalette pal = m_status->palette();
        pal.setColor(QPalette::Window, QColor(34, 80, 40));
        pal.setColor(QPalette::WindowText, Qt::white);
        m_status->setPalette(pal);
        setControlsEnabled(true);
    }
    m_plug->setChecked(state.plugged);
    const int rateIndex = m_rate->findData(state.sampleRate);
    // A rate that is not in the list gives -1 and empties the box. While the popup is open the
    // selection is left alone, so that a poll does not move it under the user; a later poll
    // catches up.
    if (m_rate->currentIndex() != rateIndex && !m_rate->view()->isVisible())
        m_rate->setCurrentIndex(rateIndex);
    for (int group = 0; group < PanelState::kPhantomGroups; ++group)
        m_phantom[size_t(group)]->setChecked(state.phantom[size_t(group)]);
}

void PanelWindow::slotUnreachable(const QString &why)
{
    // Makes the next state read restore the connected look. The controls keep their last values,
    // greyed out, and a repeated failure just renews the reason.
    m_reachable = false;
    m_status->setText(tr("The virtual KX460 cannot be reached: %1. Start it with kx460-vdev; "
                         "retrying every half second.")
                          .arg(why));
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::Window, QColor(120, 30, 30));
    pal.setColor(QPalette::WindowText, Qt::white);
    m_status->setPalette(pal);
    setControlsEnabled(false);
}

void PanelWindow::slotRefused(const QString &what)
{
    // The text already joins action and reason, for example "phantom power: value out of range".
    m_notice->setText(tr("The device refused %1.").arg(what));
}
