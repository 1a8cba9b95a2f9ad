/*
 * Shows or hides a small dot according to whether the mixer still matches the current scene. A
 * timer, the history's signal and the scene memory's signal all lead to refresh(), which asks the
 * scene memory and touches the widget only when the answer has changed.
 */
#include "history/SceneChangedMark.h"

#include "device/SetupData.h"
#include "history/EditHistory.h"
#include "scenes/SceneMemory.h"

#include <QPainter>
#include <QTimer>

namespace {

constexpr int kSize = 6;
constexpr int kRefreshMs = 1000;

} // namespace

SceneChangedMark::SceneChangedMark(QWidget *beside, SetupData *setup)
    : QWidget(beside->parentWidget()), m_setup(setup), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("SceneChangedMark"));
    // The dot lies over its neighbour's corner, so clicks must pass through to what is below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // right() is the last pixel inside: for a neighbour from 100 to 139 the dot starts at 132 and
    // ends at 137, two pixels short of the edge.
    setGeometry(beside->geometry().right() - kSize - 1, beside->geometry().top() + 2, kSize, kSize);
    setAccessibleName(markText());
    setToolTip(markText());
    // Hidden to agree with m_marked, which starts false; refresh() would otherwise see no change
    // and leave the dot showing.
    hide();
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &SceneChangedMark::refresh);
    m_timer->start();
    if (m_setup && m_setup->history())
        connect(m_setup->history(), &EditHistory::changed, this, &SceneChangedMark::refresh);
    if (SceneMemory *scenes = m_setup ? m_setup->sceneMemory() : nullptr)
        connect(scenes, &SceneMemory::scenesChanged, this, &SceneChangedMark::refresh);
}

QString SceneChangedMark::markText()
{
    return tr("The mixer differs from the scene");
}

void SceneChangedMark::refresh()
{
    SceneMemory *scenes = m_setup ? m_setup->sceneMemory() : nullptr;
    // Nothing is read while another program holds the device or the editor is locked.
    if (!scenes || m_setup->inUseByOther() || m_setup->blind())
        return;
    const bool marked = scenes->mixerDiffersFromCurrentScene();
    if (marked == m_marked)
        return;
    m_marked = marked;
    setVisible(marked);
}

void SceneChangedMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 160, 40)); // the ANLG captions' orange
    painter.drawEllipse(rect());
}
