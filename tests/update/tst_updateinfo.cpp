// The update document parser, the installed-version reader and the version
// text of the update dialog, as tables of documents and expected packages.

#include "update/InstalledVersions.h"
#include "update/UpdateInfoParser.h"
#include "update/VersionText.h"

#include <QSettings>
#include <QTest>

namespace {

// Installed: firmware V1.02 in all three parts, driver 1.6.2, application 1.0.4.
InstalledVersions installed()
{
    // Each version is packed with one byte per component, highest first, so 1.6.2 becomes
    // 0x01060200 and plain number comparison orders versions correctly. The expected packages in
    // parse_data() depend on these values; changing one shifts what counts as newer.
    InstalledVersions v;
    v[InstalledVersions::Boot] = 0x01020000;
    v[InstalledVersions::Main] = 0x01020000;
    v[InstalledVersions::Sub] = 0x01020000;
    v[InstalledVersions::Driver] = 0x01060200;
    v[InstalledVersions::Application] = 0x01000400;
    return v;
}

// One package as a line: name|version|file|notes|firmware|mask|packs|groups.
QString describe(const UpdatePackage &p)
{
    // Pack numbers keep their stored order and duplicates, so the expected text can show "4,4".
    QStringList packs;
    for (int n : p.flags.packNumbers)
        packs << QString::number(n);
    QStringList groups;
    // The map is walked by ascending group number, whatever the order in the document, and each
    // group is written as number:order.
    for (auto it = p.flags.groups.cbegin(); it != p.flags.groups.cend(); ++it)
        groups << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    // Empty fields keep their bars: "Main|01030000|m.zip||fw|0||" has no notes, packs or groups.
    // The mask is a decimal sum of 1 for pack numbers, 2 for groups and 4 for manual.
    return QStringList{p.name,
                       p.version,
                       p.file,
                       p.releaseNotes,
                       p.isFirmware ? "fw" : "sw",
                       QString::number(p.flags.mask),
                       packs.join(','),
                       groups.join(',')}
        .join('|');
}

// Wraps updater elements in a single os element. The default type matches the environment that
// parse() passes; any other type makes the content foreign.
QByteArray doc(const char *osBody, const char *osType = "linux64")
{
    return QByteArray("<?xml version=\"1.0\"?><update><os type=\"") + osType + "\">" + osBody
        + "</os></update>";
}

} // namespace

class TestUpdateInfo : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void packVersionText_data();
    void packVersionText();
    void collectReadsTheInstallersRecords();
    void versionText_data();
    void versionText();
};

