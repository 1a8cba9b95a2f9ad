// The program's loader and the component object it creates: where the
// library is found, what it exports, query-interface across both interfaces
// and reference counting. No device service runs (autostart is off).

#include "device/DriverLoader.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <dlfcn.h>

using namespace kxdriver;

// Tests the component through DriverLoader, through the symbol table that nm prints, and through
// the create function fetched with dlsym(). Qt Test runs each test slot once for every row of its
// _data slot and calls cleanup() after each run. The tests have no members in common, only the
// process environment.
class TestDriverLoader : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void findsTheLibraryBesideTheProgram();
    void overridePathThatFails_data();
    void overridePathThatFails();
    void exportsOnlyTheThreeFunctions();
    void createInstanceChecksItsArguments_data();
    void createInstanceChecksItsArguments();
    void oneObjectBehindBothInterfaces();
};

void TestDriverLoader::cleanup()
{
    // Runs after failed rows too, so the bad path set by overridePathThatFails() cannot steer the
    // loader of a later test.
    qunsetenv("KX460_DRIVER_LIBRARY");
}

void TestDriverLoader::findsTheLibraryBesideTheProgram()
{
    DriverLoader loader;
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    QCOMPARE(loader.libraryPath(), QCoreApplication::applicationDirPath() + "/libkx460mixer.so");
    IMemoryApi *memory = loader.createMemoryApi();
    QVERIFY(memory);
    // The created object's own reference was released: this one is the last.
    QCOMPARE(memory->Release(), 0u);
}

void TestDriverLoader::overridePathThatFails_data()
{
    QTest::addColumn<QString>("path");
    // A fragment the error string must contain, not the whole message.
    QTest::addColumn<QString>("error");
    QTest::newRow("missing file") << "/nonexistent/libkx460mixer.so"
                                  << "no such file";
    // The empty path is a marker: the test replaces it at run time with the path of a library that
    // is already loaded.
    QTest::newRow("a library without the exports") << QString() << "not a KX460 driver component";
    QTest::newRow("not a library")
        << QString(qgetenv("KX460_SOURCE_DIR") + "/CMakeLists.txt") << "CMakeLists.txt";
}

void TestDriverLoader::overridePathThatFails()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    if (path.isEmpty()) {
        // Any shared library the test links that is not the component.
        Dl_info info{};
        // dladdr() finds the loaded object that holds an address and gives its file name. It
        // returns zero when no object matches, and then there is no path to test with.
        QVERIFY(::dladdr(reinterpret_cast<void *>(&qVersion), &info) && info.dli_fname);
        path = QString::fromLocal8Bit(info.dli_fname);
    }
    // Set before the loader exists, so the path is in place whenever the loader reads it.
    qputenv("KX460_DRIVER_LIBRARY", path.toLocal8Bit());
    DriverLoader loader;
    QVERIFY(!loader.load());
    QVERIFY(!loader.isLoaded());
    QVERIFY(loader.createMemoryApi() == nullptr);
    // Read after createMemoryApi(), so that call too must leave a message that fits the failure.
    QVERIFY2(loader.errorString().contains(error), qPrintable(loader.errorString()));
    QVERIFY(!loader.errorString().isEmpty());
}

void TestDriverLoader::exportsOnlyTheThreeFunctions()
{
    QProcess nm;
    // -D lists the dynamic symbols and --defined-only drops the imported ones, which leaves what
    // the library exports.
    nm.start(
        "nm",
        {"-D", "--defined-only", QCoreApplication::applicationDirPath() + "/libkx460mixer.so"});
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    QStringList names;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        // A defined symbol prints as address, type letter and name, so three fields. The empty
        // piece after the last newline gives one field and is skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3)
            names << QString::fromLatin1(fields[2]);
    }
    // nm's order does not matter after this, but the expected list must itself stay in
    // alphabetical order.
    names.sort();
    QCOMPARE(names, (QStringList{"kx460_create_instance", "kx460_task_alloc", "kx460_task_free"}));
}

void TestDriverLoader::createInstanceChecksItsArguments_data()
{
    QTest::addColumn<bool>("rightClass");
    QTest::addColumn<int>("iidKind"); // 0 memory, 1 device, 2 unknown, 3 foreign
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("memory interface") << true << 0 << true;
    QTest::newRow("device interface") << true << 1 << true;
    QTest::newRow("base interface") << true << 2 << true;
    QTest::newRow("foreign interface") << true << 3 << false;
    // The interface is a valid one here, so only the class can cause the refusal.
    QTest::newRow("foreign class") << false << 0 << false;
}

