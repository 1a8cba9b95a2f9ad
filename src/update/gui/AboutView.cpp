/*
 * Shows the program and firmware versions and runs the update check from its button. The
 * constructor registers an observer with the device and schedules the version request; the answer
 * arrives on the driver's thread, is stored under m_mutex and reaches the labels through a posted
 * event. That event enables the button, while the time-out disables it. A click blinds the other
 * areas and starts ConfirmUpdate, whose finish signal leads to slotProcessFinished, where the
 * blinding is undone.
 */
#include "update/AboutView.h"

#include "controls/AccessibleGroup.h"

#include "app/IgnoreMouseWidget.h"
#include "app/NoDeviceState.h"
#include "app/SceneFileDrop.h"
#include "app/SharedFonts.h"
#include "controls/SkinPixmaps.h"
#include "controls/ToggleButtonController.h"
#include "device/CustomEventTypes.h"
#include "device/FirmVersionObserver.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/LogCategories.h"
#include "device/SetupData.h"
#include "update/ConfirmUpdate.h"
#include "update/EasterEgg.h"
#include "update/InstalledVersions.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr QSize kPageSize(991, 537);
constexpr QRect kUpdateButtonRect(35, 195, 144, 20);
constexpr QRect kVersionLabelRect(37, 110, 170, 15);
constexpr int kNameX = 37;
constexpr int kNameWidth = 36;
constexpr int kVersionX = 77;
constexpr int kVersionWidth = 120;
constexpr int kRowHeight = 15;
// Top edges of the rows, 19 pixels apart; with a row height of 15 that leaves a gap of 4.
constexpr int kRowY[AboutView::kFirmwareRows] = {131, 150, 169};
constexpr QPoint kCreditsPos(300, 100);

const QString kBackground = QStringLiteral(":/images/kx_460_back_about.png");
const QString kUpdateButtonPicture = QStringLiteral(":/images/kx_btn_check_update.png");
const QColor kTextColour(0x99, 0x99, 0x99);

// The part names in the order the device reports them, and their prefixes.
const char *const kPartNames[AboutView::kFirmwareRows] = {"Boot", "Main", "Sub"};

} // namespace

AboutView::AboutView(QWidget *parent, SetupData *setupData, const NoDeviceState *noDevice)
    : BaseArea(parent, setupData), m_noDevice(noDevice)
{
    setObjectName(QStringLiteral("AboutView"));
    AccessibleGroup::mark(this, tr("About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);

    m_confirmUpdate = new ConfirmUpdate(this);
    // The blind state and the mask set by a click are taken back in this slot, so a check that
    // ended without finish would leave them on.
    connect(m_confirmUpdate, &ConfirmUpdate::finish, this, &AboutView::slotProcessFinished);

    resize(kPageSize);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(SkinPixmaps::pixmap(kBackground)));
    setPalette(pal);
    setAutoFillBackground(true);

    m_versionLabel = createLabel(kVersionLabelRect, Qt::AlignLeft | Qt::AlignVCenter);
    m_versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    m_versionLabel->setText(QStringLiteral("ctrlDesk KX460 V") + setupData->version());
    for (int row = 0; row < kFirmwareRows; ++row) {
        const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
        m_nameLabels.append(
            createLabel(QRect(kNameX, kRowY[row], kNameWidth, kRowHeight), alignment));
        m_versionLabels.append(
            createLabel(QRect(kVersionX, kRowY[row], kVersionWidth, kRowHeight), alignment));
    }

    m_updateButton =
        new ToggleButtonController(this, kUpdateButtonRect.topLeft(), kUpdateButtonPicture, true);
    m_updateButton->setObjectName(QStringLiteral("CheckUpdateButton"));
    m_updateButton->setAccessibleName(tr("Check for updates"));
    // Stays disabled until customEvent has seen a version report, because the check compares
    // against those versions.
    m_updateButton->setEnabled(false);
    connect(m_updateButton, &ToggleButtonController::toggled, this,
            &AboutView::slotUpdateButtonClicked);

    m_mask = new IgnoreMouseWidget(this, std::nullopt, kUpdateButtonRect);
    m_mask->setObjectName(QStringLiteral("UpdateMask"));
    m_mask->hide();

    if (kxdriver::IMemoryApi *memoryApi = setupData->memoryApi()) {
        void *device = nullptr;
        if (kxdriver::succeeded(memoryApi->QueryInterface(kxdriver::kIidDeviceApi, &device))
            && device) {
            // The reference obtained from QueryInterface passes to m_deviceApi, which the
            // destructor resets.
            m_deviceApi =
                DriverRef<kxdriver::IDeviceApi>::adopt(static_cast<kxdriver::IDeviceApi *>(device));
            m_observer = new FirmVersionObserver(this);
            // Registered before the request below is sent, so the answer finds an observer.
            m_deviceApi->AdviseStatus(m_observer);
        }
    }

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AboutView::slotTimeOut);
    // Asked once the page is on screen.
    QTimer::singleShot(1, this, &AboutView::slotFirmwareVersionRequest);
}

