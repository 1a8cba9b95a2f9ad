/*
 * Builds the chapter list once, in the constructor, and answers the lookups from it. The English
 * folder decides which chapters exist and in what order; a Japanese file only takes the place of
 * its English namesake. The list keeps no chapter text, so text() reads the file again on each
 * call, and a search with matching() reads every chapter.
 */
#include "app/ManualChapters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

// Takes the first line with a single # and a space, so "## Levels" is passed over; without such a
// line the title is empty.
QString firstHeading(const QString &markdown)
{
    static const QRegularExpression heading(QStringLiteral("^# +(.+)$"),
                                            QRegularExpression::MultilineOption);
    return heading.match(markdown).captured(1).trimmed();
}

// Turns "qrc:/manual/en/02-mixer.md" back into ":/manual/en/02-mixer.md", the form that QFile
// opens.
QString localPath(const QUrl &url)
{
    return QLatin1Char(':') + url.path();
}

} // namespace

ManualChapters::ManualChapters(const QLocale &locale, const QString &root)
{
    const bool japanese = locale.language() == QLocale::Japanese;
    const QDir english(root + QStringLiteral("/en"));
    const QStringList files = english.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    static const QRegularExpression numbered(QStringLiteral("^[0-9]+-(.+)\\.md$"));
    for (const QString &file : files) {
        const QRegularExpressionMatch match = numbered.match(file);
        // "02-mixer.md" gives "mixer"; a name without a number only loses its ".md", so "notes.md"
        // gives "notes".
        const QString id = match.hasMatch() ? match.captured(1) : file.chopped(3);
        QString path = english.filePath(file);
        const QString translated = root + QStringLiteral("/ja/") + file;
        if (japanese && QFile::exists(translated))
            path = translated;
        // Resource paths (":/...") are read as "qrc:" addresses by the viewer.
        const QUrl url = path.startsWith(QLatin1Char(':'))
            ? QUrl(QStringLiteral("qrc") + path)
            : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        m_chapters.append({id, firstHeading(readText(path)), url});
    }
}

int ManualChapters::indexOf(const QString &id) const
{
    for (int i = 0; i < m_chapters.size(); ++i) {
        if (m_chapters[i].id == id)
            return i;
    }
    return -1;
}

int ManualChapters::indexOfUrl(const QUrl &url) const
{
    // The stored addresses name whole files, so a link to a heading within a chapter must lose its
    // fragment before it can compare equal.
    const QUrl bare = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    for (int i = 0; i < m_chapters.size(); ++i) {
        if (m_chapters[i].url == bare)
            return i;
    }
    return -1;
}

QString ManualChapters::text(int index) const
{
    if (index < 0 || index >= m_chapters.size())
        return QString();
    const QUrl &url = m_chapters[index].url;
    return readText(url.isLocalFile() ? url.toLocalFile() : localPath(url));
}

QList<int> ManualChapters::matching(const QString &words) const
{
    QList<int> found;
    const QString wanted = words.trimmed();
    // Every text contains the empty string, so without this check blank words would match all
    // chapters.
    if (wanted.isEmpty())
        return found;
    for (int i = 0; i < m_chapters.size(); ++i) {
        if (text(i).contains(wanted, Qt::CaseInsensitive))
            found << i;
    }
    return found;
}

QString ManualChapters::chapterForView(int viewType) const
{
    static const char *const kViews[] = {"mixer", "meter", "setup", "update"};
    // A view's name is used only if that chapter was found; otherwise the first chapter stands in,
    // or an empty id when there are none.
    if (viewType >= 0 && viewType < 4 && indexOf(QLatin1String(kViews[viewType])) >= 0)
        return QLatin1String(kViews[viewType]);
    return m_chapters.isEmpty() ? QString() : m_chapters.first().id;
}
