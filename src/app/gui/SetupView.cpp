/*
 * Shows the setup page and keeps it in step with the device. User choices go out through SetupData
 * or, for output routings, straight to the memory API; reports come back through
 * NotificationController objects and SetupData's signals. A new sampling frequency or digital mode
 * rebuilds the routing lists and the port labels, since both decide what the lists offer and which
 * port rows are enabled. Where a report is shown on the mode groups and knob toggles, their
 * signals are blocked first, so that it is not sent back as a choice of the user.
 */
#include "app/SetupView.h"

#include "controls/AccessibleGroup.h"

#include "app/ControlPanelLauncher.h"
#include "app/IgnoreMouseWidget.h"
#include "app/KnobBlocker.h"
#include "app/MyMessageBox.h"
#include "app/NameRecallOption.h"
#include "app/SceneFileDrop.h"
#include "app/SharedFonts.h"
#include "app/ZoomSelector.h"
#include "controls/ButtonGroup.h"
#include "controls/CDial.h"
#include "controls/ComboBoxController.h"
#include "controls/DialController.h"
#include "controls/LabelController.h"
#include "controls/PushButtonController.h"
#include "controls/SkinPixmaps.h"
#include "controls/ToggleButtonController.h"
#include "device/IMemoryApi.h"
#include "device/NotificationController.h"
#include "device/SetupData.h"
#include "mixer/ParamId.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include <array>

namespace {

using namespace OutputRoutingItems;

constexpr QSize kPageSize(991, 537);
constexpr QSize kListSize(143, 20);
constexpr QPoint kListArrowOffset(124, 0);
constexpr int kListItemHeight = 15;
constexpr int kListItemSpacing = 1;
constexpr QSize kNameLabelSize(143, 16);
// The list rows on the page keep the same distance (88, 139, 190, 241), which puts each level row
// beside its line output list.
constexpr int kRowPitch = 51;
constexpr int kLevelRange = 127;
constexpr int kLevelKnobRows = 121;

const QString kBackground = QStringLiteral(":/images/kx_460_back_setting.png");
const QString kListArrow = QStringLiteral(":/images/kx_btn_pulldown.png");
const QString kSquareButton = QStringLiteral(":/images/kx_btn_square.png");
const QString kControlPanelPicture = QStringLiteral(":/images/kx_btn_controlpanel.png");
const QString kRemoteControlPicture = QStringLiteral(":/images/kx_btn_remote.png");
const QString kLevelKnob = QStringLiteral(":/images/kx_knob_bk.png");
const QString kDisabledKnob = QStringLiteral(":/images/kx_back_hp_knob_dis.png");

const QColor kLabelText(167, 167, 167);
const QColor kDisabledText(122, 122, 122);

// Top-left corners of the 15 lists, in list order.
// One row of lists per line, as they stand on the page.
// clang-format off
constexpr std::array<QPoint, SetupView::kListCount> kListPositions = {{
    {19, 139}, {19, 417}, {19, 468},
    {248, 88}, {248, 139}, {248, 190}, {248, 241},
    {425, 88}, {425, 139}, {425, 190}, {425, 241},
    {602, 88}, {602, 139}, {602, 190}, {602, 241},
}};
// clang-format on
// Name label columns (line outputs, port A, port B) and rows.
constexpr std::array<int, 3> kNameLabelX = {248, 425, 602};
// Each label stands 17 pixels above the list it names: 71 for the list at 88, 122 for the one at
// 139.
constexpr std::array<int, SetupView::kOutputRows> kNameLabelY = {71, 122, 173, 224};

constexpr QPoint kControlPanelPos(19, 88);
constexpr QPoint kZoomListPos(82, 496);
constexpr QSize kZoomListSize(80, 20);
// In the page's title band, left of its subtitle.
constexpr QPoint kRemoteControlPos(560, 14);
constexpr QPoint kPortAAdatPos(143, 190);
constexpr QPoint kPortASpdifPos(143, 223);
constexpr QPoint kPortBAdatPos(143, 260);
constexpr QPoint kPortBSpdifPos(143, 293);

// Output level row 0; the others lie kRowPitch lower each.
constexpr QPoint kKnobTogglePos(780, 88);
// Leaves a margin of 6 pixels around the 28 by 28 dial on each side: 853 - 847 and 84 - 78.
constexpr QRect kMouseCatcherRect(847, 78, 40, 40);
constexpr QRect kLevelDialRect(853, 84, 28, 28);
constexpr QRect kLevelTextRect(899, 91, 49, 13);
// Has to cover the whole dial: it spans x 849 to 884 and y 81 to 118, the dial x 853 to 881 and y
// 84 to 112.
constexpr QRect kBlockerRect(849, 81, 35, 37);

// Moves a rectangle of row 0 down to its row: for row 2 the dial's top goes from 84 to 84 + 2 * 51
// = 186.
QRect rowRect(const QRect &row0, int row)
{
    return row0.translated(0, row * kRowPitch);
}

// The dials of the page follow the knob mouse mode: linear or circular.
int dialMouseMode(int knobMouseControl)
{
    // The setting is the index in the knob mode list, where 0 is Circular and 1 is Linear.
    return knobMouseControl > 0 ? CDial::kLinear : CDial::kCircularAbsolute;
}

int firstListOf(Port port)
{
    return port == PortA ? SetupView::kFirstPortAList : SetupView::kFirstPortBList;
}

// Labels are numbered column by column, four to a column: 0 to 3 for the line outputs, 4 to 7 for
// port A, 8 to 11 for port B. createNameLabels has to append them in that order.
int firstLabelOf(Port port)
{
    return port == PortA ? 4 : 8;
}

} // namespace

