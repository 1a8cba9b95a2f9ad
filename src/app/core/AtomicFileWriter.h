#pragma once

#include "app/SaveSteps.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

// Saves a file so that a crash, a full disk or any other failure never leaves
// it damaged: the content goes through QSaveFile into a temporary file in the
// target's folder, which is flushed to disk and then renamed over the target
// (and the folder flushed after it). Until the rename
// the old file stays whole; after it the new one is complete. Every file the
// program saves goes through here, each step of it through `SaveSteps`.
//
//     AtomicFileWriter writer(path);
//     QXmlStreamWriter xml(writer.device());
//     ...
//     if (!writer.commit()) report(writer.errorString());
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &targetPath, SaveSteps &steps = SaveSteps::system());
    ~AtomicFileWriter();

    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Collects the content in memory until commit().
    QIODevice *device() { return &m_buffer; }
    void write(const QByteArray &data) { m_buffer.write(data); }

    // Writes, syncs and renames; false with errorString() when the target was
    // left as it was. A symbolic link at the target is followed, so the file it
    // names is replaced and the link stays. An existing file's permissions are
    // kept; a new file gets 0666 less the umask.
    bool commit();
    QString errorString() const { return m_error; }

    // A crash during a save of an earlier version left its temporary file
    // (".<name>.kxsave-" and six letters or digits, beside the target); a
    // QSaveFile temporary has no name until it is renamed. Removes those of `targetPath`
    // that belong to this user and that no live save holds (those saves kept
    // their temporary file locked); other files are never touched. Returns how
    // many were removed.
    static int removeStaleTemporaries(const QString &targetPath);
    // The regular expression a temporary file's name of `targetFileName` matches.
    static QString temporaryNamePattern(const QString &targetFileName);

    // One-call form: true when `data` is now the content of `path`.
    static bool save(const QString &path, const QByteArray &data, QString *errorString = nullptr);

private:
    bool fail(const QString &what, int error);
    bool fail(const QString &what, const QString &detail);

    QString m_targetPath;
    SaveSteps &m_steps;
    QByteArray m_content;
    QBuffer m_buffer;
    QString m_error;
    bool m_committed = false;
};
