/*
 * Turns clicks, shortcuts and drags on the mix tabs into a selected mix or a copy between two
 * mixes. A selection goes from the tab group into SetupData and returns through
 * slotOutputChannelChanged(), which blocks the group's signals so that the circle ends there. A
 * press may open the frame and records the pointer, a drag past the threshold sets m_dragging, and
 * the release clears both before it asks about copying. Without SetupData the tabs still switch,
 * but no mix is set or copied.
 */
#include "mixer/OutputUnit.h"

#include "controls/AccessibleGroup.h"

#include "app/MyMessageBox.h"
#include "app/SharedFonts.h"
#include "controls/ToggleButtonController.h"
#include "device/SetupData.h"
#include "mixer/MixTabNames.h"
#include "mixer/OutputTabGroup.h"
#include "mixer/TabPage.h"

#include <QApplication>
#include <QCursor>
#include <QShortcut>
#include <QThread>

namespace {

constexpr int kTabPitch = 36;
constexpr int kMixerView = 0;
const char kTabImage[] = ":/images/kx_output_tab.png";

// Guards the override cursor calls, which belong to the application's own thread.
bool onUiThread()
{
    return QThread::currentThread() == qApp->thread();
}

} // namespace

OutputUnit::OutputUnit(QWidget *parent, SetupData *setupData)
    : QWidget(parent), m_tabGroup(new OutputTabGroup(this)), m_setupData(setupData)
{
    setObjectName(QStringLiteral("OutputUnit"));
    AccessibleGroup::mark(this, tr("Mixes"));
    resize(49, 142);

    for (int i = 0; i < kTabs; ++i) {
        auto *tab = new ToggleButtonController(this, QPoint(0, kTabPitch * i),
                                               QString::fromLatin1(kTabImage), true);
        tab->setObjectName(QStringLiteral("MixTab%1").arg(i + 1));
        tab->setText(QStringLiteral("MIX %1").arg(i + 1));
        tab->setFont(SharedFonts::expanded8());
        tab->setAccessibleName(tr("Mix %1").arg(i + 1));
        tab->setAccessibleRole(QAccessible::PageTab);
        m_tabGroup->addButton(tab);
    }
    // Done before buttonChanged is connected, so building the tabs does not write mix 0 into
    // SetupData.
    m_tabGroup->selectIndex(0);
    QList<ToggleButtonController *> tabs;
    for (int i = 0; i < kTabs; ++i)
        tabs << tab(i);
    // Built after the default captions are set, because its constructor replaces them with what
    // the names book holds.
    m_tabNames = new MixTabNames(tabs, m_setupData ? m_setupData->channelNames() : nullptr);

    void (OutputUnit::*const select[kTabs])() = {&OutputUnit::selectOut1, &OutputUnit::selectOut2,
                                                 &OutputUnit::selectOut3, &OutputUnit::selectOut4};
    for (int i = 0; i < kTabs; ++i) {
        // The digit keys have consecutive codes, so i = 2 gives Ctrl+3. Each shortcut takes the
        // same way through the group as a click.
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), this);
        connect(shortcut, &QShortcut::activated, this, select[i]);
    }

    connect(m_tabGroup, &OutputTabGroup::buttonChanged, this,
            &OutputUnit::slotOutputRadioButtonChanged);
    connect(m_tabGroup, &OutputTabGroup::buttonPressed, this,
            &OutputUnit::slotOutputRadioButtonPressed);
    connect(m_tabGroup, &OutputTabGroup::buttonReleased, this,
            &OutputUnit::slotOutputRadioButtonReleased);
    connect(m_tabGroup, &OutputTabGroup::mouseEntered, this,
            &OutputUnit::slotOutputRadioButtonMouseEntered);
    connect(m_tabGroup, &OutputTabGroup::mouseLeaved, this,
            &OutputUnit::slotOutputRadioButtonMouseLeaved);
    connect(m_tabGroup, &OutputTabGroup::mouseDrag, this,
            &OutputUnit::slotOutputRadioButtonMouseDrag);
    if (m_setupData)
        connect(m_setupData, &SetupData::outputChannelChanged, this,
                &OutputUnit::slotOutputChannelChanged);
}

