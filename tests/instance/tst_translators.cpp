/*
 * Checks that the toolkit's Japanese catalogue can be opened and that JapaneseTranslators changes
 * the application's translations for a Japanese locale alone, and just while the object lives. One
 * known text is looked up before, during and after that lifetime, since installed translators act
 * on the whole application.
 */
#include "app/JapaneseTranslators.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

class TestTranslators : public QObject
{
    Q_OBJECT

private slots:
    void toolkitCatalogueIsEmbedded();
    void installedOnlyForJapanese_data();
    void installedOnlyForJapanese();
};

void TestTranslators::toolkitCatalogueIsEmbedded()
{
    QFile catalogue(QString::fromLatin1(JapaneseTranslators::kToolkitCatalogue));
    QVERIFY(catalogue.open(QIODevice::ReadOnly));
    QVERIFY(catalogue.size() > 1000); // the base catalogue, not the meta one naming others
}

void TestTranslators::installedOnlyForJapanese_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("installed");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << true;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << false;
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << false;
}

void TestTranslators::installedOnlyForJapanese()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, installed);
    // Without a matching translator, translate() returns the source text, so this fails if an
    // earlier row left one installed.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCOMPARE(cancel, QStringLiteral("Cancel"));
    {
        // The inner block destroys the object before the last lookup.
        JapaneseTranslators translators;
        // The row's flag is expected from install() and toolkitInstalled() alike: true for
        // Japanese, false for the other three.
        QCOMPARE(translators.install(locale), installed);
        QCOMPARE(translators.toolkitInstalled(), installed);
        const QString translated = QCoreApplication::translate("QPlatformTheme", "Cancel");
        if (installed)
            QCOMPARE(translated, QStringLiteral("キャンセル"));
        else
            QCOMPARE(translated, QStringLiteral("Cancel"));
    }
    // Gone with the object.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

QTEST_GUILESS_MAIN(TestTranslators)
#include "tst_translators.moc"
