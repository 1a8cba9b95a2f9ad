// The in-place editor: the characters it admits, Escape, and the reduced
// context menu whose Paste works only for admissible text.

#include "ControlTestSupport.h"

#include "controls/CMenuStyle.h"
#include "controls/CustomLineEdit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using NS_KXUtilities::CustomLineEdit;

// Drives a CustomLineEdit in a shown window and checks which text it takes in, whichever way the
// text comes. isAcceptable() is tested alone; typing, paste(), insert() and the context menu's
// Paste are expected to follow the same rule, and refused input leaves the text as it was. init()
// builds a new window and editor and empties the clipboard before each row, so that rows do not
// affect one another, and cleanup() deletes the window and the editor with it.
class TestLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void admittedText_data();
    void admittedText();
    void typingRefusesOtherCharacters();
    void escapeRestoresTheSavedText();
    void contextMenuHasFiveEntries();
    void pasteOnlyAdmissibleText_data();
    void pasteOnlyAdmissibleText();
    void charactersNoFileCanHoldAreRefusedOnEveryPath_data();
    void charactersNoFileCanHoldAreRefusedOnEveryPath();

private:
    QWidget *m_window = nullptr;
    CustomLineEdit *m_editor = nullptr;
};

void TestLineEdit::init()
{
    m_window = new QWidget;
    m_window->setFocusPolicy(Qt::ClickFocus);
    m_window->resize(300, 100);
    m_editor = new CustomLineEdit(m_window);
    m_editor->setGeometry(10, 10, 200, 20);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The clipboard belongs to the application and outlives the editor, so text from an earlier
    // row could otherwise enable Paste in this one.
    QGuiApplication::clipboard()->clear();
}

void TestLineEdit::cleanup()
{
    // The editor is a child of the window and goes with it; init() sets m_editor anew before its
    // next use.
    delete m_window;
    m_window = nullptr;
}

void TestLineEdit::admittedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("admitted");
    QTest::newRow("letters, digits, space") << QStringLiteral("Scene 12 b") << true;
    QTest::newRow("punctuation") << QStringLiteral("/!$%&*+,-.:;<=>?@^_'`") << true;
    QTest::newRow("brackets and parentheses") << QStringLiteral("[Kick] (2)") << true;
    QTest::newRow("double quote, hash, backslash") << QStringLiteral("\"#\\") << true;
    QTest::newRow("infinity sign") << QStringLiteral("-\u221E dB") << true;
    // Tab passes, but form feed and vertical tab below, white space to a regular expression as
    // well, do not.
    QTest::newRow("tab is white space") << QStringLiteral("a\tb") << true;
    // An empty text is acceptable here, though an empty clipboard leaves Paste disabled in
    // pasteOnlyAdmissibleText().
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("brace") << QStringLiteral("Take {1}") << false;
    QTest::newRow("pipe") << QStringLiteral("a|b") << false;
    QTest::newRow("tilde") << QStringLiteral("~home") << false;
    QTest::newRow("accented letter") << QStringLiteral("Caf\u00E9") << false;
    QTest::newRow("control character") << QStringLiteral("a\u0004b") << false;
    QTest::newRow("form feed") << QStringLiteral("a\fb") << false;
    QTest::newRow("vertical tab") << QStringLiteral("a\vb") << false;
    QTest::newRow("NUL") << QString(QStringLiteral("a_b")).replace(QLatin1Char('_'), QChar(0))
                         << false;
    QTest::newRow("U+FFFE") << QStringLiteral("a\uFFFEb") << false;
    // C++ does not allow a lone surrogate as a universal character name in a literal, so the
    // character is put in at run time.
    QTest::newRow("lone surrogate")
        << QString(QStringLiteral("a_b")).replace(QLatin1Char('_'), QChar(0xD800)) << false;
    // PCRE2 would read "\0042" as U+0004 followed by "2" and "\x221e" as a
    // double quote followed by "1e": neither may sneak in.
    QTest::newRow("the digit 2 alone is fine") << QStringLiteral("2") << true;
    QTest::newRow("1e alone is fine") << QStringLiteral("1e") << true;
}

void TestLineEdit::admittedText()
{
    QFETCH(QString, text);
    QFETCH(bool, admitted);
    QCOMPARE(m_editor->isAcceptable(text), admitted);
}

void TestLineEdit::typingRefusesOtherCharacters()
{
    m_editor->setFocus();
    // Characters are judged one at a time: the braces are dropped and the 1 between them stays.
    QTest::keyClicks(m_editor, QStringLiteral("Mix{1}"));
    QCOMPARE(m_editor->text(), QStringLiteral("Mix1"));
    QTest::keyClick(m_editor, Qt::Key_Space);
    // The infinity sign has no key code of its own, so it is sent as the text of an unknown key.
    QTest::sendKeyEvent(QTest::Click, m_editor, Qt::Key_unknown, QStringLiteral("\u221E"),
                        Qt::NoModifier);
    QCOMPARE(m_editor->text(), QStringLiteral("Mix1 \u221E"));
}

