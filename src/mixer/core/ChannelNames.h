#pragma once

#include "mixer/NameBook.h"

#include <QObject>
#include <QString>

// The live names and colours of the setup, and whether a scene recall brings
// back the names stored with it. Every change is announced by `changed`, so
// strips, tabs, windows and remote clients follow it. User-interface thread.
class ChannelNames : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAllKeys = -1;

    explicit ChannelNames(QObject *parent = nullptr);

    const NameBook &book() const { return m_book; }
    // Replaces every label (a scene recall, the settings file).
    void setBook(const NameBook &book);

    // Renames `key`; an empty name gives the device's name back. Returns why
    // the name is refused (nothing changes then), or an empty text.
    QString rename(int key, const QString &name);
    // A palette index, or NameBook::kNoColour; anything else is ignored.
    void setColour(int key, int colour);
    void resetName(int key) { rename(key, QString()); }

    bool recallWithScenes() const { return m_recallWithScenes; }
    void setRecallWithScenes(bool on);

signals:
    // `key`, or kAllKeys when the whole book was replaced.
    void changed(int key);
    void recallWithScenesChanged(bool on);

private:
    void setLabel(int key, const NameBook::Label &label);

    NameBook m_book;
    bool m_recallWithScenes = true;
};
