// The skinned scroll bars and the menu style, checked by what they paint and
// by the rectangles they answer.

#include "ControlTestSupport.h"

#include "controls/CMenuStyle.h"
#include "controls/CScrollBar.h"
#include "controls/CScrollBarStyle.h"
#include "controls/ScrollBarController.h"
#include "controls/ScrollBarControllerStyle.h"

#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QStyleOptionSlider>
#include <QTest>

using namespace ControlTest;

namespace {

// Paints skinned scroll bars and menu parts into off-screen images and compares pixels, areas and
// sub-control rectangles with values worked out by hand. The pixmaps from rows() are solid
// colours, so the colour found at a point tells which piece was drawn there. init() shows a fresh
// window before every test and data row, makeStripBar() or the test itself adds a bar as its
// child, and cleanup() deletes the window and the bar with it. The menu tests use no bar: they
// hand CMenuStyle an option and mostly a painter directly.
const QColor kButton(Qt::red);
const QColor kButtonPressed(Qt::darkRed);
const QColor kHandle(Qt::green);

// Stacks one row per colour, the first at y = 0: two colours of 15 x 15 give a 15 x 30 picture
// with the normal look above the pressed one. The fills cover the whole picture, which matters
// because a new QPixmap has undefined content.
QPixmap rows(QSize row, const QList<QColor> &colours)
{
    QPixmap picture(row.width(), row.height() * int(colours.size()));
    QPainter painter(&picture);
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(QRect(0, i * row.height(), row.width(), row.height()), colours.at(i));
    return picture;
}

// DrawChildren alone leaves out DrawWindowBackground, so a pixel the widget does not paint keeps
// alpha 0 from the fill. The tests for an empty range and for the bare groove depend on that.
QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool containsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// One pixel outside the list is enough to fail. The comparison is exact, alpha included, so
// blended edge pixels count as foreign colours.
bool onlyColours(const QImage &image, const QRect &area, const QList<QColor> &allowed)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!allowed.contains(image.pixelColor(x, y)))
                return false;
    return true;
}

} // namespace

class TestStyles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void horizontalBarWithEmptyRangeDrawsNothing();
    void barNarrowerThanItsButtonsHasNoHandle();
    void pressedButtonShowsItsLowerHalf();
    void horizontalHitTest_data();
    void horizontalHitTest();
    void listBarHandle_data();
    void listBarHandle();
    void listBarHandleIsComposedOfItsPieces();
    void menuItemColours_data();
    void menuItemColours();
    void menuFrameSeparatorAndCheckBox();
    void menuBarItemIsAtLeastTwelveHigh();

private:
    ScrollBarController *makeStripBar(int width);

    QWidget *m_window = nullptr;
};

void TestStyles::init()
{
    m_window = new QWidget;
    m_window->resize(900, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestStyles::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// Leaves the value at 0; tests that need the handle elsewhere set the value or fill an option
// themselves. Only the width varies, so a caller can go below the 30 pixels the two buttons take
// together.
ScrollBarController *TestStyles::makeStripBar(int width)
{
    // The strip scroll bar: 813 x 15 with end buttons of 15 x 15.
    auto *bar = new ScrollBarController(m_window);
    bar->setOrientation(Qt::Horizontal);
    bar->setGeometry(0, 5, width, 15);
    bar->setLeftButtonPixmap(rows(QSize(15, 15), {kButton, kButtonPressed}));
    bar->setRightButtonPixmap(rows(QSize(15, 15), {kButton, kButtonPressed}));
    bar->setHandlePixmap(rows(QSize(40, 15), {kHandle}));
    bar->setRange(0, 8);
    bar->setPageStep(1);
    bar->show();
    return bar;
}

void TestStyles::horizontalBarWithEmptyRangeDrawsNothing()
{
    ScrollBarController *bar = makeStripBar(813);
    bar->setRange(0, 0);
    const QImage image = render(bar);
    QVERIFY(onlyColours(image, image.rect(), {QColor(0, 0, 0, 0)}));
}

// Two 15-pixel buttons do not fit into 28 pixels, and 28 - 30 leaves -2 for the groove. Button
// colour must still be painted, but the groove has to come back empty and no handle pixel may
// appear, even with the value in mid-range.
void TestStyles::barNarrowerThanItsButtonsHasNoHandle()
{
    ScrollBarController *bar = makeStripBar(28);
    bar->setValue(4);
    const QImage image = render(bar);
    QVERIFY(!containsColour(image, image.rect(), kHandle));
    QVERIFY(containsColour(image, image.rect(), kButton));
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 8;
    option.sliderPosition = 4;
    QVERIFY(bar->barStyle()
                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar)
                .isEmpty());
}

// The point (7, 7) is the centre of the left button; x = 805 lies in the right one, 798..812,
// which must keep its normal look. The end value 3 shows that one press and release moves the bar
// a single step down from 4.
void TestStyles::pressedButtonShowsItsLowerHalf()
{
    ScrollBarController *bar = makeStripBar(813);
    bar->setValue(4);
    QCOMPARE(render(bar).pixelColor(7, 7), kButton);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(7, 7));
    QCOMPARE(render(bar).pixelColor(7, 7), kButtonPressed);
    QCOMPARE(render(bar).pixelColor(805, 7), kButton);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(7, 7));
    QCOMPARE(render(bar).pixelColor(7, 7), kButton);
    QCOMPARE(bar->value(), 3);
}

