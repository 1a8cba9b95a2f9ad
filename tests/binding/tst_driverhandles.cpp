// The owning handles of driver references and task-allocated texts: every
// reference taken is given back exactly once, every text freed exactly once
// and with the task allocator.

#include "device/DriverRef.h"
#include "device/TaskBuffer.h"
#include "device/TaskMemory.h"

#include <QTest>

#include <cstdlib>
#include <vector>

namespace {

struct CountedObject {
    int refs = 1; // the creator's reference
    uint32_t AddRef() { return uint32_t(++refs); }
    uint32_t Release() { return uint32_t(--refs); }
};

std::vector<void *> g_freed;

void recordingFree(void *block)
{
    g_freed.push_back(block);
    std::free(block);
}

char16_t *taskText()
{
    auto *text = static_cast<char16_t *>(kxdriver::taskMemAlloc(2 * sizeof(char16_t)));
    text[0] = u'x';
    text[1] = 0;
    return text;
}

} // namespace

class TestDriverHandles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void referencesAreGivenBackOnce();
    void takingAnotherReleasesTheFirst();
    void textsAreFreedWithTheTaskAllocator();
};

void TestDriverHandles::init()
{
    g_freed.clear();
    kxdriver::setTaskAllocator(&std::malloc, &recordingFree);
}

void TestDriverHandles::cleanup()
{
    kxdriver::setTaskAllocator(nullptr, nullptr);
}

void TestDriverHandles::referencesAreGivenBackOnce()
{
    CountedObject object;
    {
        auto adopted = DriverRef<CountedObject>::adopt(&object);
        QCOMPARE(object.refs, 1); // adopting takes no reference of its own
        auto shared = DriverRef<CountedObject>::share(&object);
        QCOMPARE(object.refs, 2);
        DriverRef<CountedObject> moved(std::move(shared));
        // The handle moved from is empty: that is what is checked here.
        QVERIFY(!shared); // NOLINT(bugprone-use-after-move)
        QCOMPARE(moved.get(), &object);
        QCOMPARE(object.refs, 2); // moving hands the reference on
        moved.reset();
        moved.reset(); // nothing left to give back
        QCOMPARE(object.refs, 1);
    }
    QCOMPARE(object.refs, 0);

    auto none = DriverRef<CountedObject>::share(nullptr);
    QVERIFY(!none);
}

void TestDriverHandles::takingAnotherReleasesTheFirst()
{
    CountedObject first, second;
    auto ref = DriverRef<CountedObject>::share(&first);
    QCOMPARE(first.refs, 2);
    ref = DriverRef<CountedObject>::share(&second);
    QCOMPARE(first.refs, 1);
    QCOMPARE(second.refs, 2);
    DriverRef<CountedObject> &alias = ref;
    ref = std::move(alias); // assigning it to itself keeps the reference
    QCOMPARE(second.refs, 2);
    QCOMPARE(ref.get(), &second);
}

void TestDriverHandles::textsAreFreedWithTheTaskAllocator()
{
    void *first = nullptr;
    void *second = nullptr;
    {
        TaskText text;
        QVERIFY(!text);
        *text.out() = taskText();
        first = text.get();
        QCOMPARE(QString::fromUtf16(text.get()), QStringLiteral("x"));
        // Filling it again frees what it held first.
        *text.out() = taskText();
        second = text.get();
        QCOMPARE(g_freed, std::vector<void *>{first});
    }
    QCOMPARE(g_freed, (std::vector<void *>{first, second}));

    {
        TaskBuffer<uint8_t> empty; // a driver call that failed left it null
        empty.out();
    }
    QCOMPARE(g_freed, (std::vector<void *>{first, second})); // nothing freed for it
}

QTEST_GUILESS_MAIN(TestDriverHandles)
#include "tst_driverhandles.moc"