ToggleButtonController *OutputUnit::tab(int index) const
{
    return m_tabGroup->button(index);
}

void OutputUnit::slotOutputRadioButtonChanged(int index)
{
    if (m_setupData)
        m_setupData->setOutputChannel(index);
}

void OutputUnit::slotOutputRadioButtonPressed(int index)
{
    // A frame is made only when none is left from an earlier press and the mixer view is showing.
    if (!m_tabPage && m_setupData && m_setupData->viewType() == kMixerView) {
        m_tabPage = new TabPage(window(), index, m_setupData->dispSize());
        m_tabPage->show();
        m_tabPage->raise();
    }
    // Recorded in screen coordinates and in each view, since dragging works without the frame too.
    m_pressPos = QCursor::pos();
}

void OutputUnit::slotOutputRadioButtonMouseEntered(int)
{
    // The frame exists only between press and release, so moving over a tab with no button held
    // changes nothing.
    if (m_tabPage)
        m_tabPage->show();
}

void OutputUnit::slotOutputRadioButtonMouseLeaved(int)
{
    if (m_tabPage)
        m_tabPage->hide();
}

void OutputUnit::slotOutputRadioButtonMouseDrag(int)
{
    // Keeps a slightly shaky click from counting as a drag. With a start distance of 10, a move of
    // 6 across and 5 down adds up to 11 and counts.
    if ((QCursor::pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Override cursors are stacked, so one is pushed at the start of a drag to match the single
    // restore on release.
    if (!m_dragging && onUiThread())
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    m_dragging = true;
}

void OutputUnit::slotOutputRadioButtonReleased(int index)
{
    if (m_tabPage) {
        m_tabPage->close();
        // Cleared at once, so that the next press builds a new frame for its own tab.
        m_tabPage = nullptr;
    }
    if (!m_dragging)
        return;
    // Cleared before the exits below, so that a cancelled copy leaves no drag pending.
    m_dragging = false;

    // The target is read before the question opens, because answering it moves the pointer.
    const int target = tabUnderPointer(index);
    // Restored ahead of the returns below; a drop beside the tabs would otherwise keep the hand
    // cursor.
    if (onUiThread())
        QApplication::restoreOverrideCursor();
    if (target < 0)
        return;

    const QString text =
        tr("Copy Mix %1 settings to Mix %2 settings?").arg(index + 1).arg(target + 1);
    if (MyMessageBox::question(this, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    copyMix(index, target);
}

int OutputUnit::tabUnderPointer(int held) const
{
    // The tabs are children of this widget, so their geometry can be compared once the pointer is
    // in its coordinates.
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    for (int j = 0; j < m_tabGroup->count(); ++j) {
        // Skipping the held tab makes a drag that ends where it began return -1, and nothing is
        // copied.
        if (j != held && m_tabGroup->button(j)->geometry().contains(pointer))
            return j;
    }
    return -1;
}

void OutputUnit::copyMix(int from, int to)
{
    if (!m_setupData)
        return;
    const bool ui = onUiThread();
    if (ui)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_setupData->copyMix(from, to);
    if (ui)
        QApplication::restoreOverrideCursor();
}

void OutputUnit::selectOut(int index)
{
    // Goes through the group rather than SetupData, so the tab and the mix change together.
    if (m_tabGroup->button(index))
        m_tabGroup->selectIndex(index);
}

void OutputUnit::selectOut1()
{
    selectOut(0);
}

void OutputUnit::selectOut2()
{
    selectOut(1);
}

void OutputUnit::selectOut3()
{
    selectOut(2);
}

void OutputUnit::selectOut4()
{
    selectOut(3);
}

void OutputUnit::slotOutputChannelChanged(int index)
{
    if (!m_tabGroup->button(index))
        return;
    // Unblocked, selectIndex() could emit buttonChanged and send the index back to SetupData. The
    // earlier state is restored instead of false, so a block set by a caller stays in force.
    const bool wasBlocked = m_tabGroup->blockSignals(true);
    m_tabGroup->selectIndex(index);
    m_tabGroup->blockSignals(wasBlocked);
}
