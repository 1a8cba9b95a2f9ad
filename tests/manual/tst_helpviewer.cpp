// The manual inside the editor, from the chapters the program carries: every
// chapter has a title and its pictures; the views and the effect windows
// find their chapters; the window shows a chapter with its title, goes back
// and forward, and searches every chapter; a chapter is read in Japanese
// where there is a Japanese text, else in English.

#include "app/HelpViewer.h"
#include "app/ManualBrowser.h"
#include "app/ManualChapters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

// Qt Test runs a slot once for each row that its twin ending in _data adds, so a failure names its
// row as well as its slot. Every test builds its own viewer or chapter list, and no state passes
// from one test or row to the next.
class TstHelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void everyChapterHasATitleAndItsPictures_data();
    void everyChapterHasATitleAndItsPictures();
    void viewsFindTheirChapters_data();
    void viewsFindTheirChapters();
    void showsTheChapterInItsTitle();
    void opensWholeOnTheScreen_data();
    void opensWholeOnTheScreen();
    void widestPictureFitsThePage_data();
    void widestPictureFitsThePage();
    void contentsShowEveryTitleWhole_data();
    void contentsShowEveryTitleWhole();
    void backAndForward();
    void searchGoesThroughEveryChapter_data();
    void searchGoesThroughEveryChapter();
    void japaneseWhereTranslated_data();
    void japaneseWhereTranslated();
};

void TstHelpViewer::everyChapterHasATitleAndItsPictures_data()
{
    // The language travels as an int and is cast back in the test. The type given here and the one
    // in QFETCH must stay the same, or Qt Test stops at the fetch.
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(QLocale::English);
    QTest::newRow("Japanese, where translated") << int(QLocale::Japanese);
}

void TstHelpViewer::everyChapterHasATitleAndItsPictures()
{
    QFETCH(int, language);
    const ManualChapters chapters{QLocale(QLocale::Language(language))};
    // Without a lower bound, an empty chapter list would skip the loop below and the test would
    // pass with nothing checked.
    QVERIFY(chapters.chapters().size() >= 10);
    ManualBrowser browser;
    // Capture 1 is whatever stands between the parentheses: "![Mixer](mixer.png)" gives
    // "mixer.png".
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    for (int i = 0; i < chapters.chapters().size(); ++i) {
        const ManualChapters::Chapter &chapter = chapters.chapters()[i];
        QVERIFY2(!chapter.title.isEmpty(), qPrintable(chapter.id));
        browser.setSource(chapter.url, QTextDocument::MarkdownResource);
        QVERIFY2(!browser.toPlainText().isEmpty(), qPrintable(chapter.id));
        for (auto it = picture.globalMatch(chapters.text(i)); it.hasNext();) {
            const QString name = it.next().captured(1);
            // Picture names are relative to their chapter, so they are resolved against its URL
            // first: from a chapter at manual/en/a.md, "../b.png" becomes manual/b.png.
            const QVariant image = browser.loadResource(QTextDocument::ImageResource,
                                                        chapter.url.resolved(QUrl(name)));
            // A picture that cannot be loaded may come back as another type or as a null image, so
            // both are ruled out before the width is read.
            QVERIFY2(image.typeId() == QMetaType::QImage && !image.value<QImage>().isNull(),
                     qPrintable(chapter.id + QStringLiteral(": ") + name));
            // This measures the image as the browser hands it to the page, whatever the width of
            // the picture file.
            QVERIFY(image.value<QImage>().width() <= ManualBrowser::kMaxPictureWidth);
        }
    }
}

void TstHelpViewer::viewsFindTheirChapters_data()
{
    // The view types are bare numbers here, and 7 stands for one that no view has. The titles are
    // the English ones word for word, so retitling one of these chapters means changing its row
    // too.
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QString>("title");
    QTest::newRow("mixer") << 0 << "The mixer view";
    QTest::newRow("meter") << 1 << "The meter view";
    QTest::newRow("setup") << 2 << "The setup view";
    QTest::newRow("about") << 3 << "The about view and updates";
    QTest::newRow("unknown view: the first chapter") << 7 << "First start and the virtual KX460";
}

