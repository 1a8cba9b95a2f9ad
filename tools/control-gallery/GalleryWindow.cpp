/*
 * Lays out the skinned controls in one fixed-size window, at hard-coded pixel positions and
 * without layouts. The constructor darkens the background and then runs four builders. The strip
 * and section builders bind most of their controls to device parameters through the memory API,
 * while the list and mode builders work with local sample data. The first two also collect their
 * dials and faders in m_knobs and m_faders, which the mode selectors walk later to change how the
 * mouse drives them. Widgets are created with the window as parent, so Qt deletes them with it.
 */
#include "GalleryWindow.h"

#include "controls/ButtonGroup.h"
#include "controls/CDial.h"
#include "controls/ComboBoxController.h"
#include "controls/CustomComboBoxController.h"
#include "controls/CustomLineEdit.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/LabelController.h"
#include "controls/ListBox.h"
#include "controls/PopupMenuBoxController2.h"
#include "controls/PushButtonController.h"
#include "controls/ScrollBarController.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/SkinPixmaps.h"
#include "controls/TextSliderController.h"
#include "controls/ToggleButtonController.h"

#include <QLabel>

namespace {

// Parameter ids of the device (input channel 1 is parameter channel 0).
constexpr quint16 kPhase = 2;
constexpr quint16 kHpf = 3;
constexpr quint16 kSoloMix1 = 7;
constexpr quint16 kOnMix1 = 11;
constexpr quint16 kFaderMix1 = 16;
constexpr quint16 kSend = 20;
constexpr quint16 kPanMix1 = 21;
// The master has an id of its own, so binding it on parameter channel 0 does not clash with input
// 1, which uses channel 0 of kFaderMix1.
constexpr quint16 kMasterFaderMix1 = 48;
constexpr quint16 kReverbType = 105;
constexpr quint16 kReverbTime = 106;
constexpr quint16 kOutputLevel = 73;

// A little lighter than the window's own (24, 24, 24), so value fields and popup boxes stand out
// from the background.
const QColor kPanel(38, 38, 38);
const QColor kFieldText(Qt::white);

// Returns the field unbound, and the caller binds it to the same id and channel as the knob or
// fader beside it. The limits passed here should equal that control's range: the pan dial and its
// field both take -16 to 16.
TextSliderController *valueField(QWidget *parent, const QRect &rect, int minimum, int maximum)
{
    auto *field = new TextSliderController(parent, rect);
    field->setBackgroundColour(kPanel);
    field->setAlignment(Qt::AlignCenter);
    field->setLocalRange(minimum, maximum);
    return field;
}

// The label is only moved, never resized, so Qt fits it to its text when it is first shown. The
// colour goes into a copy of the palette, since palette() gives read-only access.
QLabel *caption(QWidget *parent, const QString &text, const QPoint &at)
{
    auto *label = new QLabel(text, parent);
    label->move(at);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(167, 167, 167));
    label->setPalette(palette);
    return label;
}

} // namespace

// The window keeps no copy of memoryApi; it only passes it on to the two builders that bind
// parameters.
GalleryWindow::GalleryWindow(kxdriver::IMemoryApi *memoryApi, const QString &deviceName)
{
    setWindowTitle(tr("KX460 control gallery - %1").arg(deviceName));
    // Children have absolute positions and would not follow a resize. The lowest one, the scroll
    // bar, ends at x 750 and y 535, so a smaller window would start to cut it off.
    setFixedSize(760, 560);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(24, 24, 24));
    setPalette(palette);
    setAutoFillBackground(true);
    // A click on the bare background takes the keyboard focus, which lets a text field being
    // edited lose it.
    setFocusPolicy(Qt::ClickFocus);
    buildStrip(memoryApi);
    buildSection(memoryApi);
    buildLists();
    buildModes();
}