// The steps build on each other. The lists must exist before the labels, which give the line
// output lists their accessible names; the rebuilds need lists and labels; and the notifications
// come last, because their slots touch nearly every control made before.
SetupView::SetupView(QWidget *parent, SetupData *setupData) : BaseArea(parent, setupData)
{
    setObjectName(QStringLiteral("SetupView"));
    AccessibleGroup::mark(this, tr("Setup"));
    // Closing the page deletes it, so an owner that keeps a pointer to it needs a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    resize(kPageSize);
    QPalette pal = palette();
    // The picture is the window brush of the palette, and setAutoFillBackground is what makes the
    // widget paint it.
    pal.setBrush(QPalette::Window, QBrush(SkinPixmaps::pixmap(kBackground)));
    setPalette(pal);
    setAutoFillBackground(true);
    m_disabledKnob = SkinPixmaps::pixmap(kDisabledKnob);
    setFont(SharedFonts::bold10());

    createControlPanelButton();
    createDigitalModeGroups();
    createLists();
    createNameLabels();
    createOutputLevelRows();
    new NameRecallOption(this, setupData->channelNames());

    // The mouse-mode lists show the editor's own settings; they are not bound,
    // so selecting here writes nothing.
    m_lists[kKnobMouseList]->setCurrentIndex(setupData->knobMouseControl(), false);
    m_lists[kSliderMouseList]->setCurrentIndex(setupData->sliderMouseControl(), false);

    // Filled before connectControls runs, so nothing the lists emit while they are cleared, filled
    // and set can reach slotOutputRoutingSelected and be written as a routing.
    rebuildLineOutputLists();
    rebuildDigitalOutputLists(PortA);
    rebuildDigitalOutputLists(PortB);
    rebuildNameLabels(PortA);
    rebuildNameLabels(PortB);

    // Bound after createLists has given the list its frequencies, so that there are entries for a
    // bound value to select.
    m_lists[kHpfList]->bindParameter(ParamId::kHpfFrequency, 0, setupData->memoryApi());

    connectControls();
    createNotifications();
}

// --- construction -------------------------------------------------------

