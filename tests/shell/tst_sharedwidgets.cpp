// The small shared widgets and the shared fonts: message box default buttons
// and answer seam, the mask's colours and text, window dragging from an area.

#include "BoxAnswers.h"
#include "app/BaseArea.h"
#include "app/MaskWidget.h"
#include "app/MyMessageBox.h"
#include "app/SharedFonts.h"
#include "app/WindowDrag.h"
#include "platform/FontFiles.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPushButton>
#include <QRawFont>
#include <QtTest>

// Checks message boxes, the mask, window dragging and font loading by driving real widgets and
// comparing what they report, draw or do. Qt Test calls the private slots in order and runs a test
// once per row of its matching _data slot. Boxes get their answers from a handler set through
// BoxAnswers, the mask is rendered to an image or clicked through its window, and drags are built
// event by event with sendMouse. The box handler, the compositor override and the font set outlive
// a single test, so a test that changes one must put it back or set up its own.
class TestSharedWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test row, even a failed one. The handler set by the seam test captures that
    // test's local variables by reference, so it must not stay in place once the function has
    // returned.
    void cleanup() { BoxAnswers::set({}); }

    void defaultButton_data();
    void defaultButton();
    void staticHelpersGoThroughTheSeam_data();
    void staticHelpersGoThroughTheSeam();
    void boxIsWideEnoughForItsTitle_data();
    void boxIsWideEnoughForItsTitle();

    void maskColours_data();
    void maskColours();
    void maskTakesPressesMeantForWidgetsBelow();

    void dragMovesTheWindow();
    void compositorThatDeclinesTheMoveLeavesItToTheWindow();
    void onlyALeftDragMovesTheWindow();

    void scaledPointSize_data();
    void scaledPointSize();
    void fontsAreLoadedFromTheirFiles();
    void fontFilesComeFromFontconfig_data();
    void fontFilesComeFromFontconfig();
};

using SB = QMessageBox::StandardButton;
// Lets the flags type travel through the test table; addColumn and QFETCH need it registered as a
// metatype.
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

void TestSharedWidgets::defaultButton_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("expected"); // NoButton: none chosen

    QTest::newRow("given and present")
        << QMessageBox::StandardButtons(SB::Yes | SB::No) << int(SB::No) << int(SB::No);
    // A given button that is not in the box leaves no default at all: it does not fall back to Ok,
    // although Ok would have been picked had nothing been given.
    QTest::newRow("given but absent")
        << QMessageBox::StandardButtons(SB::Ok | SB::Cancel) << int(SB::Help) << int(SB::NoButton);
    QTest::newRow("none given, one accept button")
        << QMessageBox::StandardButtons(SB::Ok | SB::Cancel) << int(SB::NoButton) << int(SB::Ok);
    QTest::newRow("none given, last accept button wins")
        << QMessageBox::StandardButtons(SB::Ok | SB::Save | SB::Cancel) << int(SB::NoButton)
        << int(SB::Save);
    QTest::newRow("none given, retry is an accept button")
        << QMessageBox::StandardButtons(SB::Ok | SB::Retry) << int(SB::NoButton) << int(SB::Retry);
    // Yes and No have roles of their own in Qt, not the accept role, so the automatic choice
    // passes them over and Return has no preset answer.
    QTest::newRow("none given, no accept button")
        << QMessageBox::StandardButtons(SB::Yes | SB::No) << int(SB::NoButton) << int(SB::NoButton);
    // The role matters only for the automatic choice; a default named by the caller is kept even
    // when it is Cancel.
    QTest::newRow("given reject-role button") << QMessageBox::StandardButtons(SB::Save | SB::Cancel)
                                              << int(SB::Cancel) << int(SB::Cancel);
}

