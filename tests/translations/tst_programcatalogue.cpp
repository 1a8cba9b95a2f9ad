// The program's Japanese catalogue: embedded, installed for a Japanese
// session, keyed by the contexts the code really uses, and with translations
// that keep every placeholder and menu accelerator of their source texts.

#include "InProcessDevice.h"
#include "app/JapaneseTranslators.h"
#include "controls/CScrollBar.h"
#include "controls/CustomLineEdit.h"
#include "effects/EffectHost.h"
#include "effects/EffectPluginLoader.h"
#include "effects/IKXEffect.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

// Qt Test runs initTestCase() first and then the other test slots in the order declared here, each
// once per row of its _data() partner. The catalogue is installed once at the start, and the later
// tests look texts up through that one installation. knownTexts() compares with strings written
// out by hand, while translationsKeepPlaceholders() takes its rows from the translation source
// file and so covers entries nobody listed here.
class TestProgramCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void knownTexts_data();
    void knownTexts();
    void widgetsShowTheirTranslation();
    void pluginPanelsShowTheirTranslation_data();
    void pluginPanelsShowTheirTranslation();
    void translationsKeepPlaceholders_data();
    void translationsKeepPlaceholders();

private:
    // A member and not a local of initTestCase(), because the tests that follow depend on what it
    // installed.
    JapaneseTranslators m_translators;
};

// A failure here makes Qt Test leave out the tests below, which would otherwise all report English
// texts instead of the one real cause.
void TestProgramCatalogue::initTestCase()
{
    // Nothing in this test sets the locale: QLocale() is the default one, taken from the
    // environment, so the run has to be started with a Japanese one.
    QCOMPARE(QLocale().language(), QLocale::Japanese);
    QVERIFY(QFile::exists(QString::fromLatin1(JapaneseTranslators::kProgramCatalogue)));
    QVERIFY(m_translators.install());
    QVERIFY(m_translators.programInstalled());
}

// Each row is a context, a source text and the Japanese expected for the pair. A lookup matches
// context and source exactly, so a changed space, line break or punctuation mark in the program's
// text needs the same change here and in the catalogue.
void TestProgramCatalogue::knownTexts_data()
{
    // The column names are the ones QFETCH asks for in knownTexts(), and each row streams its
    // values in this order.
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
    QTest::newRow("refused name") << "NameRules"
                                  << "A name has at most %1 characters."
                                  << "名前は%1文字までです。";
    QTest::newRow("name menu") << "NameActions"
                               << "Reset name"
                               << "名前をリセット";
    QTest::newRow("recall names option") << "NameRecallOption"
                                         << "Recall names with scenes"
                                         << "シーンと共に名前を呼び出す";
    QTest::newRow("view switch") << "AreaManager"
                                 << "Setup view"
                                 << "セットアップビュー";
    QTest::newRow("no device") << "AreaManager"
                               << "No device found."
                               << "デバイスが見つかりません。";
    // The line break belongs to the key, and %1 occurs twice in both languages.
    QTest::newRow("two lines") << "AreaManager"
                               << "Failed to communicate to %1.\nPlease restart %1 and ctrlDesk."
                               << "%1との通信に失敗しました。\n%1とctrlDeskを再起動してください。";
    QTest::newRow("scene file") << "SceneMemory"
                                << "Invalid file."
                                << "無効なファイルです。";
    // Japanese puts the placeholder at the end here too, but its place is free in general: arg()
    // fills by number and not by position.
    QTest::newRow("undo entry") << "HistoryController"
                                << "Undo %1"
                                << "元に戻す: %1";
    QTest::newRow("step label") << "StepLabel"
                                << "Solo %1, %2"
                                << "ソロ %1、%2";
    QTest::newRow("undo refused")
        << "EditHistory"
        << "The editor is locked: nothing can be undone or redone now."
        << "エディターはロックされています。現在、元に戻す・やり直しはできません。";
    QTest::newRow("menu") << "ToolArea"
                          << "&Import Scene"
                          << "シーンのインポート(&I)";
    // The context is the class name with its namespace, as the meta-object spells it; the bare
    // class name would be a different context.
    QTest::newRow("namespaced class") << "NS_KXUtilities::CustomLineEdit"
                                      << "&Paste"
                                      << "貼り付け(&P)";
    // The plug-ins' captions come from the program's catalogue too.
    QTest::newRow("strip caption") << "ChannelStripPanel"
                                   << "THRESH"
                                   << "しきい値";
    QTest::newRow("reverb caption") << "ReverbPanel"
                                    << "DECAY"
                                    << "減衰";
    QTest::newRow("preset group") << "EffectWindow"
                                  << "Factory presets"
                                  << "ファクトリープリセット";
    QTest::newRow("effect shortage") << "EffectManager"
                                     << "Not enough FX resources."
                                     << "エフェクトのリソースが不足しています。";
    // The adjacent literals join without anything between them, so the break inside a Japanese
    // word leaves no gap in the expected text.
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
    // The leading space is part of the key and of the translation; dropping it from the source
    // would make the lookup miss.
    QTest::newRow("preset overwrite") << "EffectWindow"
                                      << " already exists.\nDo you want to overwrite it?"
                                      << " は既に存在します。\n上書きしますか？";
    QTest::newRow("manual window") << "HelpViewer"
                                   << "ctrlDesk KX460 Manual"
                                   << "ctrlDesk KX460 マニュアル";
    QTest::newRow("help key's menu") << "HelpMenu"
                                     << "Help for This &View"
                                     << "このビューのヘルプ(&V)";
    QTest::newRow("message box title") << ""
                                       << "ctrlDesk KX460"
                                       << "ctrlDesk KX460";
    QTest::newRow("update check") << "ConfirmUpdate"
                                  << "Your software is the latest version."
                                  << "お使いのソフトウェアは最新のバージョンです。";
    // ConfirmUpdate, ConfirmUpdateDialog and ConfirmUpdateDlg are three separate contexts, however
    // alike they look; a text filed under one is not found under another.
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
    // The same source as the "no device" row, which AreaManager has in Japanese. translate()
    // returns the source itself when the context has no such entry, so this row shows that the
    // context counts in the lookup.
    QTest::newRow("other context") << "MixerArea"
                                   << "No device found."
                                   << "No device found.";
}

