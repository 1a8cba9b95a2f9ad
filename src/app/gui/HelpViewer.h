#pragma once

#include "app/ManualChapters.h"

#include <QWidget>

class ManualBrowser;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// The manual inside the editor, for machines without a PDF viewer and for
// F1: the chapters in a contents list, the chapter's text with its pictures,
// back and forward through the chapters seen, and a search over every
// chapter. Dark like the editor, with the skin's fonts for its own captions.
// The title names the chapter shown: "ctrlDesk KX460 Manual - The mixer view".
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr, const QLocale &locale = QLocale::system());

    // The size the window opens with where the screen allows it.
    static constexpr QSize kPreferredSize{980, 720};

    // Shows the chapter (the first one for an unknown id) and brings the
    // window to the front.
    void showChapter(const QString &id);
    QString currentChapter() const;
    const ManualChapters &chapters() const { return m_chapters; }

    // The next place after the cursor, in this chapter or the following
    // ones (round to the start), that holds the search text; false when no
    // chapter holds it.
    bool findNext(const QString &words);

    ManualBrowser *browser() const { return m_browser; }
    QListWidget *contents() const { return m_contents; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *forwardButton() const { return m_forward; }

private:
    void buildWindow();
    void placeOnScreen();
    void slotSourceChanged(const QUrl &url);
    void slotSearchEdited(const QString &words);
    void slotSearch();

    ManualChapters m_chapters;
    ManualBrowser *m_browser = nullptr;
    QListWidget *m_contents = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_searchResult = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    bool m_placed = false;
};