void SetupView::createControlPanelButton()
{
    m_controlPanelButton =
        new PushButtonController(this, kControlPanelPos, kControlPanelPicture, true);
    m_controlPanelButton->setObjectName(QStringLiteral("ControlPanelButton"));
    m_controlPanelButton->setAccessibleName(tr("Control Panel"));
    connect(m_controlPanelButton, qOverload<>(&PushButtonController::clicked), this,
            &SetupView::slotControlPanelButtonClicked);

    m_remoteControlButton =
        new PushButtonController(this, kRemoteControlPos, kRemoteControlPicture, true);
    m_remoteControlButton->setObjectName(QStringLiteral("RemoteControlButton"));
    m_remoteControlButton->setAccessibleName(tr("Remote control"));
    m_remoteControlButton->setToolTip(tr("Remote control from phones and other programs"));
    // Signal to signal: the page merely passes the request on and opens nothing itself.
    connect(m_remoteControlButton, qOverload<>(&PushButtonController::clicked), this,
            &SetupView::remoteControlRequested);
}

ToggleButtonController *SetupView::createSquareButton(const QPoint &topLeft)
{
    return new ToggleButtonController(this, topLeft, kSquareButton, true);
}

void SetupView::createDigitalModeGroups()
{
    ToggleButtonController *aAdat = createSquareButton(kPortAAdatPos);
    ToggleButtonController *aSpdif = createSquareButton(kPortASpdifPos);
    ToggleButtonController *bAdat = createSquareButton(kPortBAdatPos);
    ToggleButtonController *bSpdif = createSquareButton(kPortBSpdifPos);
    aAdat->setAccessibleName(tr("Optical A ADAT"));
    aSpdif->setAccessibleName(tr("Optical A S/PDIF"));
    bAdat->setAccessibleName(tr("Optical B ADAT"));
    bSpdif->setAccessibleName(tr("Optical B S/PDIF"));

    // ADAT is id 0, S/PDIF id 1 in each group.
    m_portAGroup = new ButtonGroup(this);
    m_portAGroup->addButton(aAdat);
    m_portAGroup->addButton(aSpdif);
    m_portBGroup = new ButtonGroup(this);
    m_portBGroup->addButton(bAdat);
    m_portBGroup->addButton(bSpdif);
}

ComboBoxController *SetupView::createList(const QPoint &topLeft, const QSize &size)
{
    // The arrow keeps its place at the right end of a narrower list.
    const QPoint arrowOffset = kListArrowOffset - QPoint(kListSize.width() - size.width(), 0);
    // The zoom list is 80 wide, so its arrow lies at 124 - (143 - 80) = 61, which is 19 pixels
    // from the right edge, as in the full-width lists.
    auto *list = new ComboBoxController(this, QRect(topLeft, size), arrowOffset, kListArrow,
                                        kListItemHeight, kListItemSpacing, true);
    list->setFont(SharedFonts::bold10());
    list->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setListOffset(QPoint(0, 1));
    list->setEditable(false);
    // A reference into the list: the assignments below change the list's own colours, not a copy.
    MenuColours &colours = list->colours();
    colours.text = Qt::white;
    colours.disabledText = kDisabledText;
    colours.itemBackground = Qt::black;
    colours.highlightedBackground = QColor(16, 155, 190);
    colours.itemText = QColor(153, 153, 153);
    colours.highlightedText = Qt::white;
    colours.listBackground = Qt::white;
    return list;
}

void SetupView::createLists()
{
    // Position in kListPositions becomes index in m_lists, which the list constants, the routing
    // ids and the loops over rows count on. Reordering the table would attach lists to other
    // parameters.
    for (const QPoint &position : kListPositions)
        m_lists.append(createList(position));

    const QStringList hpf = {QStringLiteral("40Hz"), QStringLiteral("60Hz"), QStringLiteral("80Hz"),
                             QStringLiteral("100Hz"), QStringLiteral("120Hz")};
    const QStringList knobModes = {tr("Circular"), tr("Linear")};
    const QStringList sliderModes = {tr("Touch"), tr("Jump")};
    // The place in this array is the list's index in m_lists, so the order has to agree with
    // kHpfList, kKnobMouseList and kSliderMouseList.
    const std::array<const QStringList *, 3> fixed = {&hpf, &knobModes, &sliderModes};
    for (int list = 0; list < int(fixed.size()); ++list) {
        // The item's data is its own index here, unlike in the routing lists, whose data is a
        // routing value that can differ from the position.
        for (int item = 0; item < fixed[list]->size(); ++item)
            m_lists[list]->addItem(fixed[list]->at(item), false, item);
    }

    m_lists[kHpfList]->setAccessibleName(tr("HPF"));
    m_lists[kKnobMouseList]->setAccessibleName(tr("Knob mouse control"));
    m_lists[kSliderMouseList]->setAccessibleName(tr("Slider mouse control"));
    // EDITOR SETTINGS' last row: the window zoom (not one of the page's lists).
    new ZoomSelector(createList(kZoomListPos, kZoomListSize));
}