void TestProgramCatalogue::knownTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, japanese);
    // translate() takes plain char pointers. The UTF-8 temporaries live until the end of the full
    // expression, which is long enough for the call.
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
             japanese);
}

void TestProgramCatalogue::widgetsShowTheirTranslation()
{
    // Built after the catalogue was installed, as the program's windows are.
    CScrollBar scrollBar;
    // The name is empty by default and nothing here sets it, so the widget has to fetch its
    // translation while it is being built.
    QCOMPARE(scrollBar.accessibleName(), QStringLiteral("スクロールバー"));
    NS_KXUtilities::CustomLineEdit editor;
    QCOMPARE(editor.accessibleName(), QStringLiteral("テキスト入力"));
}

// `reverb` chooses the plug-in, `knob` is the number in the widget's object name, and `shot` is
// the screenshot's file name without its extension.
void TestProgramCatalogue::pluginPanelsShowTheirTranslation_data()
{
    QTest::addColumn<bool>("reverb");
    QTest::addColumn<int>("knob");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shot");
    QTest::newRow("channel strip") << false << 212 << "しきい値"
                                   << "fx-channel-strip-ja";
    QTest::newRow("reverb") << true << 300 << "プリディレイ"
                            << "fx-orbz-hall-ja";
}

// The plug-ins are libraries of their own; their panels' captions come from
// the program's catalogue all the same.
void TestProgramCatalogue::pluginPanelsShowTheirTranslation()
{
    QFETCH(bool, reverb);
    QFETCH(int, knob);
    QFETCH(QString, caption);
    QFETCH(QString, shot);
    // Stays null when the folder yields no plug-in of the wanted kind; the check after the loop
    // then ends the test before the pointer is used.
    IKXEffect *effect = nullptr;
    // KX460_BIN_DIR has to be set by whoever starts the test, as the plug-ins are loaded from its
    // "fx" folder.
    for (const LoadedEffectPlugin &plugin :
         EffectPluginLoader::loadFolder(qEnvironmentVariable("KX460_BIN_DIR") + "/fx"))
        if (reverb ? plugin.editsReverb(0) : plugin.editsChannelEffect(0))
            effect = plugin.effect;
    QVERIFY(effect);
    // Declared before `host`, so it is destroyed after it: on an early return from a failed check,
    // the host takes the view down while the device still exists.
    InProcessDevice device;
    QWidget host;
    QWidget *view = effect->createView(&host, kKXEffectHostConstant);
    QVERIFY(view);
    effect->setDriver(device.memoryApi());
    effect->setTarget(0);
    host.resize(view->size());
    host.show();
    // Searches all levels below the view by object name, for example "knob.212" in the channel
    // strip row.
    auto *knobWidget = view->findChild<QWidget *>(QStringLiteral("knob.%1").arg(knob));
    QVERIFY(knobWidget);
    // For knob 212 this is the text that the "strip caption" row of knownTexts() expects for
    // THRESH, here read from a real panel.
    QCOMPARE(knobWidget->accessibleName(), caption);
    // Saving an image does not create folders, so the folder must exist first; mkpath() also
    // succeeds when it is already there.
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    QVERIFY(view->grab().save(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(shot + ".png")));
    // The effect is not destroyed here but `device` is, at the end of this function, so the effect
    // has to let go of the driver first.
    effect->setDriver(nullptr);
    // Deleting the view also takes it out of the host's children, so the host does not delete it a
    // second time.
    delete view;
}