void TestUpdateInfo::parse_data()
{
    // parse() fetches these columns by name and type, so a rename here has to be made there as
    // well.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("packages");

    // All versions equal the installed ones. For Tools, ver1 is compared with the driver and ver2
    // with the application, and neither is higher.
    QTest::newRow("nothing newer: equal is not newer") << doc(
        "<updater type=\"firmware\" key=\"Main\" ver=\"01020000\"><file>m.zip</file></updater>"
        "<updater type=\"software\" key=\"Driver\" ver=\"01060200\"><file>d.zip</file></updater>"
        "<updater type=\"software\" key=\"Tools\" ver=\"01000400\" ver1=\"01060200\" "
        "ver2=\"01000400\">"
        "<file>t.zip</file></updater>") << "en" << QStringList{};
    // Without a name attribute, the package is named after its key.
    QTest::newRow("single firmware part, default name and version")
        << doc("<updater type=\"firmware\" key=\"Main\" "
               "ver=\"01030000\"><file>http://h/m.zip</file>"
               "<releaseNotes>http://h/m.pdf</releaseNotes></updater>")
        << "en" << QStringList{"Main|01030000|http://h/m.zip|http://h/m.pdf|fw|0||"};
    // Keywords match in any case, but the name falls back to the key as written, so the second
    // package is called DRIVER and not Driver.
    QTest::newRow("keywords in any case, name attribute")
        << doc("<updater type=\"FIRMWARE\" key=\"sub\" ver=\"01030000\" name=\"Sub "
               "firmware\"><file>s.zip</file></updater>"
               "<updater type=\"Software\" key=\"DRIVER\" "
               "ver=\"01070000\"><file>d.zip</file></updater>")
        << "en"
        << QStringList{"Sub firmware|01030000|s.zip||fw|0||", "DRIVER|01070000|d.zip||sw|0||"};
    // File is not taken for file, which leaves the first package without a download and drops it.
    // Updater is not recognised at all.
    QTest::newRow("element names are case-sensitive") << doc(
        "<updater type=\"firmware\" key=\"Main\" ver=\"01030000\"><File>m.zip</File></updater>"
        "<Updater type=\"firmware\" key=\"Boot\" ver=\"01030000\"><file>b.zip</file></Updater>")
                                                      << "en" << QStringList{};
    QTest::newRow("other os type ignored even without a matching one") << doc(
        "<updater type=\"firmware\" key=\"Main\" ver=\"02000000\"><file>m.zip</file></updater>",
        "linux32") << "en" << QStringList{};
    // Both os elements add their packages in document order, although one lies deeper and spells
    // its type in capitals.
    QTest::newRow("several matching os elements at any depth, root not checked")
        << QByteArray("<anything><os type=\"linux64\"><updater type=\"firmware\" key=\"Boot\" "
                      "ver=\"01030000\">"
                      "<file>b.zip</file></updater></os><deeper><os type=\"LINUX64\"><updater "
                      "type=\"software\" "
                      "key=\"Driver\" "
                      "ver=\"01070000\"><file>d.zip</file></updater></os></deeper></anything>")
        << "en" << QStringList{"Boot|01030000|b.zip||fw|0||", "Driver|01070000|d.zip||sw|0||"};
    // Each updater to be skipped carries version 09000000, so wrongly reading one would add a
    // package to the list. The one inside extra is skipped because it is not a direct child of the
    // os element.
    QTest::newRow("unknown updater types, keys and elements are skipped") << doc(
        "<updater type=\"plugin\" key=\"Main\" ver=\"09000000\"><file>x.zip</file></updater>"
        "<updater type=\"firmware\" key=\"Dsp\" ver=\"09000000\"><file>x.zip</file></updater>"
        "<updater type=\"software\" key=\"Manual\" ver=\"09000000\"><file>x.zip</file></updater>"
        "<extra><updater type=\"firmware\" key=\"Main\" "
        "ver=\"09000000\"><file>x.zip</file></updater></extra>"
        "<updater type=\"firmware\" key=\"Main\" "
        "ver=\"01030000\"><unknown><file>u.zip</file></unknown>"
        "<file>m.zip</file></updater>") << "en" << QStringList{"Main|01030000|m.zip||fw|0||"};
    // The language attribute is compared without regard to case, so JA matches ja. Release notes
    // are chosen by language in the same way as files.
    QTest::newRow("japanese file wins over english on a japanese system")
        << doc("<updater type=\"firmware\" key=\"Main\" ver=\"01030000\"><file "
               "lang=\"en\">en.zip</file>"
               "<file lang=\"JA\">ja.zip</file><releaseNotes lang=\"en\">en.pdf</releaseNotes>"
               "<releaseNotes lang=\"ja\">ja.pdf</releaseNotes></updater>")
        << "ja" << QStringList{"Main|01030000|ja.zip|ja.pdf|fw|0||"};
    // With no French file, the English one is taken. The German notes do not match either, but
    // missing notes only leave their field empty and do not drop the package.
    QTest::newRow("english file on a french system") << doc(
        "<updater type=\"firmware\" key=\"Main\" ver=\"01030000\"><file lang=\"ja\">ja.zip</file>"
        "<file lang=\"en\">en.zip</file><releaseNotes lang=\"de\">de.pdf</releaseNotes></updater>")
                                                     << "fr"
                                                     << QStringList{"Main|01030000|en.zip||fw|0||"};
    // A file without a language matches on any system, so both entries qualify here and the later
    // one stays.
    QTest::newRow("a later matching file replaces an earlier one")
        << doc("<updater type=\"firmware\" key=\"Main\" ver=\"01030000\"><file>one.zip</file>"
               "<file lang=\"fr\">two.zip</file></updater>")
        << "fr" << QStringList{"Main|01030000|two.zip||fw|0||"};
    // The version is newer, but without a usable file there is nothing to download, so no package
    // results.
    QTest::newRow("only foreign files: dropped") << doc(
        "<updater type=\"firmware\" key=\"Main\" ver=\"01030000\"><file lang=\"ja\">ja.zip</file>"
        "<file lang=\"de\">de.zip</file></updater>")
                                                 << "fr" << QStringList{};
    // Boot equals the installed version, so the name and version come from Main alone, and ver is
    // not used. Boot's pack 7 is left out with it. Main's flags are compared with the installed
    // 01020000: "le" holds and adds pack 3, while "gt" fails, so the package is not manual. A file
    // inside ver2 does not count.
    QTest::newRow("two firmware parts where only main is newer")
        << doc("<updater type=\"firmware\" key=\"Boot+Main\" ver=\"ffffffff\" ver1=\"01020000\" "
               "ver2=\"01050000\">"
               "<file>bm.zip</file><ver1><flag><packNo>7</packNo></flag></ver1>"
               "<ver2><flag le=\"01020000\"><packNo>3</packNo></flag><flag "
               "gt=\"01020000\"><manual/></flag>"
               "<file>ignored.zip</file></ver2></updater>")
        << "en" << QStringList{"Firmware (Main)|01050000|bm.zip||fw|1|3|"};
    // After the empty piece is dropped, Boot, Dsp and Sub take ver1, ver2 and ver3 in turn. Dsp is
    // unknown and left out despite its high version, but it still uses up ver2, so Sub gets
    // 02000000.
    QTest::newRow("three firmware parts, empty pieces dropped, unknown part never newer")
        << doc("<updater type=\"firmware\" key=\"Boot++Dsp+Sub\" ver1=\"01030000\" "
               "ver2=\"09000000\" ver3=\"02000000\">"
               "<file>all.zip</file></updater>")
        << "en" << QStringList{"Firmware (Boot/Sub)|01030000/02000000|all.zip||fw|0||"};
    // Boot is equal and Main older than installed, so no part is left to update.
    QTest::newRow("multi-part firmware with nothing newer is skipped")
        << doc("<updater type=\"firmware\" key=\"Boot+Main\" ver1=\"01020000\" "
               "ver2=\"01010000\"><file>x.zip</file></updater>")
        << "en" << QStringList{};
    // With 0 on the left side, ge 0, lt 1, le 0 and eq 0 hold, which gives packs 2 to 5. A flag
    // without conditions applies too and adds 9. Several conditions must all hold: "gt 5" fails
    // for 0, so pack 8 is left out although "le 9" holds.
    QTest::newRow("flag conditions at top level compare with 0")
        << doc("<updater type=\"software\" key=\"Driver\" ver=\"01070000\"><file>d.zip</file>"
               "<flag gt=\"0\"><packNo>1</packNo></flag><flag ge=\"0\"><packNo>2</packNo></flag>"
               "<flag lt=\"1\"><packNo>3</packNo></flag><flag le=\"0\"><packNo>4</packNo></flag>"
               "<flag eq=\"0\"><packNo>5</packNo></flag><flag eq=\"1\"><packNo>6</packNo></flag>"
               "<flag gt=\"5\" "
               "le=\"9\"><packNo>8</packNo></flag><flag><packNo>9</packNo></flag></updater>")
        << "en" << QStringList{"Driver|01070000|d.zip||sw|1|2,3,4,5,9|"};
    // The driver part equals the installed 1.6.2, so its pack 1 is not taken. The application part
    // is newer, and its conditions are compared with the installed 01000400: "eq" holds and adds
    // pack 2, "lt" does not.
    QTest::newRow("tools: per-part flags against driver and application")
        << doc("<updater type=\"software\" key=\"Tools\" ver=\"01000500\" ver1=\"01060200\" "
               "ver2=\"01000500\">"
               "<file>t.zip</file><ver1><flag><packNo>1</packNo></flag></ver1>"
               "<ver2><flag eq=\"01000400\"><packNo>2</packNo></flag><flag "
               "lt=\"01000400\"><packNo>3</packNo></flag>"
               "</ver2></updater>")
        << "en" << QStringList{"Tools|01000500|t.zip||sw|1|2|"};
    // One newer part is enough. The package still shows the version from ver, not the driver
    // version that made it newer.
    QTest::newRow("tools newer by driver only")
        << doc("<updater type=\"software\" key=\"tools\" ver=\"01000400\" ver1=\"01070000\" "
               "ver2=\"01000400\">"
               "<file>t.zip</file></updater>")
        << "en" << QStringList{"tools|01000400|t.zip||sw|0||"};
    // The mask 5 is 1 for the pack numbers plus 4 for manual. The piece "x" is no number and adds
    // nothing, nor does the unknown element.
    QTest::newRow("pack numbers keep duplicates, invalid numbers ignored, manual") << doc(
        "<updater type=\"software\" key=\"Driver\" ver=\"01070000\"><file>d.zip</file>"
        "<flag><packNo>4</packNo><packNo>x</packNo><packNo>4</packNo><manual/><other>1</other></"
        "flag></updater>") << "en" << QStringList{"Driver|01070000|d.zip||sw|5|4,4|"};
    // Group 2 keeps order 5, and the later 9 is ignored even though its elements come in reverse
    // order. Group 4 has no order and "x" is no number, so neither is stored.
    QTest::newRow("groups: first order of a number stays, incomplete groups ignored")
        << doc("<updater type=\"software\" key=\"Driver\" ver=\"01070000\"><file>d.zip</file>"
               "<flag><group><no>2</no><order>5</order></group><group><no>1</no><order>3</order></"
               "group>"
               "<group><order>9</order><no>2</no></group><group><no>4</no></group>"
               "<group><no>x</no><order>1</order></group></flag></updater>")
        << "en" << QStringList{"Driver|01070000|d.zip||sw|2||1:3,2:5"};
    // A version read as 0 can never be newer than an installed one, so bad input leads to no
    // package.
    QTest::newRow("missing or non-hexadecimal versions read as 0")
        << doc("<updater type=\"software\" key=\"Driver\" ver=\"zz\"><file>d.zip</file></updater>"
               "<updater type=\"firmware\" key=\"Main\"><file>m.zip</file></updater>")
        << "en" << QStringList{};
    // The wrong closing tag lies inside the Boot updater. Main was complete by then and is kept,
    // while the half-read Boot is not.
    QTest::newRow("malformed document keeps the packages finished before the fault")
        << QByteArray(
               "<u><os type=\"linux64\"><updater type=\"firmware\" key=\"Main\" ver=\"01030000\">"
               "<file>m.zip</file></updater><updater type=\"firmware\" key=\"Boot\" "
               "ver=\"01030000\">"
               "<file>b.zip</fil></updater></os></u>")
        << "en" << QStringList{"Main|01030000|m.zip||fw|0||"};
    // The length is passed explicitly because the data begins with a zero byte, where a
    // constructor without a length would stop.
    QTest::newRow("not a document at all")
        << QByteArray("\x00\xff garbage", 10) << "en" << QStringList{};
}