void TstHelpViewer::viewsFindTheirChapters()
{
    QFETCH(int, viewType);
    QFETCH(QString, title);
    const ManualChapters chapters{QLocale(QLocale::English)};
    // The lookup takes two steps, from view type to chapter id and from id to position. The
    // position is checked before it is used, since a negative one would index outside the list.
    const int index = chapters.indexOf(chapters.chapterForView(viewType));
    QVERIFY(index >= 0);
    QCOMPARE(chapters.chapters()[index].title, title);
    // The effect windows' chapter.
    QVERIFY(chapters.indexOf(QLatin1String(ManualChapters::kEffects)) >= 0);
}

void TstHelpViewer::showsTheChapterInItsTitle()
{
    HelpViewer viewer(nullptr, QLocale(QLocale::English));
    viewer.showChapter(QStringLiteral("mixer"));
    // Nothing here calls show(): showChapter itself has to bring the window up, or this wait runs
    // out and fails.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(viewer.currentChapter(), QStringLiteral("mixer"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("ctrlDesk KX460 Manual - The mixer view"));
    QCOMPARE(viewer.contents()->currentItem()->text(), QStringLiteral("The mixer view"));
    QVERIFY(viewer.browser()->toPlainText().contains(QLatin1String("An input strip")));

    // A click in the contents opens that chapter; an unknown id the first.
    const int effects = viewer.chapters().indexOf(QStringLiteral("effects"));
    // The click goes to the viewport, not the list, because visualItemRect gives its rectangle in
    // viewport coordinates.
    QTest::mouseClick(viewer.contents()->viewport(), Qt::LeftButton, {},
                      viewer.contents()->visualItemRect(viewer.contents()->item(effects)).center());
    QCOMPARE(viewer.currentChapter(), QStringLiteral("effects"));
    viewer.showChapter(QStringLiteral("no-such-chapter"));
    QCOMPARE(viewer.currentChapter(), viewer.chapters().chapters().first().id);
}

void TstHelpViewer::opensWholeOnTheScreen_data()
{
    // These points are codes for three cases, not positions: (-1, -1) makes no parent, (0, 0) puts
    // the main window at the top left of the usable area, and (1, 1) near its bottom right.
    QTest::addColumn<QPoint>("mainWindowAt");
    QTest::newRow("no main window") << QPoint(-1, -1);
    QTest::newRow("main window at the top left") << QPoint(0, 0);
    QTest::newRow("main window near the bottom right") << QPoint(1, 1);
}

void TstHelpViewer::opensWholeOnTheScreen()
{
    // The window, its frame and its scroll bars stay on the screen however
    // small the screen (the offscreen screen is 800 x 600) and wherever the
    // main window is.
    QFETCH(QPoint, mainWindowAt);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    // The main window is 300 x 200, so this leaves about 20 pixels to the right and below. On an
    // area of 800 x 600 at the origin, bottomRight() is (799, 599) and the window goes to (479,
    // 379).
    if (mainWindowAt == QPoint(1, 1))
        mainWindow.move(area.bottomRight() - QPoint(320, 220));
    else
        mainWindow.move(area.topLeft());
    if (mainWindowAt != QPoint(-1, -1)) {
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    }
    // The viewer is declared after its parent and so is destroyed before it. In the other order
    // the main window would delete a child that lives on the stack.
    HelpViewer viewer(mainWindowAt == QPoint(-1, -1) ? nullptr : &mainWindow,
                      QLocale(QLocale::English));
    viewer.showChapter(QStringLiteral("mixer"));
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // frameGeometry() counts the title bar and borders, which geometry() leaves out; a window
    // whose contents just fit could still have its frame off the screen.
    QVERIFY2(area.contains(viewer.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 at %3,%4 on a screen of %5x%6")
                            .arg(viewer.frameGeometry().width())
                            .arg(viewer.frameGeometry().height())
                            .arg(viewer.frameGeometry().x())
                            .arg(viewer.frameGeometry().y())
                            .arg(area.width())
                            .arg(area.height())));
    // Still a window to read in.
    QVERIFY(viewer.width() >= area.width() * 3 / 4);
    // With 800 x 600 usable this asks for 450 pixels of height, and the line above for 600 of
    // width. Without them a tiny window would pass the check that it lies on the screen.
    QVERIFY(viewer.height() >= area.height() * 3 / 4);
}