void SetupView::createNameLabels()
{
    // Columns outside, rows inside, as firstLabelOf expects: row 2 of port A becomes label 1 * 4 +
    // 2 = 6.
    for (int column = 0; column < int(kNameLabelX.size()); ++column) {
        for (int row = 0; row < kOutputRows; ++row) {
            auto *label = new LabelController(
                this, QRect(QPoint(kNameLabelX[column], kNameLabelY[row]), kNameLabelSize));
            label->setFont(SharedFonts::bold10());
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setTextColour(kLabelText);
            label->setDisabledTextColour(kDisabledText);
            m_nameLabels.append(label);
        }
    }
    for (int row = 0; row < kOutputRows; ++row) {
        // Line output names do not depend on the digital mode, so they are set once here. The port
        // labels stay without text until rebuildNameLabels runs.
        m_nameLabels[row]->setText(lineOutputName(row));
        m_lists[kFirstLineOutList + row]->setAccessibleName(lineOutputName(row));
    }
}

void SetupView::createOutputLevelRows()
{
    // Within a row the order of creation is the stacking order, since a later sibling lies above
    // an earlier one: the mouse catcher first, then the dial, then the blocker. Changing it would
    // let the catcher take the presses meant for the dial.
    kxdriver::IMemoryApi *memoryApi = setupData()->memoryApi();
    const int mouseMode = dialMouseMode(setupData()->knobMouseControl());
    for (int row = 0; row < kOutputRows; ++row) {
        // The four levels have consecutive ids, one for each pair of outputs.
        const quint16 levelId = quint16(ParamId::kOutputLevelBase + row);

        ToggleButtonController *toggle =
            createSquareButton(kKnobTogglePos + QPoint(0, row * kRowPitch));
        toggle->setAccessibleName(tr("Output level knob %1").arg(lineOutputName(row)));
        m_knobToggles.append(toggle);

        // Below the dial: presses around the knob do not drag the window.
        new IgnoreMouseWidget(this, std::nullopt, rowRect(kMouseCatcherRect, row));

        auto *dial = new DialController(this, rowRect(kLevelDialRect, row), kLevelKnob);
        CDial *knob = dial->dial();
        // The knob picture has 121 positions for 128 values, so some neighbouring values have to
        // share a picture.
        knob->setNSubImages(kLevelKnobRows);
        knob->setRange(0, kLevelRange);
        // The knob turns through 300 degrees, so the middle of its range points straight up at 0.
        knob->setMinimumDegree(-150.0);
        knob->setMaximumDegree(150.0);
        knob->setMouseMode(mouseMode);
        knob->setAccessibleName(tr("%1 level").arg(lineOutputName(row)));
        // The dial and the text label below are bound to the same id, so the number belongs to the
        // knob beside it without a connection between the two.
        dial->bindParameter(levelId, 0, memoryApi);
        m_levelDials.append(dial);

        auto *level = new LabelController(this, rowRect(kLevelTextRect, row));
        level->setFont(SharedFonts::bold10());
        level->setAlignment(Qt::AlignCenter);
        level->setTextColour(kLabelText);
        level->setDisabledTextColour(kDisabledText);
        level->bindParameter(levelId, 0, memoryApi);

        // Above the dial; shown while the device's own knob governs the pair.
        auto *blocker = new KnobBlocker(this, rowRect(kBlockerRect, row), m_disabledKnob);
        // Hidden until slotOutputLevelKnobChanged learns from the device which pairs its own knob
        // governs.
        blocker->hide();
        m_knobBlockers.append(blocker);
    }
}