// Builds the rows from the XML source of the catalogue, found through KX460_SOURCE_DIR. The
// compiled catalogue comes in only in the test itself, which compares the two.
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
    // Both are kept from one pass of the loop to the next: a context's name comes before its
    // messages, and a message's source before its translation, so they hold the right values when
    // a translation is reached.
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
            // readElementText() accepts text only. A child element, such as the forms of a plural
            // entry, raises a reader error, which ends the loop and is reported after it.
            source = reader.readElementText();
        } else if (reader.name() == QLatin1String("translation")) {
            const QString type = reader.attributes().value(QLatin1String("type")).toString();
            // These entries are for texts that have gone from the program, so they need no valid
            // translation.
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            // A finished entry has no type attribute. One marked "unfinished" still becomes a row,
            // so that it fails under its own name and is not passed over.
            const bool finished = type.isEmpty();
            const QString translation = reader.readElementText();
            // The row name is cut to 40 characters with line breaks turned into spaces, as in
            // "AreaManager: Failed to communicate to %1. Please rest". The texts are passed as
            // arguments, so a % in them is not read as a format.
            QTest::addRow("%s: %s", qPrintable(context),
                          qPrintable(source.left(40).replace('\n', ' ')))
                << context << source << translation << finished;
            ++rows;
        }
    }
    // atEnd() is also true after an error, so the end of the loop alone does not show that the
    // whole file was read.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // A well-formed file without translations gives no error, yet it would leave nothing to check.
    QVERIFY(rows > 0);
}

void TestProgramCatalogue::translationsKeepPlaceholders()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(bool, finished);
    // Comes first, so that a missing translation is reported as such and not as a placeholder
    // mismatch.
    QVERIFY2(finished && !translation.isEmpty(), "not translated yet");

    // The same %1, %2 ... (each as often), or arg() fills the wrong places.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    // Sorted because Japanese word order may put %2 before %1; repeats are kept, so using %1 once
    // where the source has it twice is a difference.
    auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found.append(it.next().captured());
        found.sort();
        return found;
    };
    // For the "Failed to communicate to %1" text both sides give the list %1, %1.
    QCOMPARE(placeholders(translation), placeholders(source));

    // A menu entry with an accelerator keeps one, on a Latin letter a
    // Japanese keyboard types directly.
    static const QRegularExpression accelerator(QStringLiteral("&([^&\\s])"));
    // An ampersand followed by a space, as in "a & b", does not count as an accelerator. Sources
    // without one skip the check below.
    const QRegularExpressionMatch inSource = accelerator.match(source);
    if (inSource.hasMatch()) {
        const QRegularExpressionMatch inTranslation = accelerator.match(translation);
        QVERIFY2(inTranslation.hasMatch(), qPrintable(translation));
        // It must be the same letter, in either case: "&Paste" asks for P, which "貼り付け(&P)"
        // supplies.
        QCOMPARE(inTranslation.captured(1).toUpper(), inSource.captured(1).toUpper());
    }

    // And the compiled catalogue gives exactly this text.
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
             translation);
}

// Creates the application object before the first slot runs; the widgets above need a
// QApplication.
QTEST_MAIN(TestProgramCatalogue)
#include "tst_programcatalogue.moc"