void TestSharedWidgets::defaultButton()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(int, given);
    QFETCH(int, expected);

    MyMessageBox box(nullptr, QMessageBox::Warning, QStringLiteral("text"), buttons, SB(given));
    QCOMPARE(box.windowTitle(), QStringLiteral("ctrlDesk KX460"));
    QCOMPARE(box.text(), QStringLiteral("text"));
    QPushButton *chosen = box.defaultButton();
    // No default shows up as a null pointer, so that case is checked on the pointer itself instead
    // of through standardButton.
    if (expected == int(SB::NoButton))
        QVERIFY(!chosen);
    else
        QCOMPARE(int(box.standardButton(chosen)), expected);
}

void TestSharedWidgets::staticHelpersGoThroughTheSeam_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<int>("answer");
    QTest::newRow("question answered No") << true << int(SB::No);
    QTest::newRow("warning answered Ok") << false << int(SB::Ok);
}

void TestSharedWidgets::staticHelpersGoThroughTheSeam()
{
    QFETCH(bool, question);
    QFETCH(int, answer);

    QStringList seen;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The handler receives the box in place of a user and its return value becomes the helper's
    // result, so no modal loop waits for a click. It records the text and icon while the box still
    // exists.
    BoxAnswers::set([&](MyMessageBox &box) {
        seen << box.text();
        icon = box.icon();
        return SB(answer);
    });
    // The question names Yes as its default while the table answers No, so a helper that returned
    // its default instead of the handler's answer would fail.
    const SB result = question
        ? MyMessageBox::question(nullptr, QStringLiteral("Initialize all scenes?"),
                                 SB::Yes | SB::No, SB::Yes)
        : MyMessageBox::warning(nullptr, QStringLiteral("Invalid file."), SB::Ok);
    QCOMPARE(int(result), answer);
    // Exactly one entry means the handler was asked once, neither skipped nor called twice.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(icon, question ? QMessageBox::Question : QMessageBox::Warning);
}

void TestSharedWidgets::boxIsWideEnoughForItsTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::newRow("short question") << "Initialize all scenes?" << int(QMessageBox::Question);
    QTest::newRow("short warning") << "Invalid file." << int(QMessageBox::Warning);
    QTest::newRow("long text")
        << "The scenes could not be saved in the settings file, so they would be lost when the "
           "program ends."
        << int(QMessageBox::Warning);
}

// A window manager's title bar shows the title beside the window icon and
// three keys (about 24 pixels each): a box narrower than that cuts the title
// ("ctrlDe... X460").
void TestSharedWidgets::boxIsWideEnoughForItsTitle()
{
    QFETCH(QString, text);
    QFETCH(int, icon);
    MyMessageBox box(nullptr, QMessageBox::Icon(icon), text, QMessageBox::Yes | QMessageBox::No);
    // The width is only settled once the box has been laid out for showing, so it is measured
    // after the window is exposed.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The title bar's own font is out of the widget's reach; a bold copy of the box's font serves
    // as the estimate.
    QFont bold = box.font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(QStringLiteral("ctrlDesk KX460"));
    // Four slots of 24 pixels, one for the icon and three for the keys, add 96 pixels to the
    // title: a 110-pixel title needs a box of at least 206.
    QVERIFY2(
        box.width() >= title + 4 * 24,
        qPrintable(QStringLiteral("%1 pixels for a %2-pixel title").arg(box.width()).arg(title)));
    box.close();
}

void TestSharedWidgets::maskColours_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    // Each channel is colour * a + background * (1 - a). For grey 64 at alpha 128 over red, red is
    // 64 * 128/255 + 255 * 127/255 = 159, while green and blue are 64 * 128/255 = 32.
    QTest::addColumn<QColor>("expected"); // over a pure red background

    QTest::newRow("opaque with text")
        << QColor(17, 17, 17, 255) << QStringLiteral("No device found.") << QColor(17, 17, 17);
    // 128/255 of grey over red.
    QTest::newRow("translucent") << QColor(64, 64, 64, 128) << QString() << QColor(159, 32, 32);
}