void TstHelpViewer::widestPictureFitsThePage_data()
{
    // Each English chapter becomes a row named by its id, so a new chapter is tested without a
    // change here.
    QTest::addColumn<QString>("chapter");
    const ManualChapters english{QLocale(QLocale::English)};
    for (const ManualChapters::Chapter &chapter : english.chapters())
        QTest::newRow(qPrintable(chapter.id)) << chapter.id;
}

void TstHelpViewer::widestPictureFitsThePage()
{
    // At the size the window opens with, a chapter's widest picture fits the
    // page: no sideways scrolling to see the right edge of the mixer.
    QFETCH(QString, chapter);
    HelpViewer viewer(nullptr, QLocale(QLocale::English));
    viewer.showChapter(chapter);
    // The size is set after showing, because opening may have cut the window down to a small
    // screen. The comparison below is retried since the window system can apply a resize later.
    viewer.resize(HelpViewer::kPreferredSize);
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTRY_COMPARE(viewer.size(), HelpViewer::kPreferredSize);
    // Handles events still waiting after the resize, so that the scroll bar is judged on the page
    // as finally laid out.
    QCoreApplication::processEvents();
    QVERIFY2(!viewer.browser()->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("page %1 wide, text %2 wide")
                            .arg(viewer.browser()->viewport()->width())
                            .arg(viewer.browser()->document()->idealWidth())));
}

void TstHelpViewer::contentsShowEveryTitleWhole_data()
{
    // Called from here, it adds its column and rows to this test's table.
    everyChapterHasATitleAndItsPictures_data(); // English and Japanese
}

void TstHelpViewer::contentsShowEveryTitleWhole()
{
    // A long chapter title ("Mixes, copy mix, solo and mute" in Japanese)
    // takes a second line in the contents instead of running out of the list.
    QFETCH(int, language);
    HelpViewer viewer(nullptr, QLocale(QLocale::Language(language)));
    viewer.showChapter(QStringLiteral("mixer"));
    viewer.resize(HelpViewer::kPreferredSize);
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTRY_COMPARE(viewer.size(), HelpViewer::kPreferredSize);
    QListWidget *contents = viewer.contents();
    const QFontMetrics metrics(contents->font());
    for (int i = 0; i < contents->count(); ++i) {
        const QRect place = contents->visualItemRect(contents->item(i));
        // Measures the title as wrapped to the item's width; the 1000 only leaves room downwards.
        // A title that needs two lines gives a height of two lines, and an item one line high then
        // fails below.
        const QRect text = metrics.boundingRect(QRect(0, 0, place.width(), 1000), Qt::TextWordWrap,
                                                contents->item(i)->text());
        // QRect::right() is the last column inside the rectangle, hence the strict comparison: in
        // a viewport 200 wide, an item that fills it ends at 199.
        QVERIFY2(place.right() < contents->viewport()->width() && text.height() <= place.height(),
                 qPrintable(contents->item(i)->text()));
    }
    QVERIFY(!contents->horizontalScrollBar()->isVisible());
}

