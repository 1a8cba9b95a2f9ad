/*
 * Pins down how paths, prefixes and the user id are turned into names for locks and signals, and
 * the SHA-256 digest beside them. Expected names are written out in full, because separate
 * programs meet only if they derive the same name from the same input. Names too long for one path
 * component are shortened, and the tests demand that different long inputs still give different
 * names. The lock paths are compared with runtimeDir(), so they follow whatever folder it returns.
 */
#include "platform/PlatformNames.h"
#include "platform/RuntimeDir.h"
#include "platform/Sha256.h"

#include <QTest>
#include <climits>

using namespace kxplatform;

class TestPlatformNames : public QObject
{
    Q_OBJECT

private slots:
    void sha256_data();
    void sha256();
    void instanceLockName_data();
    void instanceLockName();
    void longPathsGetDistinctDigests();
    void objectNamesCarryUserId();
    void overlongSignalNameIsShortened();
};

void TestPlatformNames::sha256_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QByteArray()
                           << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << QByteArray("abc")
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // These 56 bytes fit in one 64-byte block, but the padding byte and the 8-byte length do not:
    // 56 + 1 + 8 = 65, so a second block is needed.
    QTest::newRow("two blocks")
        << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    QTest::newRow("million a") << QByteArray(
        1000000, 'a') << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
}

void TestPlatformNames::sha256()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, digest);
    QCOMPARE(QString::fromStdString(Sha256::hexDigestOf(input.toStdString())), digest);
    // Fed in uneven pieces, the digest is the same.
    Sha256 pieces;
    // Seven does not divide the block size of 64, so long input has pieces that straddle a block
    // border. The last piece is cut to what is left: "abc" goes in as one piece of 3, and empty
    // input adds nothing.
    for (qsizetype at = 0; at < input.size(); at += 7)
        pieces.add(input.constData() + at, size_t(qMin<qsizetype>(7, input.size() - at)));
    QCOMPARE(QString::fromStdString(pieces.hexDigest()), digest);
}

void TestPlatformNames::instanceLockName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("installed") << "/usr/bin/ctrldesk-kx460"
                               << "_usr_bin_ctrldesk-kx460";
    QTest::newRow("upper case") << "/Opt/KX460/CtrlDesk"
                                << "_opt_kx460_ctrldesk";
    QTest::newRow("backslash removed") << "/a\\b/c"
                                       << "_ab_c";
    QTest::newRow("spaces kept") << "/home/u/My Apps/ctrldesk"
                                 << "_home_u_my apps_ctrldesk";
}

void TestPlatformNames::instanceLockName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    // The namespace must be written out, as the test method of the same name would otherwise hide
    // the function.
    QCOMPARE(QString::fromStdString(kxplatform::instanceLockName(path.toStdString())), name);
    QCOMPARE(QString::fromStdString(instanceLockPath(path.toStdString())),
             QString::fromStdString(runtimeDir()) + "/" + name + ".lock");
}

void TestPlatformNames::longPathsGetDistinctDigests()
{
    const std::string base = "/" + std::string(300, 'x');
    const std::string first = instanceLockPath(base + "/one");
    const std::string second = instanceLockPath(base + "/two");
    QVERIFY(first != second);
    const std::string fileName = first.substr(first.rfind('/') + 1);
    QVERIFY(fileName.size() <= NAME_MAX);
    // 64 hexadecimal digits of the digest and the 5 characters of ".lock", 69 in all, whatever the
    // length of the path.
    QCOMPARE(fileName.size(), size_t(64 + 5));
    QVERIFY(fileName.find('/') == std::string::npos);
    // A name that just fits stays readable.
    const std::string fits = "/" + std::string(NAME_MAX - 6, 'y');
    // The leading slash becomes "_", so the file name has 1 + (NAME_MAX - 6) + 5 characters, which
    // is exactly NAME_MAX. One more would no longer fit.
    QCOMPARE(instanceLockPath(fits),
             runtimeDir() + "/_" + std::string(NAME_MAX - 6, 'y') + ".lock");
}

void TestPlatformNames::objectNamesCarryUserId()
{
    const std::string uid = userIdText();
    QCOMPARE(signalName("com.varnak.kx460.event"), "/com.varnak.kx460.event." + uid);
    QCOMPARE(tokenLockPath("com.varnak.kx460.async"),
             runtimeDir() + "/com.varnak.kx460.async." + uid + ".lock");
    // A prefix with a slash cannot escape the runtime folder or make a bad name.
    QCOMPARE(signalName("a/b"), "/a_b." + uid);
    // The dots stay, but without a slash ".._x" is an ordinary file name and does not lead to the
    // parent folder.
    QCOMPARE(tokenLockPath("../x"), runtimeDir() + "/.._x." + uid + ".lock");
}

void TestPlatformNames::overlongSignalNameIsShortened()
{
    const std::string name = signalName(std::string(400, 'p'));
    QVERIFY(name.size() <= NAME_MAX - 4);
    QCOMPARE(name.substr(0, 7), std::string("/kx460."));
    // The two inputs differ only in length, so merely cutting them off would give both the same
    // name.
    QVERIFY(signalName(std::string(400, 'p')) != signalName(std::string(401, 'p')));
}

QTEST_GUILESS_MAIN(TestPlatformNames)
#include "tst_platformnames.moc"