void TestSharedWidgets::maskColours()
{
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QFETCH(QColor, expected);

    QWidget parent;
    parent.resize(300, 200);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, Qt::red);
    parent.setPalette(pal);
    parent.setAutoFillBackground(true);
    MaskWidget mask(&parent, QRect(0, 20, 300, 180), colour, text);
    QCOMPARE(mask.geometry(), QRect(0, 20, 300, 180));

    // grab() paints the parent and its children into a pixmap without opening a window. The pixel
    // positions below count from the parent's corner and hold for a device pixel ratio of 1.
    const QImage image = parent.grab().toImage();
    // The mask starts at y = 20, so this is its own pixel (2, 2), well away from the centred text.
    const QColor corner = image.pixelColor(2, 22);
    // A difference of 2 per channel is allowed because blending may round either way.
    QVERIFY2(qAbs(corner.red() - expected.red()) <= 2
                 && qAbs(corner.green() - expected.green()) <= 2
                 && qAbs(corner.blue() - expected.blue()) <= 2,
             qPrintable(corner.name()));
    // Above the mask the parent shows through untouched.
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::red));

    // The text is drawn in white around the middle, and only when given.
    int white = 0;
    // The scanned block, x 50 to 249 and y 90 to 129, lies around the mask's centre at (150, 110).
    // Only pure white counts, so blended glyph edges are ignored and at least one solid text pixel
    // is needed.
    for (int y = 90; y < 130; ++y)
        for (int x = 50; x < 250; ++x)
            white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    QCOMPARE(white > 0, !text.isEmpty());
}

