/*
 * Holds the live name book and announces what changes in it. rename() and setColour() check their
 * input, change one field in a copy of the key's label and pass it to setLabel(), which stores it
 * and signals only when it differs.
 */
#include "mixer/ChannelNames.h"

#include "mixer/NamePalette.h"
#include "mixer/NameRules.h"

ChannelNames::ChannelNames(QObject *parent) : QObject(parent) {}

void ChannelNames::setBook(const NameBook &book)
{
    if (book == m_book)
        return;
    m_book = book;
    emit changed(kAllKeys);
}

QString ChannelNames::rename(int key, const QString &name)
{
    if (!NameBook::isKey(key))
        return {};
    if (const QString problem = NameRules::problem(name); !problem.isEmpty())
        return problem;
    // Starting from the current label keeps the colour when only the name changes.
    NameBook::Label label = m_book.label(key);
    label.name = NameRules::normalised(name);
    setLabel(key, label);
    return {};
}

void ChannelNames::setColour(int key, int colour)
{
    if (!NameBook::isKey(key) || (colour != NameBook::kNoColour && !NamePalette::isColour(colour)))
        return;
    NameBook::Label label = m_book.label(key);
    label.colour = colour;
    setLabel(key, label);
}

void ChannelNames::setRecallWithScenes(bool on)
{
    if (on == m_recallWithScenes)
        return;
    m_recallWithScenes = on;
    emit recallWithScenesChanged(on);
}

void ChannelNames::setLabel(int key, const NameBook::Label &label)
{
    // An unchanged label stays silent, so a listener that writes back the same value doesn't start
    // a loop.
    if (m_book.label(key) == label)
        return;
    m_book.setLabel(key, label);
    emit changed(key);
}