void TstHelpViewer::backAndForward()
{
    HelpViewer viewer(nullptr, QLocale(QLocale::English));
    viewer.showChapter(QStringLiteral("mixer"));
    // Waits for the window to be active, not just exposed, because the Alt+Left sent below is
    // keyboard input and shortcuts work in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QVERIFY(!viewer.backButton()->isEnabled());
    viewer.showChapter(QStringLiteral("effects"));
    viewer.showChapter(QStringLiteral("remote"));
    // The history is now mixer, effects, remote, with remote current: two steps back and none
    // forward.
    QVERIFY(viewer.backButton()->isEnabled());
    QVERIFY(!viewer.forwardButton()->isEnabled());

    QTest::mouseClick(viewer.backButton(), Qt::LeftButton);
    QCOMPARE(viewer.currentChapter(), QStringLiteral("effects"));
    // The button went from remote to effects; the key goes on from there to mixer, so both must
    // move through the same history.
    QTest::keyClick(&viewer, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(viewer.currentChapter(), QStringLiteral("mixer"));
    QVERIFY(!viewer.backButton()->isEnabled());
    QVERIFY(viewer.forwardButton()->isEnabled());
    QTest::mouseClick(viewer.forwardButton(), Qt::LeftButton);
    QCOMPARE(viewer.currentChapter(), QStringLiteral("effects"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("ctrlDesk KX460 Manual - Effects"));
}

void TstHelpViewer::searchGoesThroughEveryChapter_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("chapter"); // where the search lands; empty: nowhere
    // The search starts from the mixer chapter, so landing in remote shows that it leaves the page
    // it began on.
    QTest::newRow("in another chapter") << "oscsend"
                                        << "remote";
    QTest::newRow("letter case ignored") << "KX460_SETTING.XML"
                                         << "files";
    QTest::newRow("in no chapter") << "zzqx no such words"
                                   << "";
}

void TstHelpViewer::searchGoesThroughEveryChapter()
{
    QFETCH(QString, words);
    QFETCH(QString, chapter);
    HelpViewer viewer(nullptr, QLocale(QLocale::English));
    viewer.showChapter(QStringLiteral("mixer"));
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QTest::keyClick(&viewer, Qt::Key_F, Qt::ControlModifier);
    // The typing below goes straight to the field, so only this line shows that Ctrl+F puts the
    // focus there.
    QCOMPARE(QApplication::focusWidget(), viewer.searchField());
    QTest::keyClicks(viewer.searchField(), words);
    QTest::keyClick(viewer.searchField(), Qt::Key_Return);
    // With no hit the page must stay where it was and the contents list must be empty. The return
    // skips the checks below, which need a chapter to have been found.
    if (chapter.isEmpty()) {
        QCOMPARE(viewer.currentChapter(), QStringLiteral("mixer"));
        for (int i = 0; i < viewer.contents()->count(); ++i)
            QVERIFY(viewer.contents()->item(i)->isHidden());
        return;
    }
    QCOMPARE(viewer.currentChapter(), chapter);
    // The hit is left selected in the page. Both sides are lowered because the selection has the
    // chapter's spelling and the words have the typed one.
    QCOMPARE(viewer.browser()->textCursor().selectedText().toLower(), words.toLower());
    // The contents keep only the chapters that hold the words.
    const int index = viewer.chapters().indexOf(chapter);
    QVERIFY(!viewer.contents()->item(index)->isHidden());
    // The meter chapter stands for those without a hit, so its text must hold none of the words
    // that the rows above expect to find.
    QVERIFY(
        viewer.contents()->item(viewer.chapters().indexOf(QStringLiteral("meter")))->isHidden());
    // Again: the next place, here or further on, never a dead end.
    QVERIFY(viewer.findNext(words));
}

void TstHelpViewer::japaneseWhereTranslated_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("Japanese: the translated chapter, English for the rest")
        << int(QLocale::Japanese) << QStringList{"はじめに", "Second"};
    QTest::newRow("English") << int(QLocale::English) << QStringList{"First", "Second"};
}

void TstHelpViewer::japaneseWhereTranslated()
{
    QFETCH(int, language);
    QFETCH(QStringList, titles);
    QTemporaryDir root;
    // Makes the language folder if needed. The file closes when the lambda returns, so its text is
    // on disk before the chapters are read. The lambda returns nothing because QVERIFY leaves with
    // a bare return.
    const auto write = [&](const QString &name, const QString &text) {
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(name)).path()));
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    write(QStringLiteral("en/01-first.md"), QStringLiteral("# First\n\ntext\n"));
    write(QStringLiteral("en/02-second.md"), QStringLiteral("# Second\n\ntext\n"));
    // Only the first chapter has a Japanese file, so in Japanese the second must fall back to its
    // English text.
    write(QStringLiteral("ja/01-first.md"), QStringLiteral("# はじめに\n\n本文\n"));
    const ManualChapters chapters(QLocale(QLocale::Language(language)), root.path());
    QStringList seen;
    for (const ManualChapters::Chapter &chapter : chapters.chapters())
        seen << chapter.title;
    // Compares the order too: 01 comes before 02, whichever language each chapter was read from.
    QCOMPARE(seen, titles);
    // The id is the file name without number and ending, "01-first.md" giving "first", and it is
    // the same in both languages.
    QCOMPARE(chapters.chapters()[0].id, QStringLiteral("first"));
}

QTEST_MAIN(TstHelpViewer)
#include "tst_helpviewer.moc"