// Builds the column for input 1. A knob or fader and the value field under it are not connected by
// any signal here; what they share is the bound parameter, so both bindings must name the same id
// and channel.
void GalleryWindow::buildStrip(kxdriver::IMemoryApi *memoryApi)
{
    caption(this, tr("Input 1, mix 1"), QPoint(10, 8));
    auto *hpf =
        new ToggleButtonController(this, QPoint(25, 40), QStringLiteral(":/images/kx_btn_hpf.png"));
    hpf->setToolTip(tr("HPF"));
    hpf->bindParameter(kHpf, 0, memoryApi);
    auto *phase = new ToggleButtonController(this, QPoint(25, 66),
                                             QStringLiteral(":/images/kx_btn_phase.png"));
    phase->setToolTip(tr("Phase"));
    phase->bindParameter(kPhase, 0, memoryApi);

    // Not bound to a parameter, unlike the reverb type box in buildSection, so the two entries are
    // samples only.
    auto *insert = new PopupMenuBoxController2(this, QRect(3, 94, 43, 11), 15, 1);
    insert->addItem(QStringLiteral("INS.FX"));
    insert->addItem(QStringLiteral("MON.FX"));
    insert->setCurrentIndex(0, false);
    insert->setListOffset(QPoint(0, 1));
    // The reverb type box sets the same seven colours to the same values. Change both places
    // together to keep the popups alike.
    insert->colours().background = kPanel;
    insert->colours().text = Qt::white;
    insert->colours().itemBackground = Qt::black;
    insert->colours().highlightedBackground = QColor(16, 155, 190);
    insert->colours().itemText = QColor(153, 153, 153);
    insert->colours().highlightedText = Qt::white;
    insert->colours().listBackground = Qt::black;

    auto *send =
        new DialController(this, QRect(10, 115, 28, 28), QStringLiteral(":/images/kx_knob_wh.png"));
    // The dials in this window are set up in one order: range first, then the image count, and
    // updateDial last, once the settings it depends on are in place.
    send->dial()->setRange(0, 127);
    send->dial()->setNSubImages(121);
    send->dial()->updateDial();
    send->setToolTip(tr("Reverb Send"));
    send->bindParameter(kSend, 0, memoryApi);
    // Only dials added to m_knobs follow the knob mode selector in buildModes. One left out would
    // keep its mouse mode when the others change.
    m_knobs << send;
    valueField(this, QRect(1, 148, 46, 10), 0, 127)->bindParameter(kSend, 0, memoryApi);

    auto *pan =
        new DialController(this, QRect(12, 170, 28, 28), QStringLiteral(":/images/kx_knob_wh.png"));
    // Range and arc are both symmetric around zero, which puts centre pan in the middle of the
    // arc. Spread evenly, the 32 steps from -16 to 16 over 180 degrees come to about 5.6 degrees
    // each.
    pan->dial()->setRange(-16, 16);
    pan->dial()->setMinimumDegree(-90);
    pan->dial()->setMaximumDegree(90);
    pan->dial()->setNSubImages(121);
    pan->dial()->updateDial();
    pan->setToolTip(tr("Pan"));
    pan->bindParameter(kPanMix1, 0, memoryApi);
    m_knobs << pan;
    valueField(this, QRect(4, 205, 42, 10), -16, 16)->bindParameter(kPanMix1, 0, memoryApi);

    auto *mute = new SimpleToggleButtonController(this, QPoint(4, 225),
                                                  QStringLiteral(":/images/kx_btn_mute.png"));
    // The bound parameter says that the channel is on, while the button says that it is muted, so
    // its sense is reversed. Solo below needs no such turn.
    mute->setInverted(true);
    mute->setToolTip(tr("Mute"));
    mute->bindParameter(kOnMix1, 0, memoryApi);
    auto *solo = new SimpleToggleButtonController(this, QPoint(4, 251),
                                                  QStringLiteral(":/images/kx_btn_solo.png"));
    solo->setToolTip(tr("Solo"));
    solo->bindParameter(kSoloMix1, 0, memoryApi);

    auto *fader = new FaderController(this, QRect(32, 220, 16, 163), QString(),
                                      QStringLiteral(":/images/kx_fdr_silver.png"));
    fader->setInverted(true);
    fader->setToolTip(tr("Fader"));
    fader->bindParameter(kFaderMix1, 0, memoryApi);
    // The fader is also the context object, so the connection ends with it and the captured
    // pointer cannot outlive it. The master fader resets to the same 103.
    connect(fader, &FaderController::doubleClicked, fader, [fader] { fader->setValue(103); });
    m_faders << fader;
    // No range is set on the fader here, so the field's 0 to 127 has to agree with the range
    // FaderController has by itself. The same holds for the master.
    valueField(this, QRect(1, 385, 48, 10), 0, 127)->bindParameter(kFaderMix1, 0, memoryApi);

    // Has text but no parameter binding, so a rename is not tied to the device by anything set up
    // here.
    auto *name = new LabelController(this, QRect(1, 400, 48, 10));
    name->setText(QStringLiteral("ANLG 1"));
    name->setAlignment(Qt::AlignCenter);
    name->setTextColour(QColor(167, 167, 167));
    name->setEditable(true);
    name->setToolTip(tr("Channel name (double-click to rename)"));
}