// The groove is 813 - 2 x 15 = 783 wide, which leaves 783 - 40 = 743 for the handle's travel; half
// of that, rounded down, is 371, and the left button's 15 makes 386.
void TestStyles::horizontalHitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("control");
    // Value 4 of 0..8: the handle covers x = 386..425.
    QTest::newRow("left button") << QPoint(3, 7) << int(QStyle::SC_ScrollBarSubLine);
    QTest::newRow("right button") << QPoint(810, 7) << int(QStyle::SC_ScrollBarAddLine);
    QTest::newRow("before the handle") << QPoint(100, 7) << int(QStyle::SC_ScrollBarSubPage);
    QTest::newRow("after the handle") << QPoint(700, 7) << int(QStyle::SC_ScrollBarAddPage);
    QTest::newRow("on the handle") << QPoint(400, 7) << int(QStyle::SC_ScrollBarSlider);
}

void TestStyles::horizontalHitTest()
{
    QFETCH(QPoint, point);
    QFETCH(int, control);
    ScrollBarController *bar = makeStripBar(813);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 8;
    // The bar itself still stands at 0, where the handle would cover 15..54. The expected answers
    // come out only if the style takes the position from the option; with the bar's own value, x =
    // 400 would be in the page area after the handle.
    option.sliderPosition = 4;
    QCOMPARE(int(bar->barStyle()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, point, bar)),
             control);
    QVERIFY(bar->barStyle()->styleHint(QStyle::SH_Slider_StopMouseOverSlider));
}

// The length is groove x page / (range + page), rounded down: 139 x 10 / 20 = 69 and 139 x 10 / 30
// = 46. For 2000 that gives 139 x 10 / 2010 = 0, so the pieces' 14 pixels set the minimum.
void TestStyles::listBarHandle_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("length");
    // Groove 159 - 2 x 10 = 139 pixels; pieces 4 + 4 + 6 = 14.
    QTest::newRow("page step equals the range: half") << 10 << 10 << 69;
    QTest::newRow("a third") << 20 << 10 << 46;
    QTest::newRow("never shorter than its pieces") << 2000 << 10 << 14;
}

void TestStyles::listBarHandle()
{
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, length);
    auto *bar = new CScrollBar(m_window);
    bar->setGeometry(172, 5, 12, 159);
    bar->setPixmaps(rows(QSize(12, 10), {kButton, kButtonPressed}),
                    rows(QSize(12, 10), {kButton, kButtonPressed}), rows(QSize(12, 4), {Qt::blue}),
                    rows(QSize(12, 4), {Qt::blue}), rows(QSize(12, 6), {Qt::yellow}),
                    rows(QSize(12, 1), {kHandle}));
    bar->setRange(0, maximum);
    bar->setPageStep(pageStep);
    bar->show();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = maximum;
    option.pageStep = pageStep;
    option.sliderPosition = 0;
    const QRect groove = bar->barStyle()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarGroove, bar);
    const QRect handle = bar->barStyle()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarSlider, bar);
    QCOMPARE(groove, QRect(0, 10, 12, 139));
    QCOMPARE(handle.height(), length);
    QCOMPARE(handle.top(), groove.top());
}

// Unlike in listBarHandle(), the top and bottom pieces differ in colour, so swapping them would
// show. The span 14..74 is 61 high, and (61 - 6) / 2 = 27, rounded down, puts the middle piece at
// 14 + 27 = 41.
void TestStyles::listBarHandleIsComposedOfItsPieces()
{
    auto *bar = new CScrollBar(m_window);
    bar->setGeometry(172, 5, 12, 159);
    bar->setPixmaps(rows(QSize(12, 10), {kButton, kButtonPressed}),
                    rows(QSize(12, 10), {kButton, kButtonPressed}), rows(QSize(12, 4), {Qt::blue}),
                    rows(QSize(12, 4), {Qt::cyan}), rows(QSize(12, 6), {Qt::yellow}),
                    rows(QSize(12, 1), {kHandle}));
    bar->setRange(0, 10);
    bar->setPageStep(10);
    bar->show();
    const QImage image = render(bar);
    // Handle y = 10..78: top piece 10..13, bottom piece 75..78, middle piece
    // centred in 14..74 (41..46), fill in between.
    QCOMPARE(image.pixelColor(6, 10), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(6, 13), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(6, 20), kHandle);
    QCOMPARE(image.pixelColor(6, 41), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(6, 46), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(6, 60), kHandle);
    QCOMPARE(image.pixelColor(6, 78), QColor(Qt::cyan));
    // The groove itself is not painted.
    QCOMPARE(image.pixelColor(6, 100).alpha(), 0);
    QCOMPARE(image.pixelColor(6, 2), kButton);
}

