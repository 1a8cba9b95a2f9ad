#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

// Quick keyboard ways through the main window, beside Tab's one stop at a
// time: F6 and Shift+F6 move between the tool area, the strips and the master
// section; Ctrl+Right and Ctrl+Left move to the same control of the next or
// previous strip (fader to fader, mute to mute); Ctrl+M goes to the master
// section's fader. Only controls the current view shows are reached.
class SectionNavigation : public QObject
{
    Q_OBJECT

public:
    // `sections` gives the sections in F6 order (the views change them);
    // `strips` holds the strips (the mixer row); `master` is the master
    // section.
    using Sections = std::function<QList<QWidget *>()>;
    SectionNavigation(QWidget *window, Sections sections, QWidget *strips, QWidget *master);

    void nextSection(bool forward);
    void neighbourStrip(bool right);
    void goToMaster();

    // The first control of `area` that Tab would stop at, or null.
    static QWidget *firstStop(QWidget *area);

private:
    static int sectionOf(const QList<QWidget *> &sections, const QWidget *widget);
    QList<QWidget *> shownStrips() const;

    QPointer<QWidget> m_window;
    Sections m_sections;
    QPointer<QWidget> m_strips;
    QPointer<QWidget> m_master;
};