void TestLineEdit::escapeRestoresTheSavedText()
{
    // The window holds the focus while the text is set, so the editor gains it afterwards and has
    // "Verse" as the text to go back to.
    m_window->setFocus();
    m_editor->setText(QStringLiteral("Verse"));
    m_editor->setFocus();
    QTRY_VERIFY(m_editor->hasFocus());
    QCOMPARE(m_editor->savedText(), QStringLiteral("Verse"));
    QSignalSpy aborted(m_editor, &CustomLineEdit::abortEdit);
    QSignalSpy finished(m_editor, &QLineEdit::editingFinished);
    m_editor->selectAll();
    QTest::keyClicks(m_editor, QStringLiteral("Chorus"));
    QCOMPARE(m_editor->text(), QStringLiteral("Chorus"));
    QTest::keyClick(m_editor, Qt::Key_Escape);
    QCOMPARE(m_editor->text(), QStringLiteral("Verse"));
    QCOMPARE(aborted.count(), 1);
    // The focus went to the parent, which ends the edit with the old text.
    QVERIFY(!m_editor->hasFocus());
    QVERIFY(m_window->hasFocus());
    // editingFinished alone cannot tell this from a completed edit; abortEdit is what marks the
    // cancellation.
    QCOMPARE(finished.count(), 1);
}

void TestLineEdit::contextMenuHasFiveEntries()
{
    m_editor->setText(QStringLiteral("Bridge"));
    // The caller owns the menu. Its enabled states are read from a new menu after each change of
    // selection or text.
    std::unique_ptr<QMenu> menu(m_editor->createContextMenu());
    const QList<QAction *> actions = menu->actions();
    // Five entries and the separator, which counts as an action: Cut is at 3, Copy at 4 and Paste
    // at 5.
    QCOMPARE(actions.size(), 6);
    QStringList texts;
    for (QAction *action : actions)
        texts << action->text();
    QCOMPARE(texts,
             (QStringList{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", QString(), "Cu&t\tCtrl+X",
                          "&Copy\tCtrl+C", "&Paste\tCtrl+V"}));
    QVERIFY(actions.at(2)->isSeparator());
    QVERIFY(qobject_cast<CMenuStyle *>(menu->style()));
    QCOMPARE(menu->font(), m_editor->font());
    // Nothing selected, nothing to undo.
    m_editor->deselect();
    menu.reset(m_editor->createContextMenu());
    QVERIFY(!menu->actions().at(3)->isEnabled());
    QVERIFY(!menu->actions().at(4)->isEnabled());
    m_editor->selectAll();
    menu.reset(m_editor->createContextMenu());
    QVERIFY(menu->actions().at(3)->isEnabled());
    QVERIFY(menu->actions().at(4)->isEnabled());
    // Cut through the menu, then Undo is offered and works.
    menu->actions().at(3)->trigger();
    QCOMPARE(m_editor->text(), QString());
    menu.reset(m_editor->createContextMenu());
    // setText() clears the undo history of a QLineEdit, so Cut is the one step to undo and a
    // single Undo brings back "Bridge".
    QVERIFY(menu->actions().at(0)->isEnabled());
    menu->actions().at(0)->trigger();
    QCOMPARE(m_editor->text(), QStringLiteral("Bridge"));
}

void TestLineEdit::pasteOnlyAdmissibleText_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a name") << QStringLiteral("Take 3") << true;
    QTest::newRow("with a brace") << QStringLiteral("Take {3}") << false;
    QTest::newRow("empty clipboard") << QString() << false;
}

void TestLineEdit::pasteOnlyAdmissibleText()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, enabled);
    QGuiApplication::clipboard()->setText(clipboard);
    m_editor->setText(QStringLiteral("Old"));
    std::unique_ptr<QMenu> menu(m_editor->createContextMenu());
    QAction *paste = menu->actions().at(5);
    QCOMPARE(paste->isEnabled(), enabled);
    if (enabled) {
        // Without the selection the pasted text would join "Old" instead of replacing it.
        m_editor->selectAll();
        paste->trigger();
        QCOMPARE(m_editor->text(), clipboard);
    }
}

// Names with these characters made every later save of a scene file fail:
// whichever way they come in, the editor keeps the text it had.
void TestLineEdit::charactersNoFileCanHoldAreRefusedOnEveryPath_data()
{
    QTest::addColumn<QString>("character");
    QTest::newRow("form feed") << QStringLiteral("\f");
    QTest::newRow("vertical tab") << QStringLiteral("\v");
    // A string of length 1 that holds NUL, not an empty string.
    QTest::newRow("NUL") << QString(QChar(0));
    QTest::newRow("U+FFFE") << QStringLiteral("\uFFFE");
    // 0xD83D and 0xDE00 form a valid pair when they stand together; each alone is malformed
    // UTF-16.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00));
}

void TestLineEdit::charactersNoFileCanHoldAreRefusedOnEveryPath()
{
    QFETCH(QString, character);
    // The characters around the bad one are admissible, so "Take2" in the editor would show that
    // the bad one was filtered out instead of the whole text refused.
    const QString hostile = QStringLiteral("Take") + character + QStringLiteral("2");

    m_editor->setFocus();
    m_editor->setText(QStringLiteral("Old"));
    m_editor->end(false);
    QTest::sendKeyEvent(QTest::Click, m_editor, Qt::Key_unknown, character, Qt::NoModifier);
    QCOMPARE(m_editor->text(), QStringLiteral("Old"));

    // Ctrl+V and the context menu's Paste both end in paste().
    QGuiApplication::clipboard()->setText(hostile);
    // With all text selected, a paste that removed the selection before refusing would leave the
    // field empty.
    m_editor->selectAll();
    m_editor->paste();
    QCOMPARE(m_editor->text(), QStringLiteral("Old"));
    std::unique_ptr<QMenu> menu(m_editor->createContextMenu());
    QVERIFY(!menu->actions().at(5)->isEnabled());

    // Dropped or typed through an input method: inserted at the cursor.
    m_editor->end(false);
    m_editor->insert(hostile);
    QCOMPARE(m_editor->text(), QStringLiteral("Old"));
}

QTEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