void SetupView::connectControls()
{
    // Both groups report the id of the chosen button, which the slots turn into a mode.
    connect(m_portAGroup, &ButtonGroup::buttonChanged, this,
            &SetupView::slotDigitalModeA_RadioButtonChanged);
    connect(m_portBGroup, &ButtonGroup::buttonChanged, this,
            &SetupView::slotDigitalModeB_RadioButtonChanged);

    // toggled carries the checked state but not the row, hence one slot for each toggle, with the
    // row fixed inside it.
    connect(m_knobToggles[0], &ToggleButtonController::toggled, this,
            &SetupView::slotOutputLevelKnob12ButtonClicked);
    connect(m_knobToggles[1], &ToggleButtonController::toggled, this,
            &SetupView::slotOutputLevelKnob34ButtonClicked);
    connect(m_knobToggles[2], &ToggleButtonController::toggled, this,
            &SetupView::slotOutputLevelKnob56ButtonClicked);
    connect(m_knobToggles[3], &ToggleButtonController::toggled, this,
            &SetupView::slotOutputLevelKnob78ButtonClicked);

    connect(m_lists[kHpfList], &ComboBoxController::selected, this, &SetupView::slotSelectedHpf);
    connect(m_lists[kKnobMouseList], &ComboBoxController::selected, this,
            &SetupView::slotSelectedKnobMouseControl);
    connect(m_lists[kSliderMouseList], &ComboBoxController::selected, this,
            &SetupView::slotSelectedSliderMouseControl);
    // The twelve routing lists share one slot, which finds the list that called it through
    // sender().
    for (int list = kFirstLineOutList; list < kListCount; ++list)
        connect(m_lists[list], &ComboBoxController::selected, this,
                &SetupView::slotOutputRoutingSelected);

    // These two changes arrive through SetupData; the digital modes, knob switches and routings
    // are reported by the notifications below.
    connect(setupData(), &SetupData::samplingFrequencyChanged, this,
            &SetupView::slotSamplingFrequencyChanged);
    connect(setupData(), &SetupData::knobMouseControlChanged, this,
            &SetupView::slotKnobMouseControlChanged);
}

void SetupView::createNotifications()
{
    kxdriver::IMemoryApi *memoryApi = setupData()->memoryApi();
    // Pairs a parameter with the member function that takes its value. A slot gets the value
    // alone, without the id, so each parameter in the table has a slot of its own.
    struct Notification {
        quint16 id;
        void (SetupView::*slot)(UINT32);
    };
    const Notification notifications[] = {
        {ParamId::kDigitalMode, &SetupView::slotDigitalModeChanged},
        {ParamId::kOutputLevelKnobs, &SetupView::slotOutputLevelKnobChanged},
        {ParamId::kLineOutRoutingBase + 0, &SetupView::slotUpdateOutputRoutingLine12},
        {ParamId::kLineOutRoutingBase + 1, &SetupView::slotUpdateOutputRoutingLine34},
        {ParamId::kLineOutRoutingBase + 2, &SetupView::slotUpdateOutputRoutingLine56},
        {ParamId::kLineOutRoutingBase + 3, &SetupView::slotUpdateOutputRoutingLine78},
        {ParamId::kPortAOutRoutingBase + 0, &SetupView::slotUpdateOutputRoutingDigitalA12},
        {ParamId::kPortAOutRoutingBase + 1, &SetupView::slotUpdateOutputRoutingDigitalA34},
        {ParamId::kPortAOutRoutingBase + 2, &SetupView::slotUpdateOutputRoutingDigitalA56},
        {ParamId::kPortAOutRoutingBase + 3, &SetupView::slotUpdateOutputRoutingDigitalA78},
        {ParamId::kPortBOutRoutingBase + 0, &SetupView::slotUpdateOutputRoutingDigitalB12},
        {ParamId::kPortBOutRoutingBase + 1, &SetupView::slotUpdateOutputRoutingDigitalB34},
        {ParamId::kPortBOutRoutingBase + 2, &SetupView::slotUpdateOutputRoutingDigitalB56},
        {ParamId::kPortBOutRoutingBase + 3, &SetupView::slotUpdateOutputRoutingDigitalB78},
    };
    // Each delivers the current value once in a later turn of the event loop,
    // so the page settles from the device right after it opens.
    for (const Notification &n : notifications)
        m_notifications.append(new NotificationController(memoryApi, this, n.id, 0, n.slot));
}