AboutView::~AboutView()
{
    // The driver holds its own lock while it calls an observer and takes it in
    // UnadviseStatus: once that returns, no report is running or will come, so
    // the observer can go. Unadvising while holding m_mutex could deadlock
    // against a report that waits for it.
    if (m_deviceApi && m_observer)
        m_deviceApi->UnadviseStatus(m_observer);
    delete m_observer;
    m_observer = nullptr;
    m_timer.stop();
    // Released last, since UnadviseStatus above still needs the interface.
    m_deviceApi.reset();
}

QLabel *AboutView::createLabel(const QRect &geometry, Qt::Alignment alignment)
{
    auto *label = new QLabel(this);
    label->setGeometry(geometry);
    label->setFont(SharedFonts::expanded8());
    label->setAlignment(alignment);
    QPalette pal = label->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, kTextColour);
    label->setPalette(pal);
    return label;
}

QStringList AboutView::firmwareTexts() const
{
    // The caller gets a copy made under the lock and can use it while the driver's thread stores a
    // new report.
    QMutexLocker lock(&m_mutex);
    return m_firmwareTexts;
}

// --- firmware versions ----------------------------------------------------

void AboutView::slotFirmwareVersionRequest()
{
    // Without a device interface no timer is started either: the rows stay empty and the button
    // stays disabled.
    if (!m_deviceApi)
        return;
    // Asking again restarts a time-out that is still running.
    m_timer.start(m_timeoutMs);
    m_deviceApi->SendCommand(kxdriver::kCmdRequestVersions, nullptr, 0);
}

// Runs on the driver's thread, so it touches no widget: it replaces the guarded list and leaves
// the display to customEvent. The texts are copied by fromUtf16, so the driver's pointers aren't
// needed after the return.
void AboutView::reportFirmwareVersions(int kind, const char16_t *const *texts, int)
{
    if (kind != kxdriver::kStatusVersions || !texts)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_firmwareTexts.clear();
        for (int part = 0; part < kFirmwareRows; ++part) {
            // A part without a text is left out and the later ones move up: with Boot missing, the
            // first entry is "Main,...". Each entry carries its name, so a row still shows a
            // matching pair.
            if (texts[part])
                m_firmwareTexts.append(QLatin1String(kPartNames[part]) + QLatin1Char(',')
                                       + QString::fromUtf16(texts[part]));
        }
    }
    // Posted after the lock is released. postEvent may be called from another thread, and the
    // event queue takes ownership of the event.
    QCoreApplication::postEvent(this, new QEvent(CustomEventTypes::kFirmwareTextsUpdated));
}

void AboutView::customEvent(QEvent *event)
{
    if (event->type() != CustomEventTypes::kFirmwareTextsUpdated) {
        BaseArea::customEvent(event);
        return;
    }
    // Runs on the view's own thread. A report that comes after the time-out is still taken: it
    // enables the button and replaces the time-out texts.
    m_timer.stop();
    m_updateButton->setEnabled(true);
    showFirmwareTexts();
    reportState();
}

