// Extracts one update-sized archive with the update's own extraction and with
// Info-ZIP unzip, in the same run, and prints both times and their ratio.
// Target: the update's extraction within 1.2 times unzip's time. The archive
// is built with Info-ZIP zip from generated files (some compressible, some
// not, in folders). Never fails: a missing tool is reported and skipped.

#include "update/Decompress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFiles = 240;
constexpr int kRuns = 5;

// Spreads the files over eight folders, part0 to part7. A file that cannot be opened is left out,
// which the count check after each extraction in main() then notices.
void makeTree(const QString &root)
{
    // The fixed seed repeats the same sizes and contents, so times from separate runs refer to the
    // same tree.
    QRandomGenerator random(460);
    for (int i = 0; i < kFiles; ++i) {
        const QString folder = root + QStringLiteral("/pkg/part%1").arg(i % 8);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/file%1.bin").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            continue;
        // Sizes run from 20000 to 419999 bytes, as bounded() excludes its limit.
        const int size = 20000 + int(random.bounded(400000));
        QByteArray data(size, Qt::Uninitialized);
        // Indexes 0, 3, 6 and so on: 80 of the 240 files.
        if (i % 3 == 0) {
            // Incompressible, like installers.
            for (int k = 0; k + 4 <= size; k += 4) {
                const quint32 word = random.generate();
                memcpy(data.data() + k, &word, 4);
            }
        } else {
            // Text-like.
            for (int k = 0; k < size; ++k)
                data[k] = char('a' + (k * 7 + i) % 23 + ((k / 64) % 3));
        }
        file.write(data);
    }
}

// Takes the vector by value, so sorting leaves the caller's order alone. Needs at least one value;
// five runs give index 2, the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (zip.isEmpty() || unzip.isEmpty()) {
        std::printf(
            "bench_extract: zip and unzip (Debian packages zip, unzip) are needed; skipped\n");
        return 0;
    }
    QTemporaryDir work;
    makeTree(work.path() + QStringLiteral("/src"));
    const QString archive = work.filePath(QStringLiteral("update.zip"));
    QProcess pack;
    // Run inside src, zip stores names that start with pkg/ and not with the temporary path.
    pack.setWorkingDirectory(work.path() + QStringLiteral("/src"));
    pack.start(zip, {QStringLiteral("-q"), QStringLiteral("-r"), archive, QStringLiteral("pkg")});
    // waitForFinished() is also false when zip could not be started.
    if (!pack.waitForFinished(120000) || pack.exitCode() != 0) {
        std::printf("bench_extract: zip failed; skipped\n");
        return 0;
    }

    std::vector<double> ours;
    std::vector<double> theirs;
    for (int run = 0; run < kRuns; ++run) {
        const QString a = work.filePath(QStringLiteral("ours%1/").arg(run));
        const QString b = work.filePath(QStringLiteral("unzip%1").arg(run));
        // Made before the timer starts, so this step is not counted; unzip creates its own -d
        // folder within its time.
        QDir().mkpath(a);
        QElapsedTimer timer;
        timer.start();
        Decompress decompress;
        QStringList files;
        const bool ok = decompress.extract(archive, a, &files);
        // Stored before the result is checked: a failed run prints a message but still counts in
        // the median.
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!ok || files.size() != kFiles)
            std::printf("bench_extract: extraction failed: %s\n",
                        qPrintable(decompress.errorMessage()));

        // This time covers starting the unzip process as well as its work.
        timer.restart();
        QProcess process;
        process.start(
            unzip, {QStringLiteral("-q"), QStringLiteral("-o"), archive, QStringLiteral("-d"), b});
        process.waitForFinished(120000);
        theirs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Both times have been taken by now, so the clean-up is not measured.
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }
    const double m = median(ours);
    const double u = median(theirs);
    std::printf("bench_extract: archive %.1f MB, %d files, median of %d runs\n",
                double(QFileInfo(archive).size()) / 1e6, kFiles, kRuns);
    std::printf("  update extraction  %8.1f ms\n", m);
    std::printf("  Info-ZIP unzip     %8.1f ms\n", u);
    std::printf("  ratio              %8.2f (target <= 1.20)\n", u > 0 ? m / u : 0.0);
    return 0;
}