void TestDriverLoader::createInstanceChecksItsArguments()
{
    QFETCH(bool, rightClass);
    QFETCH(int, iidKind);
    QFETCH(bool, succeeds);
    // Opened directly, so the test's arguments reach the component without DriverLoader in
    // between. RTLD_NOW makes an unresolved function symbol fail here and not at a later call.
    void *library =
        ::dlopen(QFile::encodeName(QCoreApplication::applicationDirPath() + "/libkx460mixer.so"),
                 RTLD_NOW | RTLD_LOCAL);
    QVERIFY(library);
    auto create =
        reinterpret_cast<Kx460CreateInstanceFn>(::dlsym(library, KX460_CREATE_INSTANCE_SYMBOL));
    QVERIFY(create);
    Guid foreign = kIidMemoryApi;
    // Flipping every bit of one byte always changes it, so this id differs from the memory
    // interface's in the last byte alone.
    foreign.bytes[15] ^= 0xff;
    // The order must match the numbers of iidKind.
    const Guid iids[] = {kIidMemoryApi, kIidDeviceApi, kIidUnknown, foreign};
    const Guid clsid = rightClass ? kClsidMixerComponent : foreign;
    // Starts non-null, so a failing row passes only if the create function itself sets the pointer
    // to null.
    void *out = reinterpret_cast<void *>(0x1);
    const int32_t status = create(&clsid, &iids[iidKind], &out);
    QCOMPARE(status >= 0, succeeds);
    QCOMPARE(out != nullptr, succeeds);
    if (out)
        static_cast<IDriverUnknown *>(out)->Release();
    // Without a place for the result even the valid class and interface must be refused.
    QVERIFY(create(&clsid, &iids[iidKind], nullptr) < 0);
}

void TestDriverLoader::oneObjectBehindBothInterfaces()
{
    DriverLoader loader;
    // There is no load() before this, so createMemoryApi() has to load the library itself.
    IMemoryApi *memory = loader.createMemoryApi();
    QVERIFY(memory);
    void *device = nullptr;
    QCOMPARE(memory->QueryInterface(kIidDeviceApi, &device), kOk);
    QVERIFY(device);
    // The cast must name the interface that was asked for: a void pointer carries no type to
    // adjust the address by.
    auto *deviceApi = static_cast<IDeviceApi *>(device);
    void *memoryAgain = nullptr, *baseFromMemory = nullptr, *baseFromDevice = nullptr;
    QCOMPARE(deviceApi->QueryInterface(kIidMemoryApi, &memoryAgain), kOk);
    QCOMPARE(memoryAgain, static_cast<void *>(memory));
    QCOMPARE(memory->QueryInterface(kIidUnknown, &baseFromMemory), kOk);
    QCOMPARE(deviceApi->QueryInterface(kIidUnknown, &baseFromDevice), kOk);
    // The base interface is the object's identity: it must be the same pointer whichever interface
    // was asked.
    QCOMPARE(baseFromMemory, baseFromDevice);
    void *none = reinterpret_cast<void *>(0x1);
    Guid foreign = kIidDeviceApi;
    foreign.bytes[0] ^= 0xff;
    QCOMPARE(deviceApi->QueryInterface(foreign, &none), kErrNoInterface);
    QVERIFY(none == nullptr);

    // memory, device, memoryAgain, two base references: five in all.
    QCOMPARE(memory->AddRef(), 6u);
    // The count falls by one whichever pointer is released, 5, 4, 3, 2, 1, which shows that the
    // interfaces share one counter.
    QCOMPARE(deviceApi->Release(), 5u);
    QCOMPARE(static_cast<IDriverUnknown *>(baseFromDevice)->Release(), 4u);
    QCOMPARE(static_cast<IDriverUnknown *>(baseFromMemory)->Release(), 3u);
    QCOMPARE(static_cast<IMemoryApi *>(memoryAgain)->Release(), 2u);
    QCOMPARE(memory->Release(), 1u);
    // Without a device service the component still answers from its metadata.
    int32_t min = 0, max = 0;
    QCOMPARE(memory->GetParamRange(16, &min, &max, nullptr), kOk);
    QCOMPARE(memory->QueryState(), 0);
    QCOMPARE(memory->SetParam(16, 0, 10, 0, 0, 1), kErrNoService);
    QCOMPARE(memory->Release(), 0u);
}

QTEST_GUILESS_MAIN(TestDriverLoader)
#include "tst_driverloader.moc"
