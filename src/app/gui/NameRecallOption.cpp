/*
 * Ties a toggle to the recall setting of the channel names in both directions: switching it sets
 * the names' setting, and a change reported by the names updates the toggle. The toggle takes its
 * first state before either connection exists, so that setting it up does not write back to the
 * names.
 */
#include "app/NameRecallOption.h"

#include "app/SharedFonts.h"
#include "controls/LabelController.h"
#include "controls/ToggleButtonController.h"
#include "mixer/ChannelNames.h"

#include <QWidget>

namespace {

// In the page's title band, left of the MIDI CONTROL and REMOTE CONTROL keys:
// the editor settings box below is full.
constexpr QPoint kTogglePos(214, 14);
// Starts 25 pixels right of the toggle's left edge (239 against 214), with the same top of 14.
constexpr QRect kCaptionArea(239, 14, 166, 20);

} // namespace

NameRecallOption::NameRecallOption(QWidget *page, ChannelNames *names)
    : QObject(page),
      m_names(names),
      m_toggle(new ToggleButtonController(page, kTogglePos,
                                          QStringLiteral(":/images/kx_btn_square.png"), true)),
      m_caption(new LabelController(page, kCaptionArea))
{
    setObjectName(QStringLiteral("NameRecallOption"));
    m_toggle->setObjectName(QStringLiteral("RecallNamesToggle"));
    // The toggle is built from a picture, so the caption's text also names it for assistive tools.
    m_toggle->setAccessibleName(captionText());
    m_caption->setObjectName(QStringLiteral("RecallNamesCaption"));
    m_caption->setText(captionText());
    m_caption->setFont(SharedFonts::bold10());
    m_caption->setTextColour(QColor(167, 167, 167));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without channel names the toggle is disabled and nothing is connected, so the null pointer
    // is not used below.
    if (!m_names) {
        m_toggle->setEnabled(false);
        return;
    }
    m_toggle->setChecked(m_names->recallWithScenes());
    connect(m_toggle, &ToggleButtonController::toggled, m_names,
            &ChannelNames::setRecallWithScenes);
    connect(m_names, &ChannelNames::recallWithScenesChanged, m_toggle,
            [this](bool on) { m_toggle->setChecked(on); });
}

QString NameRecallOption::captionText()
{
    return tr("Recall names with scenes");
}