void TestStyles::menuItemColours_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("disabled and selected")
        << false << true << QColor(102, 102, 102) << QColor(Qt::black);
    QTest::newRow("enabled and selected")
        << true << true << QColor(3, 148, 208) << QColor(Qt::white);
    QTest::newRow("enabled") << true << false << QColor(51, 51, 51) << QColor(153, 153, 153);
    QTest::newRow("disabled") << false << false << QColor(51, 51, 51) << QColor(Qt::black);
}

void TestStyles::menuItemColours()
{
    QFETCH(bool, enabled);
    QFETCH(bool, selected);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    CMenuStyle style;
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 200, 22);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.state = QStyle::State_None;
    if (enabled)
        item.state |= QStyle::State_Enabled;
    if (selected)
        item.state |= QStyle::State_Selected;
    item.text = QStringLiteral("WWWW MMMM");
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    // Without antialiasing the glyphs have the plain text colour; smoothed edges would be blends
    // of text and background and fail onlyColours().
    font.setStyleStrategy(QFont::NoAntialias);
    item.font = font;
    QImage image(200, 22, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        style.drawControl(QStyle::CE_MenuItem, &item, &painter);
    }
    // Column 0 keeps the item background even when selected, since the highlight begins further
    // in; column 3 is already inside it.
    QCOMPARE(image.pixelColor(0, 11), CMenuStyle::itemBackground());
    QCOMPARE(image.pixelColor(3, 11), background);
    // The text starts after the 20-pixel check column and 5 more.
    const QRect textArea(25, 2, 150, 19);
    QVERIFY(containsColour(image, textArea, text));
    QVERIFY(onlyColours(image, textArea, {background, text}));
}

void TestStyles::menuFrameSeparatorAndCheckBox()
{
    CMenuStyle style;
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOption frame;
    frame.rect = QRect(0, 0, 120, 40);
    style.drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter);
    QCOMPARE(image.pixelColor(0, 20), QColor(Qt::white));
    QCOMPARE(image.pixelColor(119, 39), QColor(Qt::white));
    QCOMPARE(image.pixelColor(60, 20).alpha(), 0);

    QStyleOptionMenuItem separator;
    separator.rect = QRect(0, 0, 120, 9);
    separator.menuItemType = QStyleOptionMenuItem::Separator;
    separator.state = QStyle::State_Enabled;
    style.drawControl(QStyle::CE_MenuItem, &separator, &painter);
    // In a 9-pixel item the line is on the middle row, 4, and stops short of both ends: x = 2 and
    // x = 117 are each two pixels in from their edge.
    QCOMPARE(image.pixelColor(60, 4), QColor(153, 153, 153));
    QCOMPARE(image.pixelColor(2, 4), CMenuStyle::itemBackground());
    QCOMPARE(image.pixelColor(117, 4), CMenuStyle::itemBackground());

    QStyleOptionMenuItem check;
    check.rect = QRect(0, 10, 120, 20);
    check.menuItemType = QStyleOptionMenuItem::Normal;
    check.checkType = QStyleOptionMenuItem::NonExclusive;
    check.state = QStyle::State_Enabled;
    check.checked = true;
    style.drawControl(QStyle::CE_MenuItem, &check, &painter);
    // Box at (9, 16): border, black, a 5 x 5 centre.
    QCOMPARE(image.pixelColor(9, 16), QColor(3, 148, 208));
    QCOMPARE(image.pixelColor(10, 17), QColor(Qt::black));
    QCOMPARE(image.pixelColor(13, 20), QColor(50, 249, 250));
    // Redrawn over the checked box without clearing the image, so the unchecked look has to cover
    // the bright centre and border left there.
    check.checked = false;
    style.drawControl(QStyle::CE_MenuItem, &check, &painter);
    QCOMPARE(image.pixelColor(9, 16), QColor(114, 115, 115));
    QCOMPARE(image.pixelColor(13, 20), QColor(50, 50, 50));
    QCOMPARE(image.pixelColor(11, 18), QColor(Qt::black));
}

// Heights 4 and 12 must give the same answer, because the smaller one is raised. Comparing two
// answers rather than a literal 12 allows for whatever the style adds to both.
void TestStyles::menuBarItemIsAtLeastTwelveHigh()
{
    CMenuStyle style;
    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.state = QStyle::State_Enabled;
    item.text = QStringLiteral("File");
    const QSize tiny = style.sizeFromContents(QStyle::CT_MenuBarItem, &item, QSize(30, 4));
    const QSize twelve = style.sizeFromContents(QStyle::CT_MenuBarItem, &item, QSize(30, 12));
    QCOMPARE(tiny.height(), twelve.height());
}

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