void TestUpdateInfo::parse()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, language);
    QFETCH(QStringList, packages);
    const UpdateEnvironment env{QStringLiteral("linux64"), language};
    QStringList got;
    for (const UpdatePackage &p : parseUpdateInfo(document, installed(), env))
        got << describe(p);
    // Comparing the lists as a whole also checks the order of the packages and that there are no
    // extra ones.
    QCOMPARE(got, packages);
}

void TestUpdateInfo::packVersionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("components");
    QTest::addColumn<uint>("packed");
    // The components are decimal in the text and become one byte each, filled from the top: 1 and
    // 02 give 0x01020000.
    QTest::newRow("firmware entry") << "Boot,V1.02" << 2 << 0x01020000u;
    // The second piece "10b" is read up to the letter, and decimal 10 is stored as 0x0A.
    QTest::newRow("letters cut a piece") << "Main,V2.10b" << 2 << 0x020A0000u;
    QTest::newRow("no version mark: whole text") << "1.6.2" << 3 << 0x01060200u;
    // The mark is found although an x stands in place of the dot. The pieces are then "1x5" and
    // "3"; the first is cut at the letter, leaving 1 and 3.
    QTest::newRow("the mark's dot matches any character") << "Sub,V1x5.3" << 2 << 0x01030000u;
    QTest::newRow("nothing numeric") << "Boot,unknown" << 2 << 0u;
    QTest::newRow("empty") << "" << 3 << 0u;
    QTest::newRow("first match only") << "V1.02 V3.04" << 2 << 0x01020000u;
}