void GalleryWindow::buildSection(kxdriver::IMemoryApi *memoryApi)
{
    caption(this, tr("Master and reverb"), QPoint(90, 8));
    auto *type = new PopupMenuBoxController2(this, QRect(100, 40, 43, 11), 15, 1);
    // Entries are told apart by position: HALL is 0, ROOM 1, PLATE 2. Inserting one in the middle
    // would shift those after it under the bound parameter. The names are deliberately plain
    // Latin-1 and do not go through tr().
    for (const char *name : {"HALL", "ROOM", "PLATE"})
        type->addItem(QString::fromLatin1(name));
    type->setListOffset(QPoint(0, 1));
    type->colours().background = kPanel;
    type->colours().text = Qt::white;
    type->colours().itemBackground = Qt::black;
    type->colours().highlightedBackground = QColor(16, 155, 190);
    type->colours().itemText = QColor(153, 153, 153);
    type->colours().highlightedText = Qt::white;
    type->colours().listBackground = Qt::black;
    type->bindParameter(kReverbType, 0, memoryApi);

    auto *time = new DialController(this, QRect(100, 70, 25, 25),
                                    QStringLiteral(":/images/kx_knob_s_wh.png"));
    time->dial()->setRange(0, 69);
    time->dial()->setNSubImages(121);
    time->dial()->updateDial();
    time->setToolTip(tr("Reverb Time"));
    time->bindParameter(kReverbTime, 0, memoryApi);
    m_knobs << time;
    valueField(this, QRect(95, 100, 32, 10), 0, 69)->bindParameter(kReverbTime, 0, memoryApi);

    auto *master = new FaderController(this, QRect(110, 220, 16, 163), QString(),
                                       QStringLiteral(":/images/kx_fdr_red.png"));
    master->setInverted(true);
    master->setToolTip(tr("Master fader"));
    master->bindParameter(kMasterFaderMix1, 0, memoryApi);
    connect(master, &FaderController::doubleClicked, master, [master] { master->setValue(103); });
    m_faders << master;
    valueField(this, QRect(95, 385, 48, 10), 0, 127)->bindParameter(kMasterFaderMix1, 0, memoryApi);

    // Gets no text here. It is bound to the same parameter as the knob above it, and its content
    // is left to that binding.
    auto *level = new LabelController(this, QRect(160, 100, 60, 13));
    level->setTextColour(QColor(167, 167, 167));
    level->setAlignment(Qt::AlignCenter);
    level->setToolTip(tr("Output 1/2 level"));
    level->bindParameter(kOutputLevel, 0, memoryApi);
    auto *levelKnob =
        new DialController(this, QRect(175, 60, 28, 28), QStringLiteral(":/images/kx_knob_bk.png"));
    levelKnob->dial()->setRange(0, 127);
    levelKnob->dial()->setNSubImages(121);
    levelKnob->dial()->updateDial();
    levelKnob->setToolTip(tr("Output 1/2 level"));
    levelKnob->bindParameter(kOutputLevel, 0, memoryApi);
    m_knobs << levelKnob;

    // The mix tabs: an exclusive group.
    auto *tabs = new ButtonGroup(this);
    // The tabs stand 36 pixels apart, at y 40, 76, 112 and 148, and are named MIX 1 to MIX 4. They
    // are bound to no parameter.
    for (int i = 0; i < 4; ++i) {
        auto *tab = new ToggleButtonController(this, QPoint(240, 40 + 36 * i),
                                               QStringLiteral(":/images/kx_output_tab.png"), true);
        tab->setText(tr("MIX %1").arg(i + 1));
        tabs->addButton(tab);
    }
    // Comes after the loop because index 0 refers to a button already in the group; MIX 1 starts
    // selected.
    tabs->selectIndex(0);
}

