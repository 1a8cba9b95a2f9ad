/*
 * Ties a strip's name label, colour band and accessible names to the names book. Edits and menu
 * choices go into ChannelNames, and its changed signal leads back to refresh(), which reads
 * everything from the book again. key() is worked out at each call because a strip can come to
 * show another channel. This class connects only to name changes, so code that switches the
 * channel has to call refresh() itself.
 */
#include "mixer/NameLabelLink.h"

#include "controls/AccessibleGroup.h"
#include "controls/ControlAccessibility.h"
#include "controls/LabelController.h"
#include "device/SetupData.h"
#include "mixer/ChStrip.h"
#include "mixer/ChStripBase.h"
#include "mixer/ChannelNames.h"
#include "mixer/GestureMenu.h"
#include "mixer/MeterController.h"
#include "mixer/NameActions.h"
#include "mixer/NameBand.h"
#include "mixer/NameFit.h"
#include "mixer/NameRules.h"

#include <QFontMetrics>

// The strip must already have its name label, since the constructor reads its geometry and
// connects to it.
NameLabelLink::NameLabelLink(ChStripBase *strip)
    : QObject(strip),
      m_strip(strip),
      m_names(strip->setupData() ? strip->setupData()->channelNames() : nullptr),
      m_band(nullptr)
{
    setObjectName(QStringLiteral("NameLabelLink"));
    LabelController *label = strip->nameLabel();
    // Two pixels just above the name label, across its width.
    const QRect area = label->geometry();
    // With the label at y 100 the band takes rows 97 and 98 and leaves row 99 free.
    m_band = new NameBand(strip, QRect(area.left(), area.top() - 3, area.width(), 2));
    if (!m_names)
        return;
    label->setEditorMaxLength(NameRules::kMaxLength + 4);
    connect(label, &LabelController::edited, this, &NameLabelLink::slotEdited);
    connect(m_names, &ChannelNames::changed, this, [this](int changed) {
        if (changed == ChannelNames::kAllKeys || changed == key())
            refresh();
    });
    GestureMenu::attach(label, [this, label](GestureMenu *menu) {
        NameActions::fill(menu, m_names, key(), [label] { label->startEditing(); });
    });
    refresh();
}

int NameLabelLink::key() const
{
    // -1 stands for a strip that shows no channel; refresh() tests for it before it reads the
    // book.
    return m_strip->showsChannel() ? NameBook::keyOfChannel(m_strip->channelIndex()) : -1;
}

void NameLabelLink::refresh()
{
    LabelController *label = m_strip->nameLabel();
    const int k = key();
    // Set ahead of the early return, so that a strip without a channel or a names book cannot be
    // edited.
    label->setEditable(m_names && k >= 0);
    if (!m_names || k < 0)
        return;
    const NameBook &book = m_names->book();
    label->setText(NameFit::shown(QFontMetrics(label->font()), label->width() - 2, book, k));
    label->setToolTip(book.readerName(k));
    label->setAccessibleName(book.readerName(k));
    label->update();
    m_band->setColour(book.colour(k));
    // The label may have moved since the last refresh; the offset is the one used in the
    // constructor.
    m_band->move(label->x(), label->y() - 3);
    // tr() is called through the other class so that the text is looked up in that class's
    // translation context.
    AccessibleGroup::mark(m_strip, BaseStrip::tr("%1 strip").arg(book.readerName(k)));
    // Only a ChStrip has its meter named; for other strips the cast gives null.
    if (const auto *strip = qobject_cast<ChStrip *>(m_strip))
        strip->meter()->setAccessibleName(MeterController::tr("%1 meter").arg(book.readerName(k)));
    ControlAccessibility::notifyTextChanged(label);
}

// An accepted rename comes back through the changed signal, so only a refusal needs a refresh from
// here.
void NameLabelLink::slotEdited(const QString &text)
{
    // A refused name leaves the label showing the name the book still has.
    if (!NameActions::applyEdit(m_strip->window(), m_names, key(), text))
        refresh();
}