void TestUpdateInfo::packVersionText()
{
    QFETCH(QString, text);
    QFETCH(int, components);
    QFETCH(uint, packed);
    // A plain uint column keeps the table simple; the cast makes both sides of the comparison the
    // same type.
    QCOMPARE(InstalledVersions::packVersionText(text, components), uint32_t(packed));
}

void TestUpdateInfo::collectReadsTheInstallersRecords()
{
    // The sandbox's XDG_CONFIG_DIRS is private: the system-scope records go there.
    const QString systemDir = qEnvironmentVariable("XDG_CONFIG_DIRS").split(':').first();
    // Without a private folder, the records below would have no place of their own, so the test
    // stops here.
    QVERIFY(!systemDir.isEmpty());
    QSettings app(QSettings::NativeFormat, QSettings::SystemScope, "Varnak",
                  "Quellmar KX460 Applications");
    app.setValue("version", "1.0.4");
    // Writes the record to disk now, since collect() reads it through settings of its own.
    app.sync();
    QSettings driver(QSettings::NativeFormat, QSettings::SystemScope, "Varnak",
                     "Varnak Quellmar USB Driver");
    driver.setValue("env/version", "1.6.2");
    driver.sync();
    // Checked after the writes, because only then does the status show a failed save. Such a
    // machine skips the test instead of failing it.
    if (app.status() != QSettings::NoError || !app.isWritable())
        QSKIP("the system-scope settings folder is not writable here");

    // The firmware entries are taken by position and not by the name in the text: the first,
    // "Main,V1.10", becomes Boot and the second becomes Main.
    const InstalledVersions v = InstalledVersions::collect({"Main,V1.10", "Sub,V2.01"});
    QCOMPARE(v[InstalledVersions::Boot], 0x010A0000u);
    QCOMPARE(v[InstalledVersions::Main], 0x02010000u);
    // There is no third entry, so this part reads as 0.
    QCOMPARE(v[InstalledVersions::Sub], 0u);
    QCOMPARE(v[InstalledVersions::Driver], 0x01060200u);
    QCOMPARE(v[InstalledVersions::Application], 0x01000400u);
}

