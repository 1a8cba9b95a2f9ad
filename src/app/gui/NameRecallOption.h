#pragma once

#include <QObject>

class ChannelNames;
class LabelController;
class ToggleButtonController;
class QWidget;

// The setup view's "Recall names with scenes" switch: a square toggle below
// the editor settings with its caption; on (the default), a scene recall
// brings back the channel and mix names stored with the scene.
class NameRecallOption : public QObject
{
    Q_OBJECT
public:
    // Places the toggle and caption on `page`, whose child it becomes.
    NameRecallOption(QWidget *page, ChannelNames *names);

    ToggleButtonController *toggle() const { return m_toggle; }

    static QString captionText();

private:
    ChannelNames *m_names;
    ToggleButtonController *m_toggle;
    LabelController *m_caption;
};
