// The program's Japanese catalogue: embedded, installed for a Japanese
// session, keyed by the contexts the code really uses, and with translations
// that keep every placeholder and menu accelerator of their source texts.

#include "app/JapaneseTranslators.h"
#include "controls/CScrollBar.h"
#include "controls/CustomLineEdit.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

class TestProgramCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void knownTexts_data();
    void knownTexts();
    void widgetsShowTheirTranslation();
    void translationsKeepPlaceholders_data();
    void translationsKeepPlaceholders();

private:
    JapaneseTranslators m_translators;
};

void TestProgramCatalogue::initTestCase()
{
    QCOMPARE(QLocale().language(), QLocale::Japanese);
    QVERIFY(QFile::exists(QString::fromLatin1(JapaneseTranslators::kProgramCatalogue)));
    QVERIFY(m_translators.install());
    QVERIFY(m_translators.programInstalled());
}

void TestProgramCatalogue::knownTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("japanese");
    QTest::newRow("in use")
        << "MainWindow"
        << "Cannot use USB port; it is being used by another application."
        << "他のアプリケーションで使用しているため、USBポートを使用できません。";
    QTest::newRow("initialise") << "ToolArea"
                                << "Initialize all scenes?"
                                << "すべてのシーンを初期化してもよろしいですか？";
    QTest::newRow("solo-silenced mute") << "ChStripBase"
                                        << "silenced by solo"
                                        << "ソロによりミュート中";
    QTest::newRow("view switch") << "AreaManager"
                                 << "Setup view"
                                 << "セットアップビュー";
    QTest::newRow("no device") << "AreaManager"
                               << "No device found."
                               << "デバイスが見つかりません。";
    QTest::newRow("two lines") << "AreaManager"
                               << "Failed to communicate to %1.\nPlease restart %1 and ctrlDesk."
                               << "%1との通信に失敗しました。\n%1とctrlDeskを再起動してください。";
    QTest::newRow("scene file") << "SceneMemory"
                                << "Invalid file."
                                << "無効なファイルです。";
    QTest::newRow("menu") << "ToolArea"
                          << "&Import Scene"
                          << "シーンのインポート(&I)";
    QTest::newRow("namespaced class") << "NS_KXUtilities::CustomLineEdit"
                                      << "&Paste"
                                      << "貼り付け(&P)";
    QTest::newRow("effect shortage") << "EffectManager"
                                     << "Not enough FX resources."
                                     << "エフェクトのリソースが不足しています。";
    QTest::newRow("smaller effect pool")
        << "EffectManager"
        << "At 88.2 and 96 kHz the KX460 has 4 effect units, so the effect was switched off on "
           "%1. It stays off at 44.1 and 48 kHz until you switch it on again."
        << "88.2 kHzと96 kHzではKX460のエフェクトユニットは4基のため、%1のエフェクトをオフにしまし"
           "た。44.1 kHzや48 kHzに戻しても、再びオンにするまでオフのままです。";
    QTest::newRow("effect plug-in refused") << "EffectPluginPreloader"
                                            << "%1: it ended the editor the last time it was loaded"
                                            << "%1: 前回の読み込み中にエディターを終了させました";
    QTest::newRow("effect on button") << "EffectModule"
                                      << "Activate Effect"
                                      << "エフェクトを有効にする";
    QTest::newRow("preset overwrite") << "EffectWindow"
                                      << " already exists.\nDo you want to overwrite it?"
                                      << " は既に存在します。\n上書きしますか？";
    QTest::newRow("manual window") << "HelpViewer"
                                   << "ctrlDesk KX460 Manual"
                                   << "ctrlDesk KX460 マニュアル";
    QTest::newRow("message box title") << ""
                                       << "ctrlDesk KX460"
                                       << "ctrlDesk KX460";
    QTest::newRow("update check") << "ConfirmUpdate"
                                  << "Your software is the latest version."
                                  << "お使いのソフトウェアは最新のバージョンです。";
    QTest::newRow("update dialog form") << "ConfirmUpdateDialog"
                                        << "Found new version !"
                                        << "新しいバージョンが見つかりました！";
    QTest::newRow("update dialog remark") << "ConfirmUpdateDlg"
                                          << "The %1 also needs to be updated."
                                          << "%1もアップデートする必要があります。";
    QTest::newRow("signature") << "SignatureCheck"
                               << "%1 was not started: it has no signature."
                               << "%1は起動されませんでした。署名がありません。";
    QTest::newRow("remote page") << "RemoteControlDialog"
                                 << "Clients connected: %1"
                                 << "接続中のクライアント：%1";
    QTest::newRow("remote port busy") << "RemoteControlService"
                                      << "OSC port %1 cannot be used."
                                      << "OSCのポート%1を使用できません。";
    QTest::newRow("settings not written") << "MainWindow"
                                          << "The settings could not be written."
                                          << "設定を書き込めませんでした。";
    // Not a text of that class: stays English.
    QTest::newRow("MIDI learn entry") << "MidiLearnMenu"
                                      << "MIDI Learn"
                                      << "MIDIラーン";
    QTest::newRow("MIDI port missing") << "MidiPort"
                                       << "MIDI input %1 is not there."
                                       << "MIDI入力 %1 が見つかりません。";
    QTest::newRow("other context") << "MixerArea"
                                   << "No device found."
                                   << "No device found.";
}