// A press on the mask goes to its parent, not to a sibling lying below it.
void TestSharedWidgets::maskTakesPressesMeantForWidgetsBelow()
{
    QWidget window;
    window.resize(200, 200);
    QPushButton below(QStringLiteral("below"), &window);
    below.setGeometry(10, 50, 100, 40);
    // Created after the button, the mask is stacked above it; the order of these two siblings is
    // what the test depends on.
    MaskWidget mask(&window, QRect(0, 30, 200, 170), QColor(64, 64, 64, 128), QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy clicked(&below, &QPushButton::clicked);
    // The click goes to the window, not to a widget, so Qt itself looks up which widget lies at
    // the point. (40, 70) is inside both the button and the mask.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 70));
    QCOMPARE(clicked.count(), 0);
    mask.hide();
    // The same click with the mask hidden must reach the button, which proves that the zero above
    // came from the mask and not from a badly aimed point.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 70));
    QCOMPARE(clicked.count(), 1);
}

// Delivers one mouse event synchronously, so the window position can be compared right after the
// call. The caller gives local and global positions separately and must keep them consistent where
// it matters. "button" is the one that changed, NoButton for a move, and "buttons" are those held
// after the event.
static void sendMouse(QWidget *target, QEvent::Type type, const QPoint &local, const QPoint &global,
                      Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void TestSharedWidgets::dragMovesTheWindow()
{
    QWidget window;
    window.resize(400, 300);
    window.move(100, 100);
    BaseArea area(&window, nullptr);
    area.setGeometry(2, 40, 300, 100);
    QCOMPARE(area.focusPolicy(), Qt::ClickFocus);

    // Pressed at area (10, 10) = window (12, 50), the cursor then moves by (30, 20).
    const QPoint start = window.pos() + QPoint(12, 50);
    sendMouse(&area, QEvent::MouseButtonPress, {10, 10}, start, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&area, QEvent::MouseMove, {40, 30}, start + QPoint(30, 20), Qt::NoButton,
              Qt::LeftButton);
    QCOMPARE(window.pos(), QPoint(130, 120));
    // The local position stays the same while the global one changes, so the window must follow
    // the global one. It is placed from the press offset, not by adding steps: (62, 155) - (12,
    // 50) = (50, 105).
    sendMouse(&area, QEvent::MouseMove, {40, 30}, start + QPoint(-50, 5), Qt::NoButton,
              Qt::LeftButton);
    QCOMPARE(window.pos(), QPoint(50, 105));
    sendMouse(&area, QEvent::MouseButtonRelease, {40, 30}, start + QPoint(-50, 5), Qt::LeftButton,
              Qt::NoButton);
    // After the release, moves no longer drag.
    sendMouse(&area, QEvent::MouseMove, {0, 0}, QPoint(500, 500), Qt::NoButton, Qt::LeftButton);
    // The last move still claims the left button is held, so only the release can have ended the
    // drag; otherwise the window would be at (488, 450).
    QCOMPARE(window.pos(), QPoint(50, 105));
}

void TestSharedWidgets::compositorThatDeclinesTheMoveLeavesItToTheWindow()
{
    // Where the compositor moves windows the press asks it to; the offscreen platform
    // declines (as a compositor without the request would), and the window follows the
    // pointer itself.
    WindowDrag::setCompositorMovesForTest(1);
    QWidget window;
    window.resize(400, 300);
    window.move(100, 100);
    // Without this call windowHandle() would still be null, as the window is never shown, and
    // there would be nothing to send the request to.
    window.winId(); // a platform window to ask
    BaseArea area(&window, nullptr);
    area.setGeometry(2, 40, 300, 100);
    const QPoint start = window.pos() + QPoint(12, 50);
    sendMouse(&area, QEvent::MouseButtonPress, {10, 10}, start, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&area, QEvent::MouseMove, {40, 30}, start + QPoint(30, 20), Qt::NoButton,
              Qt::LeftButton);
    // Put back before the checks: a failing check returns from the function at once and would
    // leave the override on for the tests that follow.
    WindowDrag::setCompositorMovesForTest(-1);
    QVERIFY(window.windowHandle());
    QCOMPARE(window.pos(), QPoint(130, 120));
}

void TestSharedWidgets::onlyALeftDragMovesTheWindow()
{
    QWidget window;
    window.resize(400, 300);
    window.move(100, 100);
    BaseArea area(&window, nullptr);
    area.setGeometry(0, 0, 300, 100);

    const QPoint start = window.pos() + QPoint(10, 10);
    // A right-button drag comes first, with press and move consistent with each other, so the
    // button alone is the reason the window stays.
    sendMouse(&area, QEvent::MouseButtonPress, {10, 10}, start, Qt::RightButton, Qt::RightButton);
    sendMouse(&area, QEvent::MouseMove, {40, 30}, start + QPoint(30, 20), Qt::NoButton,
              Qt::RightButton);
    QCOMPARE(window.pos(), QPoint(100, 100));
    // Left press, but the move arrives with the button already up.
    sendMouse(&area, QEvent::MouseButtonPress, {10, 10}, start, Qt::LeftButton, Qt::LeftButton);
    // The press has armed a drag, yet each move must also report the left button as held. This
    // covers a release that never reached the area; following the move would put the window at
    // (130, 120).
    sendMouse(&area, QEvent::MouseMove, {40, 30}, start + QPoint(30, 20), Qt::NoButton,
              Qt::NoButton);
    QCOMPARE(window.pos(), QPoint(100, 100));
}

void TestSharedWidgets::scaledPointSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dpi");
    // The result is size * 96 / dpi with the fraction dropped: 7 * 96 / 120 = 5.6 gives 5, and 10
    // * 96 / 144 = 6.67 gives 6. Below 96 dpi the size grows, as in 8 * 96 / 72 = 10.67, which
    // gives 10.
    QTest::addColumn<int>("expected");
    QTest::newRow("7 at 96") << 7 << 96 << 7;
    QTest::newRow("7 at 120 (integer division)") << 7 << 120 << 5;
    QTest::newRow("10 at 144") << 10 << 144 << 6;
    QTest::newRow("8 at 72") << 8 << 72 << 10;
    QTest::newRow("7 at 192") << 7 << 192 << 3;
}

void TestSharedWidgets::scaledPointSize()
{
    QFETCH(int, size);
    QFETCH(int, dpi);
    QFETCH(int, expected);
    QCOMPARE(SharedFonts::scaledPointSize(size, dpi), expected);
}

void TestSharedWidgets::fontsAreLoadedFromTheirFiles()
{
    // At 96 dpi the scaling changes nothing, so the table below can list the nominal sizes.
    SharedFonts::create(96);
    const struct {
        SharedFonts::Kind kind;
        int points;
        bool bold;
    } expected[] = {{SharedFonts::Bold7, 7, true},
                    {SharedFonts::Regular7, 7, false},
                    {SharedFonts::Expanded8, 8, false},
                    {SharedFonts::Regular8, 8, false},
                    {SharedFonts::Bold10, 10, true}};
    for (const auto &e : expected) {
        const QFont &font = SharedFonts::font(e.kind);
        QVERIFY(QFile::exists(SharedFonts::substituteFile(e.kind)));
        QCOMPARE(font.pointSize(), e.points);
        QCOMPARE(font.bold(), e.bold);
        // The product faces are not installed here: the outline stand-ins
        // are antialiased so that small digits stay legible.
        QCOMPARE(font.styleStrategy() & QFont::NoAntialias, 0);
        QCOMPARE(font.styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
        // QFontInfo tells which font was really matched, while QFont only repeats the request. The
        // prefix test admits the condensed family as well as the plain one.
        QVERIFY2(QFontInfo(font).family().startsWith(QLatin1String("DejaVu Sans")),
                 qPrintable(QFontInfo(font).family()));
    }
    // The condensed stand-ins really are narrower than the expanded one.
    const QString sample = QStringLiteral("MASTER MIX 1");
    QFont condensed = SharedFonts::regular8();
    // Both fonts are 8 points, so a difference in width can only come from the faces.
    QVERIFY(QFontMetrics(condensed).horizontalAdvance(sample)
            < QFontMetrics(SharedFonts::expanded8()).horizontalAdvance(sample));

    // A second create must replace the sizes of the first: 10 * 96 / 192 = 5. The fonts stay at
    // this scale afterwards, so a later test that uses them should call create itself.
    SharedFonts::create(192);
    QCOMPARE(SharedFonts::bold10().pointSize(), 5);
}

void TestSharedWidgets::fontFilesComeFromFontconfig_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    // The rows marked true need the DejaVu fonts on the machine that runs the test.
    QTest::addColumn<bool>("installed");
    QTest::newRow("condensed bold") << "DejaVu Sans Condensed" << true << true;
    QTest::newRow("condensed") << "DejaVu Sans Condensed" << false << true;
    QTest::newRow("letter case of the family") << "dejavu sans" << false << true;
    QTest::newRow("a family nobody has") << "Varnak REZ99 Nowhere" << false << false;
}

// The stand-ins are wherever fontconfig knows them; a family it does not
// have is reported, never replaced by its nearest substitute.
void TestSharedWidgets::fontFilesComeFromFontconfig()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, installed);
    const kxplatform::FontFile found = kxplatform::findFontFile(family.toStdString(), bold);
    // A missing family gives an empty path and an error that names the family as it was asked for.
    // The checks further down need a real file, hence the early return.
    if (!installed) {
        QVERIFY(found.path.empty());
        QVERIFY2(QString::fromStdString(found.error).contains(family), found.error.c_str());
        return;
    }
    QVERIFY2(!found.path.empty(), found.error.c_str());
    const QString path = QString::fromStdString(found.path);
    QVERIFY(QFileInfo(path).isAbsolute() && QFile::exists(path));
    // Loading the file shows that it is a usable font and gives access to the family names stored
    // in it; a failed load returns -1.
    const int id = QFontDatabase::addApplicationFont(path);
    QVERIFY(id >= 0);
    // Case is ignored because the lower-case row finds a file whose own family name is spelled
    // with capitals.
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive));
    // The weight is read from the file itself, so a bold file returned for a regular request fails
    // just as the reverse does.
    QCOMPARE(QRawFont(path, 12).weight() >= QFont::Bold, bold);
}

// The tests create widgets and fonts, so they need the QApplication that this macro sets up before
// running the slots.
QTEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