// Takes no memory API: the entries are made up here and none of these controls is bound to the
// device.
void GalleryWindow::buildLists()
{
    caption(this, tr("Lists"), QPoint(320, 8));
    auto *rate =
        new ComboBoxController(this, QRect(320, 40, 143, 20), QPoint(124, 0),
                               QStringLiteral(":/images/kx_btn_pulldown.png"), 15, 1, true);
    for (const char *name : {"44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz"})
        rate->addItem(QString::fromLatin1(name));
    rate->setListOffset(QPoint(0, 1));
    rate->colours().text = Qt::white;
    rate->colours().disabledText = QColor(122, 122, 122);
    rate->colours().itemBackground = Qt::black;
    rate->colours().highlightedBackground = QColor(16, 155, 190);
    rate->colours().itemText = QColor(153, 153, 153);
    rate->colours().highlightedText = Qt::white;
    rate->colours().listBackground = Qt::white;
    // Positions count from 0, so this shows 48 kHz. The entries have to be added first.
    rate->setCurrentIndex(1, false);

    auto *presets =
        new CustomComboBoxController(this, QRect(320, 70, 185, 20), QPoint(165, 0),
                                     QStringLiteral(":/images/kx_btn_pulldown.png"), 15, 1, true);
    // The frame is as wide as the box, 185. The two inner rectangles must stay inside it and
    // apart: the first ends at x 170, the second runs from 172 to 184, and both end at y 164 of
    // 170.
    presets->setListFrameGeometry(
        QSize(185, 170), QRect(0, 5, 170, 159), QRect(172, 5, 12, 159),
        QStringLiteral(":/images/iom_nsw_scr_up_1.png"),
        QStringLiteral(":/images/iom_nsw_scr_dow_1.png"), QStringLiteral(":/images/iom_skb_up.png"),
        QStringLiteral(":/images/iom_skb_dow.png"), QStringLiteral(":/images/iom_skb_mid.png"),
        QStringLiteral(":/images/iom_skb_gap.png"));
    presets->colours().text = Qt::white;
    presets->colours().itemBackground = Qt::black;
    presets->colours().highlightedBackground = QColor(16, 155, 190);
    presets->colours().itemText = QColor(153, 153, 153);
    presets->colours().highlightedText = Qt::white;
    presets->colours().listBackground = Qt::black;
    presets->setEditable(true);
    // Thirty entries would get about 5 pixels each in an area 159 high, so the open list has to
    // scroll.
    for (int i = 1; i <= 30; ++i)
        presets->addItem(tr("Preset %1").arg(i));

    // The name avoids plain "slots", which Qt's headers define as a macro unless keywords are
    // turned off.
    auto *sceneSlots = new ListBox(this, QRect(320, 110, 189, 320));
    // Within a row the first rectangle ends at x 21 and the second runs from 26 to 186, inside the
    // list's width of 189. Twenty scenes in a height of 320 leave 16 pixels a row, one more than
    // the 15 of the first rectangle.
    sceneSlots->setItemPicture(QStringLiteral(":/images/iom_bak_textbox_store.png"), QPoint(0, 0),
                               QRect(0, 0, 21, 15), QRect(26, 1, 160, 13), 1);
    sceneSlots->setItemTextColour(QColor(153, 153, 153));
    sceneSlots->setHighlightedTextColour(Qt::white);
    sceneSlots->setEditable(true);
    for (int i = 1; i <= 20; ++i)
        sceneSlots->addItem(tr("Scene %1").arg(i));

    auto *editor = new NS_KXUtilities::CustomLineEdit(this);
    editor->setGeometry(540, 40, 190, 20);
    editor->setText(tr("Right-click me"));

    auto *push = new PushButtonController(this, QPoint(540, 80),
                                          QStringLiteral(":/images/kx_btn_ok.png"), true);
    push->setToolTip(tr("OK"));
}

