// Runs a fuzz harness over every file of its committed corpus with the
// normal compiler, so the cases the fuzzer found stay fixed. The corpus
// folder comes from KX_FUZZ_CORPUS.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString corpus = qEnvironmentVariable("KX_FUZZ_CORPUS");
    QDirIterator it(corpus, QDir::Files);
    int count = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                               size_t(bytes.size()));
        ++count;
    }
    std::printf("%d inputs of %s replayed\n", count, qPrintable(corpus));
    // An empty or missing corpus is a broken checkout, not a pass.
    return count > 0 ? 0 : 1;
}