void TestUpdateInfo::versionText_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<QString>("text");
    // Firmware shows two components, the second padded to two digits; drivers show three without
    // padding.
    QTest::newRow("firmware") << "01020000" << true << "V1.02";
    QTest::newRow("driver") << "01060200" << false << "V1.6.2";
    QTest::newRow("two firmware parts") << "01020000/020a0000" << true << "V1.02/V2.10";
    // Unreadable text counts as version 0 and is still shown in the firmware form.
    QTest::newRow("not hexadecimal") << "zz" << true << "V0.00";
    // The text is split at the slash and the empty piece after it is kept, so it shows as version
    // 0 instead of disappearing.
    QTest::newRow("empty part kept") << "01020000/" << true << "V1.02/V0.00";
    // Each byte is printed in decimal: ff, 0f and 10 become 255, 15 and 16. The fourth byte is not
    // shown.
    QTest::newRow("large components") << "ff0f1000" << false << "V255.15.16";
}

void TestUpdateInfo::versionText()
{
    QFETCH(QString, version);
    QFETCH(bool, firmware);
    QFETCH(QString, text);
    // Inside the class, the plain name would mean this test method; the leading :: selects the
    // free function under test.
    QCOMPARE(::versionText(version, firmware), text);
}

// None of these tests uses widgets, so a core application is enough and they run without a
// display.
QTEST_GUILESS_MAIN(TestUpdateInfo)
#include "tst_updateinfo.moc"