// Both selectors act on the controls gathered by buildStrip and buildSection. Their handlers read
// the lists at the moment of a choice, so controls added later would be included as well.
void GalleryWindow::buildModes()
{
    caption(this, tr("Knob and fader modes"), QPoint(540, 120));
    auto *knobMode =
        new ComboBoxController(this, QRect(540, 150, 143, 20), QPoint(124, 0),
                               QStringLiteral(":/images/kx_btn_pulldown.png"), 15, 1, true);
    knobMode->addItem(tr("Circular"));
    knobMode->addItem(tr("Linear"));
    // Set before the connection below, so the handler does not run for it. The dials keep the mode
    // they were created with until the user picks an entry.
    knobMode->setCurrentIndex(0, false);
    knobMode->colours().text = Qt::white;
    knobMode->colours().itemBackground = Qt::black;
    knobMode->colours().highlightedBackground = QColor(16, 155, 190);
    knobMode->colours().itemText = QColor(153, 153, 153);
    knobMode->colours().highlightedText = Qt::white;
    // Position 0, Circular, gives the circular mode and any other position the linear one, so the
    // order of the entries matters. std::as_const keeps the loop from detaching the Qt list, which
    // would copy it if it were shared.
    connect(knobMode, &ItemSelector::selected, this, [this](int index) {
        for (DialController *knob : std::as_const(m_knobs))
            knob->dial()->setMouseMode(index == 0 ? CDial::kCircularAbsolute : CDial::kLinear);
    });

    auto *faderMode =
        new ComboBoxController(this, QRect(540, 180, 143, 20), QPoint(124, 0),
                               QStringLiteral(":/images/kx_btn_pulldown.png"), 15, 1, true);
    faderMode->addItem(tr("Touch"));
    faderMode->addItem(tr("Jump"));
    faderMode->setCurrentIndex(0, false);
    faderMode->colours().text = Qt::white;
    faderMode->colours().itemBackground = Qt::black;
    faderMode->colours().highlightedBackground = QColor(16, 155, 190);
    faderMode->colours().itemText = QColor(153, 153, 153);
    faderMode->colours().highlightedText = Qt::white;
    // The position is passed on unchanged as the mouse mode, Touch as 0 and Jump as 1. The entries
    // must therefore stay in the order of FaderController's mode numbers.
    connect(faderMode, &ItemSelector::selected, this, [this](int index) {
        for (FaderController *fader : std::as_const(m_faders))
            fader->setMouseMode(index);
    });

    auto *strips = new ScrollBarController(this);
    strips->setOrientation(Qt::Horizontal);
    strips->setGeometry(10, 520, 740, 15);
    strips->setLeftButtonPixmap(
        SkinPixmaps::pixmap(QStringLiteral(":/images/kx_btn_ch_select_l.png")));
    strips->setRightButtonPixmap(
        SkinPixmaps::pixmap(QStringLiteral(":/images/kx_btn_ch_select_r.png")));
    strips->setHandlePixmap(
        SkinPixmaps::pixmap(QStringLiteral(":/images/kx_serectbar_460_meter.png")));
    // Both ends count, so 0 to 8 gives nine positions, and a page step moves by one of them.
    // Nothing is connected to the bar, so no strip scrolls with it.
    strips->setRange(0, 8);
    strips->setPageStep(1);
    strips->setToolTip(tr("Strip scroll bar"));
}