void TestProgramCatalogue::knownTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, japanese);
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
             japanese);
}

void TestProgramCatalogue::widgetsShowTheirTranslation()
{
    // Built after the catalogue was installed, as the program's windows are.
    CScrollBar scrollBar;
    QCOMPARE(scrollBar.accessibleName(), QStringLiteral("スクロールバー"));
    NS_KXUtilities::CustomLineEdit editor;
    QCOMPARE(editor.accessibleName(), QStringLiteral("テキスト入力"));
}

void TestProgramCatalogue::translationsKeepPlaceholders_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("finished");

    QFile file(qEnvironmentVariable("KX460_SOURCE_DIR")
               + "/src/resources/translations/ctrldesk_ja.ts");
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader reader(&file);
    QString context;
    QString source;
    int rows = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("name")) {
            context = reader.readElementText();
        } else if (reader.name() == QLatin1String("source")) {
            source = reader.readElementText();
        } else if (reader.name() == QLatin1String("translation")) {
            const QString type = reader.attributes().value(QLatin1String("type")).toString();
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            const bool finished = type.isEmpty();
            const QString translation = reader.readElementText();
            QTest::addRow("%s: %s", qPrintable(context),
                          qPrintable(source.left(40).replace('\n', ' ')))
                << context << source << translation << finished;
            ++rows;
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QVERIFY(rows > 0);
}

void TestProgramCatalogue::translationsKeepPlaceholders()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(bool, finished);
    QVERIFY2(finished && !translation.isEmpty(), "not translated yet");

    // The same %1, %2 ... (each as often), or arg() fills the wrong places.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found.append(it.next().captured());
        found.sort();
        return found;
    };
    QCOMPARE(placeholders(translation), placeholders(source));

    // A menu entry with an accelerator keeps one, on a Latin letter a
    // Japanese keyboard types directly.
    static const QRegularExpression accelerator(QStringLiteral("&([^&\\s])"));
    const QRegularExpressionMatch inSource = accelerator.match(source);
    if (inSource.hasMatch()) {
        const QRegularExpressionMatch inTranslation = accelerator.match(translation);
        QVERIFY2(inTranslation.hasMatch(), qPrintable(translation));
        QCOMPARE(inTranslation.captured(1).toUpper(), inSource.captured(1).toUpper());
    }

    // And the compiled catalogue gives exactly this text.
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
             translation);
}

QTEST_MAIN(TestProgramCatalogue)
#include "tst_programcatalogue.moc"