// --- helpers --------------------------------------------------------------

int SetupView::readParam(quint16 id) const
{
    // Without a memory API the result stays 0, and callers treat it like a value that was read.
    int32_t value = 0;
    if (kxdriver::IMemoryApi *memoryApi = setupData()->memoryApi())
        memoryApi->GetParam(id, 0, &value, 0);
    return value;
}

bool SetupView::portIsSpdif(Port port) const
{
    // A true mode means S/PDIF and false means ADAT, matching the button ids 1 and 0.
    return port == PortA ? setupData()->digitalModeA() : setupData()->digitalModeB();
}

// Selects by the item's data and not by its position, because the entries change with the sampling
// frequency and the modes. If the third entry carries the value 6, a report of 6 selects index 2.
void SetupView::selectValue(int index, int value)
{
    // value() gives null for an index outside the list, where operator[] would be an error.
    ComboBoxController *list = m_lists.value(index);
    if (!list)
        return;
    for (int item = 0; item < list->count(); ++item) {
        if (list->itemData(item).toInt() == value) {
            list->setCurrentIndex(item, false);
            return;
        }
    }
    // No entry carries the value, for example a routing that the present sampling frequency does
    // not offer. Index -1 is set in place of keeping the former choice, which would no longer be
    // true.
    list->setCurrentIndex(-1, false);
}

// Needed whenever the sampling frequency or a digital mode changes. Both ports are rebuilt even if
// one mode changed, and the line outputs too, since their entries depend on both modes.
void SetupView::rebuildAll()
{
    rebuildLineOutputLists();
    rebuildDigitalOutputLists(PortA);
    rebuildDigitalOutputLists(PortB);
    rebuildNameLabels(PortA);
    rebuildNameLabels(PortB);
}

void SetupView::rebuildLineOutputLists()
{
    const QList<Item> items = lineOutputItems(
        setupData()->samplingFrequency(), setupData()->digitalModeA(), setupData()->digitalModeB());
    for (int row = 0; row < kOutputRows; ++row) {
        const int index = kFirstLineOutList + row;
        ComboBoxController *list = m_lists[index];
        // Clearing also loses the selection, so it is restored below from the device's parameter
        // and not from what the list showed before.
        list->clear();
        for (const Item &item : items)
            list->addItem(item.text, false, item.value);
        selectValue(index, readParam(quint16(ParamId::kLineOutRoutingBase + row)));
    }
}

void SetupView::rebuildDigitalOutputLists(Port port)
{
    const int fs = setupData()->samplingFrequency();
    // Both ports get the same entries, chosen by the frequency alone; the port's mode decides
    // which rows are enabled.
    const QList<Item> items = digitalOutputItems(fs);
    const bool spdif = portIsSpdif(port);
    const quint16 baseId =
        port == PortA ? ParamId::kPortAOutRoutingBase : ParamId::kPortBOutRoutingBase;
    for (int row = 0; row < kOutputRows; ++row) {
        const int index = firstListOf(port) + row;
        ComboBoxController *list = m_lists[index];
        list->clear();
        for (const Item &item : items)
            list->addItem(item.text, false, item.value);
        selectValue(index, readParam(quint16(baseId + row)));
        // A disabled row still shows its routing. rebuildNameLabels applies the same test, so a
        // list and its label are greyed together.
        list->setEnabled(digitalRowEnabled(spdif, fs, row));
    }
}

void SetupView::rebuildNameLabels(Port port)
{
    const int fs = setupData()->samplingFrequency();
    const bool spdif = portIsSpdif(port);
    for (int row = 0; row < kOutputRows; ++row) {
        const int index = firstLabelOf(port) + row;
        LabelController *label = m_nameLabels[index];
        // The same row has a different name in ADAT and in S/PDIF mode, so the text follows the
        // port's mode as well as its row.
        label->setText(digitalOutputName(port, spdif, row));
        label->update();
        label->setEnabled(digitalRowEnabled(spdif, fs, row));
        // The list is announced by the name shown above it, and so has to be renamed along with
        // the label.
        m_lists[firstListOf(port) + row]->setAccessibleName(label->text());
    }
}

