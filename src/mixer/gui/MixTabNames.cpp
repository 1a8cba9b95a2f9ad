/*
 * Puts the names and colours of a names book onto the mix tabs. The constructor gives each tab a
 * band, attaches the right-click menu and draws the first state; later updates arrive through
 * ChannelNames::changed, which calls refresh(). Renaming opens an editor over the tab and hands
 * the text to NameActions::applyEdit(), so nothing here writes a new name straight to a tab. With
 * a null names book the bands stay hidden and the captions are left alone.
 */
#include "mixer/MixTabNames.h"

#include "app/SharedFonts.h"
#include "controls/ControlAccessibility.h"
#include "controls/CustomLineEdit.h"
#include "controls/InlineEditor.h"
#include "controls/ToggleButtonController.h"
#include "mixer/ChannelNames.h"
#include "mixer/GestureMenu.h"
#include "mixer/NameActions.h"
#include "mixer/NameBand.h"
#include "mixer/NameFit.h"
#include "mixer/NameRules.h"

#include <QFontMetrics>

namespace {

// Pixels kept free on each side of the caption when its fit is measured.
constexpr int kCaptionMargin = 4;

} // namespace

// The parent is taken from the first tab, so an empty list gives an object without a parent, which
// its creator then has to own.
MixTabNames::MixTabNames(const QList<ToggleButtonController *> &tabs, ChannelNames *names)
    : QObject(tabs.isEmpty() ? nullptr : tabs.first()->parentWidget()), m_tabs(tabs), m_names(names)
{
    setObjectName(QStringLiteral("MixTabNames"));
    for (int mix = 0; mix < m_tabs.size(); ++mix) {
        ToggleButtonController *tab = m_tabs[mix];
        // Along the foot of the tab, inside its frame.
        const QRect area = tab->geometry();
        // The band is a sibling of the tab, so the rectangle is in the parent's coordinates. A tab
        // 36 pixels high at y 0 has bottom() 35, which puts the band on rows 31 and 32.
        m_bands << new NameBand(tab->parentWidget(),
                                QRect(area.left() + 3, area.bottom() - 4, area.width() - 8, 2));
        if (!m_names)
            continue;
        GestureMenu::attach(tab, [this, mix](GestureMenu *menu) {
            NameActions::fill(menu, m_names, NameBook::keyOfMix(mix),
                              [this, mix] { startRenaming(mix); });
        });
        refresh(mix);
    }
    if (m_names)
        connect(m_names, &ChannelNames::changed, this, [this](int key) {
            // A change to a single key redraws the one tab it belongs to; a key that matches no
            // mix touches none.
            for (int mix = 0; mix < m_tabs.size(); ++mix) {
                if (key == ChannelNames::kAllKeys || key == NameBook::keyOfMix(mix))
                    refresh(mix);
            }
        });
}

void MixTabNames::startRenaming(int mix)
{
    // value() yields null for an index outside the list, so a wrong mix number does nothing.
    ToggleButtonController *tab = m_tabs.value(mix);
    if (!tab || !m_names)
        return;
    InlineEditor::Look look;
    look.alignment = Qt::AlignCenter;
    look.maxLength = NameRules::kMaxLength + 4;
    look.font = tab->font();
    look.text = Qt::white;
    look.background = QColor(38, 38, 38);
    const int key = NameBook::keyOfMix(mix);
    auto *editor = InlineEditor::create(tab, tab->rect().adjusted(2, 8, -2, -8),
                                        m_names->book().displayName(key), look);
    editor->setObjectName(QStringLiteral("MixNameEditor"));
    // Hiding the editor moves the focus, which can make it emit editingFinished again. The
    // visibility test drops that second signal, so the edit is applied once.
    connect(editor, &QLineEdit::editingFinished, this, [this, editor, tab, key] {
        if (!editor->isVisible())
            return;
        editor->hide();
        // The editor is still emitting its signal and its text is read on the next line, so it may
        // only be deleted later.
        editor->deleteLater();
        NameActions::applyEdit(tab->window(), m_names, key, editor->text());
    });
}

void MixTabNames::refresh(int mix)
{
    ToggleButtonController *tab = m_tabs.value(mix);
    if (!tab || !m_names)
        return;
    const int key = NameBook::keyOfMix(mix);
    const NameBook &book = m_names->book();
    // The tab's wide caption font where the name fits it, else the panel's
    // narrower one; the device's name where neither takes it.
    const int width = tab->width() - 2 * kCaptionMargin;
    const QString wide = NameFit::shown(QFontMetrics(SharedFonts::expanded8()), width, book, key);
    const QString narrow = NameFit::shown(QFontMetrics(SharedFonts::regular8()), width, book, key);
    // NameFit returns the device's name when the user's name is too wide. On a tab 49 pixels wide
    // 41 remain: a name of 50 pixels in the wide font and 40 in the narrow one switches to the
    // narrow font.
    const bool useNarrow = wide != book.displayName(key) && narrow == book.displayName(key);
    tab->setFont(useNarrow ? SharedFonts::regular8() : SharedFonts::expanded8());
    tab->setText(useNarrow ? narrow : wide);
    const bool named = !book.name(key).isEmpty();
    tab->setToolTip(named ? book.readerName(key) : QString());
    tab->setAccessibleName(named ? book.readerName(key) : tr("Mix %1").arg(mix + 1));
    tab->update();
    // Each band is appended before the constructor first refreshes its tab, so both lists share
    // the index.
    m_bands[mix]->setColour(book.colour(key));
    ControlAccessibility::notifyTextChanged(tab);
}
