#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

// The chapters of the manual that the editor carries in its resources: one
// Markdown file per chapter under <root>/en ("02-mixer.md": chapter "mixer",
// in the order of the file names), each in Japanese where <root>/ja has the
// same file and the language is Japanese, else in English.
class ManualChapters
{
public:
    struct Chapter {
        QString id;    // "mixer"
        QString title; // the chapter's first heading
        QUrl url;      // "qrc:/manual/en/02-mixer.md"
    };

    static constexpr char kEffects[] = "effects";

    explicit ManualChapters(const QLocale &locale = QLocale::system(),
                            const QString &root = QStringLiteral(":/manual"));

    const QList<Chapter> &chapters() const { return m_chapters; }
    // -1 when there is no such chapter.
    int indexOf(const QString &id) const;
    int indexOfUrl(const QUrl &url) const;
    // The chapter's Markdown text.
    QString text(int index) const;
    // The chapters whose text holds `words` (letter case ignored), in order.
    QList<int> matching(const QString &words) const;

    // The chapter that tells about a view of the main window (0 mixer,
    // 1 meter, 2 setup, 3 about); the first chapter for any other.
    QString chapterForView(int viewType) const;

private:
    QList<Chapter> m_chapters;
};