void SetupView::setKnobMouseMode(int knobMouseControl)
{
    // New dials get their mode when they are created; this brings existing ones in line when the
    // setting changes while the page is open.
    const int mode = dialMouseMode(knobMouseControl);
    for (DialController *dial : std::as_const(m_levelDials))
        dial->dial()->setMouseMode(mode);
}

// --- user actions ---------------------------------------------------------

void SetupView::slotControlPanelButtonClicked()
{
    // The message appears only when the launcher reports failure.
    if (ControlPanelLauncher::start())
        return;
    MyMessageBox box(this, QMessageBox::Critical, tr("Could not start Control Panel."),
                     QMessageBox::Ok);
    box.run();
}

void SetupView::slotDigitalModeA_RadioButtonChanged(int id)
{
    // Stores the choice and leaves the lists alone; they are rebuilt in slotDigitalModeChanged,
    // when the mode is reported.
    setupData()->setDigitalModeA(id == 1, 1);
}

void SetupView::slotDigitalModeB_RadioButtonChanged(int id)
{
    setupData()->setDigitalModeB(id == 1, 1);
}

void SetupView::slotOutputLevelKnob12ButtonClicked(bool checked)
{
    // The first argument is the row, counted from 0; slotOutputLevelKnobChanged reads the same row
    // from the bit of that number.
    setupData()->setOutputLevelKnob(0, checked, 1);
}

void SetupView::slotOutputLevelKnob34ButtonClicked(bool checked)
{
    setupData()->setOutputLevelKnob(1, checked, 1);
}

void SetupView::slotOutputLevelKnob56ButtonClicked(bool checked)
{
    setupData()->setOutputLevelKnob(2, checked, 1);
}

void SetupView::slotOutputLevelKnob78ButtonClicked(bool checked)
{
    setupData()->setOutputLevelKnob(3, checked, 1);
}

void SetupView::slotSelectedHpf(int index)
{
    // The list, bound to channel 0, has already written a changed index; the
    // filter frequency is shared by every input, so all of them get it.
    setupData()->setHpfAll(index);
}

void SetupView::slotSelectedKnobMouseControl(int index)
{
    // The dials are not touched here: they follow through knobMouseControlChanged, so a change
    // made elsewhere reaches them in the same way.
    setupData()->setKnobMouseControl(index);
}

void SetupView::slotSelectedSliderMouseControl(int index)
{
    setupData()->setSliderMouseControl(index);
}

// Writes the chosen routing of any of the twelve lists. The list's index gives the parameter: the
// third list of port A is number 9 and writes to 56 - 3 + 9 = 62.
void SetupView::slotOutputRoutingSelected(int val)
{
    // Called other than through a list's signal, sender() yields no list, indexOf gives -1 and the
    // range check below ends the call.
    const int k = int(m_lists.indexOf(qobject_cast<ComboBoxController *>(sender())));
    if (k < kFirstLineOutList || k >= kListCount)
        return;
    // The signal brings the position in the list, while the device expects the routing value kept
    // as the item's data.
    const QVariant routing = m_lists[k]->itemData(val);
    kxdriver::IMemoryApi *memoryApi = setupData()->memoryApi();
    // An index without an item, such as -1, has no valid data and must not be written as routing
    // 0.
    if (!routing.isValid() || !memoryApi)
        return;
    // Lists 3..14 hold the routing ids 56..67.
    memoryApi->SetParam(quint16(ParamId::kLineOutRoutingBase - kFirstLineOutList + k), 0,
                        routing.toInt(), 0, 0, 1);
}

// --- device and setup reports ---------------------------------------------

void SetupView::slotSamplingFrequencyChanged(int)
{
    // The frequency itself is ignored here, because the rebuild asks SetupData for it.
    rebuildAll();
}

