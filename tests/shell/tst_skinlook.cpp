// The application-wide look: stock dialogs, tool tips and menus get the skin's dark
// palette with legible text, not the light default.

#include "app/MyMessageBox.h"
#include "app/SkinLook.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QStyle>
#include <QtTest>

#include "Contrast.h"

namespace {

// Mean luminance of a widget as it paints itself.
double meanLuminance(QWidget &w)
{
    // grab() renders the widget and its children off screen, so the widget need not be shown
    // first.
    const QImage image = w.grab().toImage();
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += Contrast::luminance(image.pixelColor(x, y));
    // The widget needs a non-empty size: with no pixels this is 0/0, a NaN, which fails the
    // caller's "less than" check.
    return sum / (image.width() * image.height());
}

} // namespace

class TestSkinLook : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so the others read a style and
    // palette that are already in place.
    void initTestCase() { SkinLook::apply(*qApp); }
    void usesFusion();
    void textIsLegible_data();
    void textIsLegible();
    void stockWidgetsPaintDark_data();
    void stockWidgetsPaintDark();
};

void TestSkinLook::usesFusion()
{
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
}

void TestSkinLook::textIsLegible_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("text");
    // Each pair is background first, then the text drawn on it. Base comes twice, since plain text
    // and links share it. Seven pairs in two colour groups give 14 rows.
    const QPair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Window, QPalette::WindowText},
        {QPalette::Base, QPalette::Text},
        {QPalette::AlternateBase, QPalette::Text},
        {QPalette::Button, QPalette::ButtonText},
        {QPalette::ToolTipBase, QPalette::ToolTipText},
        {QPalette::Highlight, QPalette::HighlightedText},
        {QPalette::Base, QPalette::Link},
    };
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto &[background, text] : pairs) {
            // The row name puts the text role first, as numbers: WindowText (0) on Window (10) in
            // the active group is "active 0 on 10".
            QTest::addRow("%s %d on %d", group == QPalette::Active ? "active" : "inactive",
                          int(text), int(background))
                << int(group) << int(background) << int(text);
        }
    }
}

void TestSkinLook::textIsLegible()
{
    QFETCH(int, group);
    QFETCH(int, background);
    QFETCH(int, text);
    const QPalette p = QApplication::palette();
    const double k =
        Contrast::ratio(p.color(QPalette::ColorGroup(group), QPalette::ColorRole(background)),
                        p.color(QPalette::ColorGroup(group), QPalette::ColorRole(text)));
    QVERIFY2(k >= Contrast::kText, qPrintable(QString::number(k, 'f', 2)));
}

void TestSkinLook::stockWidgetsPaintDark_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("message box") << "message box";
    QTest::newRow("file dialog") << "file dialog";
    QTest::newRow("menu") << "menu";
}

void TestSkinLook::stockWidgetsPaintDark()
{
    QFETCH(QString, kind);
    // Owning the widget here frees it even when a failed check returns early.
    std::unique_ptr<QWidget> widget;
    if (kind == QLatin1String("message box")) {
        widget = std::make_unique<MyMessageBox>(nullptr, QMessageBox::Warning,
                                                QStringLiteral("Invalid file."), QMessageBox::Ok);
    } else if (kind == QLatin1String("file dialog")) {
        auto dialog = std::make_unique<QFileDialog>();
        // A native dialog is drawn by the platform, so neither the palette nor the grabbed image
        // would tell anything about the skin.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        widget = std::move(dialog);
    } else {
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("Open..."));
        menu->addAction(QStringLiteral("Save As..."));
        widget = std::move(menu);
    }
    // The widget is never shown, so it is given its size here, before it is grabbed.
    widget->adjustSize();
    // This catches a widget that does not inherit the palette; the luminance below catches one
    // that has it but paints something else.
    QCOMPARE(widget->palette().color(QPalette::Window),
             SkinLook::palette().color(QPalette::Window));
    // The light default would be far above this (its window colour alone is about 0.9).
    const double mean = meanLuminance(*widget);
    // The limit leaves room for light text: 95% of the pixels at 0.02 and 5% at 1.0 average 0.069,
    // which passes.
    QVERIFY2(mean < 0.1, qPrintable(QString::number(mean, 'f', 3)));
}

QTEST_MAIN(TestSkinLook)
#include "tst_skinlook.moc"