void AboutView::showFirmwareTexts()
{
    QMutexLocker lock(&m_mutex);
    for (int row = 0; row < kFirmwareRows && row < m_firmwareTexts.size(); ++row) {
        const QStringList parts = m_firmwareTexts.at(row).split(QLatin1Char(','));
        // A version text with a comma of its own cannot be told apart: the
        // row keeps what it showed.
        if (parts.size() != 2)
            continue;
        // The name is set along with the version because an entry's position doesn't tell which
        // part it is.
        m_nameLabels[row]->setText(parts.at(0));
        m_versionLabels[row]->setText(parts.at(1));
    }
}

void AboutView::slotTimeOut()
{
    m_timer.stop();
    // Can follow an earlier successful report when the versions are requested again, so the button
    // has to be disabled here as well.
    m_updateButton->setEnabled(false);
    for (int row = 0; row < kFirmwareRows; ++row) {
        m_nameLabels[row]->setText(QLatin1String(kPartNames[row]));
        m_versionLabels[row]->setText(tr("cannot get version."));
    }
    reportState();
}

// --- update check ---------------------------------------------------------

void AboutView::slotUpdateButtonClicked(bool)
{
    closeCredits();
    // The other areas stay blind until the check has ended.
    setupData()->setBlind(true);
    setupData()->setBlindLock(true);
    m_mask->show();
    // Brought to the front so that it lies above the page's other child widgets.
    m_mask->raise();
    reportState();

    // The check ends through ConfirmUpdate::finish() -> slotProcessFinished().
    m_confirmUpdate->check(InstalledVersions::collect(firmwareTexts()));
}

void AboutView::slotProcessFinished()
{
    SetupData *setup = setupData();
    // The lock is lifted before the blind state, the reverse of the order in which the click set
    // them.
    setup->setBlindLock(false);
    const bool noDevice = m_noDevice && m_noDevice->isNoDeviceShown();
    // Another user of the device or the "No device found." mask is a reason of its own to stay
    // blind, so the end of the check doesn't lift the state then.
    if (!setup->inUseByOther() && !noDevice)
        setup->setBlind(false);
    m_mask->hide();
    // Resetting the button would otherwise emit toggled, and slotUpdateButtonClicked ignores the
    // argument, so a new check would start at once.
    const QSignalBlocker block(m_updateButton);
    m_updateButton->setChecked(false);
    reportState();
}

// A line per change of the rows, the button or the mask in the log category
// kx460.state, for end-to-end checks and field diagnosis.
void AboutView::reportState() const
{
    // Saves building the text when the category is off.
    if (!lcState().isInfoEnabled())
        return;
    QStringList rows;
    for (int row = 0; row < kFirmwareRows; ++row)
        rows << m_nameLabels[row]->text() + QLatin1Char('=') + m_versionLabels[row]->text();
    // isVisible() is also false while the page itself isn't shown, so mask=1 means that the mask
    // is really on screen.
    qCInfo(lcState, "kx460-about %s|button=%d|mask=%d", qPrintable(rows.join(QLatin1Char('|'))),
           m_updateButton->isEnabled() ? 1 : 0, m_mask->isVisible() ? 1 : 0);
}

// --- credits and window dragging ------------------------------------------

void AboutView::closeCredits()
{
    // The QPointer turns null when the credits are destroyed elsewhere, so they aren't deleted
    // twice.
    if (m_credits)
        delete m_credits;
    m_credits = nullptr;
}

void AboutView::mousePressEvent(QMouseEvent *event)
{
    // With the credits open, a press closes them wherever it lands, even on the spot itself; the
    // next press there opens them again.
    if (m_credits) {
        closeCredits();
        BaseArea::mousePressEvent(event);
        return;
    }
    if (creditsSpot().contains(event->position().toPoint())) {
        m_credits = new EasterEgg(this);
        m_credits->move(kCreditsPos);
        m_credits->show();
        event->accept();
        return;
    }
    BaseArea::mousePressEvent(event);
}

// --- scene files ----------------------------------------------------------

void AboutView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that isn't accepted here brings no drop, so dropEvent doesn't repeat the test.
    if (SceneFileDrop::acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
}

void AboutView::dropEvent(QDropEvent *event)
{
    // The page doesn't load the scene itself: it passes the first local path on through the
    // signal.
    emit sceneFileDropped(SceneFileDrop::firstLocalPath(event->mimeData()));
    event->acceptProposedAction();
}