void SetupView::slotDigitalModeChanged(UINT32)
{
    // The groups show the modes as read from the device now.
    {
        // Unblocked, selecting a button could emit buttonChanged and write the reported mode back
        // to the device. The braces end the blocking before the lists are rebuilt.
        const QSignalBlocker blockA(m_portAGroup);
        const QSignalBlocker blockB(m_portBGroup);
        m_portAGroup->selectIndex(setupData()->digitalModeA() ? 1 : 0);
        m_portBGroup->selectIndex(setupData()->digitalModeB() ? 1 : 0);
    }
    rebuildAll();
}

void SetupView::slotOutputLevelKnobChanged(UINT32 val)
{
    for (int row = 0; row < kOutputRows; ++row) {
        // One bit for each pair of outputs, the lowest for row 0: a value of 5 (binary 0101) puts
        // rows 0 and 2 under the device's knob and leaves rows 1 and 3 to the page.
        const bool deviceKnob = (val >> row) & 1u;
        ToggleButtonController *toggle = m_knobToggles[row];
        {
            // Keeps setChecked from emitting toggled, which would send the reported state out
            // again as a click.
            const QSignalBlocker block(toggle);
            toggle->setChecked(deviceKnob);
        }
        // The blocker is visible exactly while the dial is disabled, so a row is never adjustable
        // with its knob covered.
        m_knobBlockers[row]->setVisible(deviceKnob);
        m_knobBlockers[row]->setEnabled(!deviceKnob);
        m_levelDials[row]->setEnabled(!deviceKnob);
    }
    update();
}

void SetupView::slotKnobMouseControlChanged(int val)
{
    setKnobMouseMode(val);
}

// This slot and the eleven after it each serve one routing parameter and move its list to the
// reported value. The device's report thus also corrects a list whose choice was not taken over.
void SetupView::slotUpdateOutputRoutingLine12(UINT32 val)
{
    selectValue(kFirstLineOutList + 0, int(val));
}
void SetupView::slotUpdateOutputRoutingLine34(UINT32 val)
{
    selectValue(kFirstLineOutList + 1, int(val));
}
void SetupView::slotUpdateOutputRoutingLine56(UINT32 val)
{
    selectValue(kFirstLineOutList + 2, int(val));
}
void SetupView::slotUpdateOutputRoutingLine78(UINT32 val)
{
    selectValue(kFirstLineOutList + 3, int(val));
}
// Port A's lists, in the order of its four consecutive routing ids.
void SetupView::slotUpdateOutputRoutingDigitalA12(UINT32 val)
{
    selectValue(kFirstPortAList + 0, int(val));
}
void SetupView::slotUpdateOutputRoutingDigitalA34(UINT32 val)
{
    selectValue(kFirstPortAList + 1, int(val));
}
void SetupView::slotUpdateOutputRoutingDigitalA56(UINT32 val)
{
    selectValue(kFirstPortAList + 2, int(val));
}
void SetupView::slotUpdateOutputRoutingDigitalA78(UINT32 val)
{
    selectValue(kFirstPortAList + 3, int(val));
}
// Port B's lists, likewise; a disabled row is updated too, so it is right when it becomes usable
// again.
void SetupView::slotUpdateOutputRoutingDigitalB12(UINT32 val)
{
    selectValue(kFirstPortBList + 0, int(val));
}
void SetupView::slotUpdateOutputRoutingDigitalB34(UINT32 val)
{
    selectValue(kFirstPortBList + 1, int(val));
}
void SetupView::slotUpdateOutputRoutingDigitalB56(UINT32 val)
{
    selectValue(kFirstPortBList + 2, int(val));
}
void SetupView::slotUpdateOutputRoutingDigitalB78(UINT32 val)
{
    selectValue(kFirstPortBList + 3, int(val));
}

// --- scene files ----------------------------------------------------------

void SetupView::dragEnterEvent(QDragEnterEvent *event)
{
    // Left unaccepted, the drag brings no drop event, so other files are turned away before they
    // are released.
    if (SceneFileDrop::acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
}

void SetupView::dropEvent(QDropEvent *event)
{
    // The path may be empty or name something else by now; it is passed on unchecked, and whoever
    // handles the signal has to judge it.
    emit sceneFileDropped(SceneFileDrop::firstLocalPath(event->mimeData()));
    event->acceptProposedAction();
}
