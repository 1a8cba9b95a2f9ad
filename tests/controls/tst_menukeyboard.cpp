// A popup menu of the editor from the keyboard: the Alt key that arrives
// after the menu opened (as it does with a screen reader listening) leaves it
// open, Escape closes it, and a menu opened from the keyboard shows with its
// first usable entry highlighted, which is what a reader speaks.

#include "controls/CMenuStyle.h"
#include "controls/MenuKeyboard.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

class TestMenuKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void altAndHighlight_data();
    void altAndHighlight();
    void escapeCloses();
};

namespace {

// A menu like the file menu: a separator first would be skipped, so it has
// an entry, a separator and two more.
QMenu *makeMenu(QWidget *parent, bool firstEnabled)
{
    auto *menu = new QMenu(parent);
    auto *style = new CMenuStyle;
    style->setParent(menu);
    menu->setStyle(style);
    menu->addAction(QStringLiteral("&Open"))->setEnabled(firstEnabled);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Import Scene"));
    menu->addAction(QStringLiteral("Initialize &All Scenes"));
    return menu;
}

} // namespace

void TestMenuKeyboard::altAndHighlight_data()
{
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<bool>("firstEnabled");
    QTest::addColumn<bool>("openAfterAlt");
    QTest::addColumn<QString>("highlighted"); // empty: nothing
    // What the menus did before: the late Alt closed them.
    QTest::newRow("plain menu") << false << true << true << false << QString();
    QTest::newRow("opened by the mouse") << true << false << true << true << QString();
    QTest::newRow("opened by a key") << true << true << true << true << "&Open";
    QTest::newRow("opened by a key, first entry disabled")
        << true << true << false << true << "&Import Scene";
}

void TestMenuKeyboard::altAndHighlight()
{
    QFETCH(bool, prepared);
    QFETCH(bool, byKeyboard);
    QFETCH(bool, firstEnabled);
    QFETCH(bool, openAfterAlt);
    QFETCH(QString, highlighted);

    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu *menu = makeMenu(&window, firstEnabled);
    if (prepared)
        MenuKeyboard::prepare(menu, byKeyboard);
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    QTest::qWait(20);
    QCOMPARE(menu->activeAction() ? menu->activeAction()->text() : QString(), highlighted);

    // The Alt of the shortcut that opened the menu, delivered late.
    QTest::keyPress(menu, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(menu, Qt::Key_Alt);
    QCOMPARE(menu->isVisible(), openAfterAlt);
    if (!openAfterAlt)
        return;
    // The keys that follow reach it.
    QTest::keyClick(menu, Qt::Key_Down);
    QVERIFY(menu->activeAction());
    menu->close();
}

void TestMenuKeyboard::escapeCloses()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu *menu = makeMenu(&window, true);
    MenuKeyboard::prepare(menu, true);
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

QTEST_MAIN(TestMenuKeyboard)
#include "tst_menukeyboard.moc"
