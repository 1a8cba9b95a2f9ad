// The update dialog: the rows it builds from packages, the group, pack and
// manual rules, the check-box rules, the row heights, the folder field and
// Start, the downloads it hands on, and its release-notes buttons.

#include "BoxAnswers.h"
#include "app/MyMessageBox.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "update/ConfirmUpdateDlg.h"
#include "update/DownloadPrg.h"
#include "update/MyTableWidget.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a package with plain defaults, so a test states just the fields its rule depends on. With
// mask 0 the package takes part in no group, pack or manual rule. groups maps a group number to
// the package's order in that group. The mask and the two containers are passed separately, so a
// caller that sets kGroup or kPack also has to fill the matching container.
UpdatePackage package(const QString &name, uint32_t mask = 0, QMap<int, int> groups = {},
                      QList<int> packs = {})
{
    UpdatePackage p;
    p.name = name;
    p.version = "01020000";
    // The file name comes from the package name in lower case, so "Sub" downloads sub.zip. Tests
    // that care about the file name set their own.
    p.file = "http://127.0.0.1:1/" + name.toLower() + ".zip";
    p.isFirmware = true;
    p.flags.mask = mask;
    p.flags.groups = groups;
    p.flags.packNumbers = packs;
    return p;
}

// Short names for the mask bits in the data tables. They are single flags that can be joined, as
// in kPack | kManual for a manual member of a pack.
constexpr uint32_t kPack = PackageFlags::kHasPackNumbers;
constexpr uint32_t kGroup = PackageFlags::kInGroup;
constexpr uint32_t kManual = PackageFlags::kManual;

// A row as "download update enabled|remarks" with D/d, U/u for checked or
// not, "-" for a row without an Update box, and E/e for the Update box's
// enabled flag.
QString rowState(ConfirmUpdateDlg &dialog, int row)
{
    // Reads the state straight from the table items, so the same helper serves after a package is
    // added, after a box is changed in code and after a mouse click.
    MyTableWidget *t = dialog.table();
    QTableWidgetItem *download = t->item(row, ConfirmUpdateDlg::DownloadColumn);
    QTableWidgetItem *update = t->item(row, ConfirmUpdateDlg::UpdateColumn);
    QString state = download->checkState() == Qt::Checked ? "D" : "d";
    // A missing box has to be told apart by the role's data: checkState() reads missing data as 0,
    // which is Unchecked, so a row without a box would otherwise look like "u".
    if (!update->data(Qt::CheckStateRole).isValid())
        state += "-";
    else
        state += update->checkState() == Qt::Checked ? "U" : "u";
    // The enabled flag is separate from the check mark. "due" is a row whose Update box is
    // blocked, while "duE" is a row that is merely unchecked and can be checked again.
    state += (update->flags() & Qt::ItemIsEnabled) ? "E" : "e";
    return state + "|" + t->item(row, ConfirmUpdateDlg::RemarksColumn)->text();
}

// The remark on a package that has to wait: lead is the one with the lower order in the shared
// group, later the one whose row carries the text. The two-argument arg() fills both places in one
// pass, so a name that contains "%2" is not filled in again.
QString advance(const QString &lead, const QString &later)
{
    return QStringLiteral("The %1 needs to be updated in advance. After the update, the %2 can be "
                          "updated by opening "
                          "this screen.")
        .arg(lead, later);
}

// The remark on a later member of a pack, naming a member that was added before it.
QString also(const QString &name)
{
    return QStringLiteral("The %1 also needs to be updated.").arg(name);
}

// The only remark expected on a manual package. Its name appears twice, and a single arg() call
// replaces both places marked %1.
QString manualText(const QString &name)
{
    return QStringLiteral(
               "The %1 cannot be updated automatically. Refer to the installation guide or release "
               "notes to update the %1 manually")
        .arg(name);
}

// Changes the item itself instead of clicking on it, so the window need not be shown. The dialog's
// rules still run, because the tests see other boxes follow this change.
void setChecked(ConfirmUpdateDlg &dialog, int row, int column, bool checked)
{
    dialog.table()->item(row, column)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() before and
// cleanup() after each test function and each of its data rows. Most tests build a dialog of their
// own, add packages one by one and compare the rows through rowState(). The order of the
// addPackage() calls matters, since it fixes the row numbers and decides which package is named in
// a pack remark.
class TestUpdateDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsShowThePackage();
    void packageRules_data();
    void packageRules();
    void downloadAndUpdateBoxesFollowEachOther();
    void packUpdateBoxesMoveTogether();
    void manualRowChangesNothingElse();
    void startFollowsTheDownloadBoxes();
    void rowHeightGrowsPerRemarkLine();
    void defaultFolderIsCreated();
    void startNeedsAnExistingFolder();
    void downloadsOfTheCheckedRows();
    void checkBoxesToggleInTheirCentre();
    void releaseNotesButtonPopsUpWhenLeft();
    void releaseNotesButtonWithoutNotesLooksDisabled();

private:
    // Texts of the message boxes the current test has raised, in the order they came up.
    QStringList m_messages;
};

void TestUpdateDialog::init()
{
    m_messages.clear();
    // Answers a message box in code. Without it a modal box would wait for a user and the test run
    // would stop there.
    BoxAnswers::set([this](MyMessageBox &box) {
        m_messages << box.text();
        return QMessageBox::Ok;
    });
    // A folder stored by an earlier test would become the starting folder of the next dialog, and
    // defaultFolderIsCreated() could not see the default.
    MySettings().remove(PreferenceKeys::kDownload);
}

void TestUpdateDialog::cleanup()
{
    // The handler set in init() captures this, so it must not stay in place beyond the test
    // object.
    BoxAnswers::set({});
}

void TestUpdateDialog::rowsShowThePackage()
{
    ConfirmUpdateDlg dialog(nullptr);
    UpdatePackage fw = package("Firmware (Boot/Main)");
    // Two versions in one field, parted by a slash, give two versions in the cell. The digits are
    // hexadecimal pairs: 01 02 reads V1.02 and 02 0a reads V2.10, because 0a is 10.
    fw.version = "01020000/020a0000";
    fw.file = "http://127.0.0.1:1/fw/bm.zip";
    fw.releaseNotes = "http://127.0.0.1:1/notes.pdf";
    UpdatePackage driver = package("Driver");
    // A package that is not firmware gets the other version form: 01 06 02 00 reads V1.6.2, with
    // three parts and no leading zeros.
    driver.isFirmware = false;
    driver.version = "01060200";
    dialog.addPackage(fw);
    dialog.addPackage(driver);

    MyTableWidget *t = dialog.table();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Confirm Update"));
    QCOMPARE(t->columnCount(), 6);
    QCOMPARE(t->horizontalHeaderItem(4)->text(), QStringLiteral("Release Notes"));
    QCOMPARE(t->columnWidth(ConfirmUpdateDlg::NameColumn), 150);
    // The second line of the name cell is the last part of the download path, so a file under fw/
    // shows as plain bm.zip.
    QCOMPARE(t->item(0, ConfirmUpdateDlg::NameColumn)->text(),
             QStringLiteral("Firmware (Boot/Main)\nbm.zip"));
    QCOMPARE(t->item(0, ConfirmUpdateDlg::VersionColumn)->text(), QStringLiteral("V1.02/V2.10"));
    QCOMPARE(t->item(1, ConfirmUpdateDlg::VersionColumn)->text(), QStringLiteral("V1.6.2"));
    // The Download item also carries the complete file address in its user data, which the visible
    // text leaves out.
    QCOMPARE(t->item(0, ConfirmUpdateDlg::DownloadColumn)->data(Qt::UserRole).toString(), fw.file);
    // The notes cell is enabled by a filled releaseNotes field. The driver leaves it empty, so its
    // cell is disabled.
    QVERIFY(t->item(0, ConfirmUpdateDlg::ReleaseNotesColumn)->flags() & Qt::ItemIsEnabled);
    QVERIFY(!(t->item(1, ConfirmUpdateDlg::ReleaseNotesColumn)->flags() & Qt::ItemIsEnabled));
    QCOMPARE(rowState(dialog, 0), QStringLiteral("DUE|"));
    QCOMPARE(rowState(dialog, 1), QStringLiteral("DUE|"));
}

// Each data row holds the packages in the order they are added and, in the same order, the
// rowState() text expected for each table row once the last one is in.
void TestUpdateDialog::packageRules_data()
{
    QTest::addColumn<QList<UpdatePackage>>("packages");
    QTest::addColumn<QStringList>("rows");

    // Main has order 2 behind Sub's order 1, so Main loses both check marks, its Update box is
    // disabled and its remark names Sub. Sub itself gets no remark.
    QTest::newRow("group 1: order 1 listed first")
        << QList<UpdatePackage>{package("Sub", kGroup, {{1, 1}}), package("Main", kGroup, {{1, 2}})}
        << QStringList{"DUE|", "due|" + advance("Sub", "Main")};
    // The same pair the other way round. Main's row exists already when Sub arrives, so adding a
    // package has to change earlier rows too, not only its own.
    QTest::newRow("group 1: order 2 listed first")
        << QList<UpdatePackage>{package("Main", kGroup, {{1, 2}}), package("Sub", kGroup, {{1, 1}})}
        << QStringList{"due|" + advance("Sub", "Main"), "DUE|"};
    // Shows the order of the remark lines. Adding B (order 2) puts the first line on C (order 3);
    // adding A (order 1) then puts a second line on C and the first one on B. The lines follow the
    // order of adding, not the order in the group.
    QTest::newRow("three orders: both later ones wait for the first")
        << QList<UpdatePackage>{package("C", kGroup, {{1, 3}}), package("B", kGroup, {{1, 2}}),
                                package("A", kGroup, {{1, 1}})}
        << QStringList{"due|" + advance("B", "C") + "\n" + advance("A", "C"),
                       "due|" + advance("A", "B"), "DUE|"};
    // Neither order is lower than the other, so neither package has to wait.
    QTest::newRow("equal orders are left alone")
        << QList<UpdatePackage>{package("A", kGroup, {{1, 1}}), package("B", kGroup, {{1, 1}})}
        << QStringList{"DUE|", "DUE|"};
    // The orders 1 and 2 would make B wait if the group numbers were ignored. They belong to
    // groups 1 and 2, so they are not compared.
    QTest::newRow("different groups do not meet")
        << QList<UpdatePackage>{package("A", kGroup, {{1, 1}}), package("B", kGroup, {{2, 2}})}
        << QStringList{"DUE|", "DUE|"};
    // M has the lower order, but a package the dialog cannot install must not hold B back, or B
    // could not be updated here at all. M's own row has no Update box.
    QTest::newRow("a manual package leads nothing")
        << QList<UpdatePackage>{package("M", kGroup | kManual, {{1, 1}}),
                                package("B", kGroup, {{1, 2}})}
        << QStringList{"D-e|" + manualText("M"), "DUE|"};
    // A pack remark needs one shared number. B shares 7 with A, C shares 3 with B but nothing with
    // A, and D's 9 is shared by no other package. The remark goes on the row added later, so A
    // stays without one.
    QTest::newRow("pack members name the earlier ones")
        << QList<UpdatePackage>{package("A", kPack, {}, {7}), package("B", kPack, {}, {3, 7}),
                                package("C", kPack, {}, {3}), package("D", kPack, {}, {9})}
        << QStringList{"DUE|", "DUE|" + also("A"), "DUE|" + also("B"), "DUE|"};
    // M shares pack 1 with A, which would give an ordinary package the "also" remark. For a manual
    // package the manual text takes its place.
    QTest::newRow("manual package gets only its own text")
        << QList<UpdatePackage>{package("A", kPack, {}, {1}),
                                package("M", kPack | kManual, {}, {1})}
        << QStringList{"DUE|", "D-e|" + manualText("M")};
}

void TestUpdateDialog::packageRules()
{
    QFETCH(QList<UpdatePackage>, packages);
    QFETCH(QStringList, rows);
    ConfirmUpdateDlg dialog(nullptr);
    for (const UpdatePackage &p : packages)
        dialog.addPackage(p);
    QStringList got;
    for (int row = 0; row < dialog.table()->rowCount(); ++row)
        got << rowState(dialog, row);
    // Comparing whole lists also catches a missing or an extra row, and a failure shows the first
    // row that differs.
    QCOMPARE(got, rows);
}

void TestUpdateDialog::downloadAndUpdateBoxesFollowEachOther()
{
    ConfirmUpdateDlg dialog(nullptr);
    dialog.addPackage(package("Sub", kGroup, {{1, 1}}));
    dialog.addPackage(package("Main", kGroup, {{1, 2}}));
    // Boot belongs to no group or pack, so row 2 shows the link between its own two boxes with no
    // other rule mixed in.
    dialog.addPackage(package("Boot"));

    // Unchecking Download unchecks Update; checking it again checks Update.
    setChecked(dialog, 2, ConfirmUpdateDlg::DownloadColumn, false);
    QCOMPARE(rowState(dialog, 2), QStringLiteral("duE|"));
    setChecked(dialog, 2, ConfirmUpdateDlg::DownloadColumn, true);
    QCOMPARE(rowState(dialog, 2), QStringLiteral("DUE|"));
    // Unchecking Update leaves Download; checking Update checks Download.
    setChecked(dialog, 2, ConfirmUpdateDlg::UpdateColumn, false);
    QCOMPARE(rowState(dialog, 2), QStringLiteral("DuE|"));
    // Download has to be off first. The row goes from "DuE" to "duE" here, and only then can the
    // next line show that checking Update brings Download back.
    setChecked(dialog, 2, ConfirmUpdateDlg::DownloadColumn, false);
    setChecked(dialog, 2, ConfirmUpdateDlg::UpdateColumn, true);
    QCOMPARE(rowState(dialog, 2), QStringLiteral("DUE|"));
    // The waiting package can be downloaded, not installed.
    setChecked(dialog, 1, ConfirmUpdateDlg::DownloadColumn, true);
    // Checking Download does not check Update here as it does for Boot, because Main's Update box
    // is disabled while Sub leads it. The remark stays as well.
    QCOMPARE(rowState(dialog, 1), "Due|" + advance("Sub", "Main"));
}

// Row by row: A is in pack 1, B in packs 1 and 2, C in pack 2 and second in group 4, Lead is first
// in group 4, and M is a manual member of pack 1. B therefore links both packs, and C is bound by
// a pack and a group at once.
void TestUpdateDialog::packUpdateBoxesMoveTogether()
{
    ConfirmUpdateDlg dialog(nullptr);
    dialog.addPackage(package("A", kPack, {}, {1}));
    dialog.addPackage(package("B", kPack, {}, {1, 2}));
    dialog.addPackage(package("C", kPack | kGroup, {{4, 2}}, {2}));
    dialog.addPackage(package("Lead", kGroup, {{4, 1}}));
    dialog.addPackage(package("M", kPack | kManual, {}, {1}));
    // C got the pack line when it was added itself and the group line later, when Lead arrived.
    QCOMPARE(rowState(dialog, 2), "due|" + also("B") + "\n" + advance("Lead", "C"));

    // Unchecking A's Update reaches B through pack 1. Both keep their Download mark, and M has no
    // Update box that could follow.
    setChecked(dialog, 0, ConfirmUpdateDlg::UpdateColumn, false);
    // left(3) cuts off the remark, which does not change with the boxes and is checked above for
    // C.
    QCOMPARE(rowState(dialog, 1).left(3), QStringLiteral("DuE"));
    QCOMPARE(rowState(dialog, 0).left(3), QStringLiteral("DuE"));
    QCOMPARE(rowState(dialog, 4).left(3), QStringLiteral("D-e"));

    // Checking B's Update checks A (same pack 1) and, for pack 2, C's Download
    // while C's disabled Update box stays as it is.
    setChecked(dialog, 0, ConfirmUpdateDlg::DownloadColumn, false);
    setChecked(dialog, 1, ConfirmUpdateDlg::UpdateColumn, true);
    QCOMPARE(rowState(dialog, 0).left(3), QStringLiteral("DUE"));
    QCOMPARE(rowState(dialog, 1).left(3), QStringLiteral("DUE"));
    QCOMPARE(rowState(dialog, 2).left(3), QStringLiteral("Due"));
}

// M shares pack 1 with A, so a pack rule that ignored the manual flag would show up in A's row.
void TestUpdateDialog::manualRowChangesNothingElse()
{
    ConfirmUpdateDlg dialog(nullptr);
    dialog.addPackage(package("A", kPack, {}, {1}));
    dialog.addPackage(package("M", kPack | kManual, {}, {1}));
    setChecked(dialog, 1, ConfirmUpdateDlg::DownloadColumn, false);
    // The Update part stays "-": changing Download must not give a manual row an Update box.
    QCOMPARE(rowState(dialog, 1), "d-e|" + manualText("M"));
    QCOMPARE(rowState(dialog, 0), QStringLiteral("DUE|"));
    setChecked(dialog, 1, ConfirmUpdateDlg::DownloadColumn, true);
    QCOMPARE(rowState(dialog, 1), "D-e|" + manualText("M"));
}

// Start needs at least one checked Download box. With two rows, switching off the first leaves it
// enabled, switching off the second disables it, and one box checked again is enough to enable it.
void TestUpdateDialog::startFollowsTheDownloadBoxes()
{
    ConfirmUpdateDlg dialog(nullptr);
    dialog.addPackage(package("A"));
    dialog.addPackage(package("B"));
    QVERIFY(dialog.startButton()->isEnabled());
    setChecked(dialog, 0, ConfirmUpdateDlg::DownloadColumn, false);
    QVERIFY(dialog.startButton()->isEnabled());
    setChecked(dialog, 1, ConfirmUpdateDlg::DownloadColumn, false);
    QVERIFY(!dialog.startButton()->isEnabled());
    setChecked(dialog, 1, ConfirmUpdateDlg::DownloadColumn, true);
    QVERIFY(dialog.startButton()->isEnabled());
}

void TestUpdateDialog::rowHeightGrowsPerRemarkLine()
{
    ConfirmUpdateDlg dialog(nullptr);
    dialog.addPackage(package("A", kPack, {}, {1}));
    dialog.addPackage(package("B", kPack, {}, {1}));
    dialog.addPackage(package("C", kPack, {}, {1}));
    dialog.addPackage(package("D", kPack, {}, {1}));
    const int first = dialog.table()->rowHeight(0);
    // D follows three members of its pack, so it has three remark lines and two line breaks.
    QCOMPARE(dialog.table()->item(3, ConfirmUpdateDlg::RemarksColumn)->text().count('\n'), 2);
    // The height grows by a quarter for each line after the first and is cut to a whole number at
    // each step. A first height of 25 gives 31 and then 38, while 25 * 1.5625 in one step would
    // give 39, so the expected value repeats both cuts.
    QCOMPARE(dialog.table()->rowHeight(3), int(int(first * 1.25) * 1.25));
    // One remark line fits the normal height; growth starts with the second.
    QCOMPARE(dialog.table()->rowHeight(1), first);
}

// With no stored folder, which init() ensures, the dialog falls back to Downloads below the user's
// documents folder and has it created by the time the constructor returns.
void TestUpdateDialog::defaultFolderIsCreated()
{
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Downloads";
    QDir(expected).removeRecursively();
    ConfirmUpdateDlg dialog(nullptr);
    QCOMPARE(dialog.folderField()->text(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    // A stored folder comes back.
    MySettings().setValue(PreferenceKeys::kDownload, "/some/where");
    // The setting is read when a dialog is constructed, so a second dialog is needed to see the
    // stored value.
    ConfirmUpdateDlg again(nullptr);
    QCOMPARE(again.folderField()->text(), QStringLiteral("/some/where"));
}

void TestUpdateDialog::startNeedsAnExistingFolder()
{
    ConfirmUpdateDlg dialog(nullptr);
    dialog.addPackage(package("A"));
    dialog.show();
    QTemporaryDir dir;
    // A path inside the temporary folder that is not created, so it is certain not to exist.
    const QString missing = dir.filePath("missing");
    dialog.folderField()->setText(missing);
    QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{"The folder " + missing + " \ndoesn't exist."});
    // This check carries the refusal: result() is Rejected from the start, so the next line alone
    // would also hold for a dialog that had been closed.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.focusWidget(), dialog.folderField());
    // The folder is stored on success only. A refused path must not come back as the starting
    // folder of the next dialog.
    QVERIFY(!MySettings().contains(PreferenceKeys::kDownload));

    // The same dialog is used again, so a refusal must leave it able to accept a corrected folder.
    dialog.folderField()->setText(dir.path());
    QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(MySettings().value(PreferenceKeys::kDownload).toString(), dir.path());
}

// Covers the three kinds of row: Sub and Boot are downloaded and installed, Main is downloaded
// only because it waits for Sub, and Later is left out as its Download box is off.
void TestUpdateDialog::downloadsOfTheCheckedRows()
{
    QWidget about;
    ConfirmUpdateDlg dialog(&about);
    dialog.addPackage(package("Sub", kGroup, {{1, 1}}));
    dialog.addPackage(package("Main", kGroup, {{1, 2}}));
    dialog.addPackage(package("Boot"));
    dialog.addPackage(package("Later"));
    setChecked(dialog, 1, ConfirmUpdateDlg::DownloadColumn, true); // download only
    setChecked(dialog, 3, ConfirmUpdateDlg::DownloadColumn, false);
    dialog.folderField()->setText("/tmp/x");
    QList<UpdateAction *> actions;
    dialog.appendDownloads(actions);
    QCOMPARE(actions.size(), 3);
    QStringList got;
    for (UpdateAction *a : actions) {
        auto *d = qobject_cast<DownloadPrg *>(a);
        // Puts name, install flag and the order in group 1 into one text. Boot is in no group, and
        // value(1) gives 0 for a missing key, hence "Boot+install:0".
        got << d->name() + (d->install() ? "+install" : "") + ":"
                + QString::number(d->record().groups.value(1));
    }
    QCOMPARE(got, (QStringList{"Sub+install:1", "Main:2", "Boot+install:0"}));
    // The dialog only appends to the list; the actions belong to the caller, who deletes them.
    qDeleteAll(actions);
}

void TestUpdateDialog::checkBoxesToggleInTheirCentre()
{
    ConfirmUpdateDlg dialog(nullptr);
    dialog.addPackage(package("A"));
    dialog.show();
    // The cell positions used below need a window that is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    MyTableWidget *t = dialog.table();
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the table.
    const QRect cell = t->visualItemRect(t->item(0, ConfirmUpdateDlg::DownloadColumn));
    // One click on Download clears both marks, because Update follows it.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(rowState(dialog, 0).left(2), QStringLiteral("du"));
    // Near the cell's edge is not on the box.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 2, cell.center().y()));
    QCOMPARE(rowState(dialog, 0).left(2), QStringLiteral("du"));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(rowState(dialog, 0).left(2), QStringLiteral("DU"));

    // Space toggles the box of the current cell; other keys do not.
    QStyleOptionViewItem option;
    // The delegate is called directly, so the option must carry what the view would supply, above
    // all the cell's rectangle.
    option.initFrom(t);
    option.rect = cell;
    const QModelIndex index = t->model()->index(0, ConfirmUpdateDlg::DownloadColumn);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // false tells the view that the key was not used, so it can handle it itself.
    QVERIFY(!t->itemDelegate()->editorEvent(&other, t->model(), option, index));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QVERIFY(t->itemDelegate()->editorEvent(&space, t->model(), option, index));
    QCOMPARE(rowState(dialog, 0).left(2), QStringLiteral("du"));
}

void TestUpdateDialog::releaseNotesButtonPopsUpWhenLeft()
{
    ConfirmUpdateDlg dialog(nullptr);
    UpdatePackage p = package("A");
    p.releaseNotes = "http://127.0.0.1:1/notes.txt";
    dialog.addPackage(p);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    MyTableWidget *t = dialog.table();
    QTableWidgetItem *notes = t->item(0, ConfirmUpdateDlg::ReleaseNotesColumn);
    const QRect cell = t->visualItemRect(notes);
    // A press without a release, so the button can be looked at while it is held down.
    QTest::mousePress(t->viewport(), Qt::LeftButton, {}, cell.center());
    // The item's display value holds the button's state: 1 while it is pressed, 0 while it is up.
    QCOMPARE(notes->data(Qt::DisplayRole).toInt(), 1);
    QCOMPARE(t->pressedItem(), notes);
    // Moving onto another cell pops it up again; releasing there opens nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(t->visualItemRect(t->item(0, 5)).center()),
                     t->viewport()->mapToGlobal(QPointF(t->visualItemRect(t->item(0, 5)).center())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The event names no button as its cause but the left one as held, which is how a drag looks.
    // sendEvent() delivers it at once, so the next line can check the result.
    QCoreApplication::sendEvent(t->viewport(), &move);
    QCOMPARE(notes->data(Qt::DisplayRole).toInt(), 0);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {},
                        t->visualItemRect(t->item(0, 5)).center());
    QVERIFY(!t->pressedItem());
    // Opening the notes would need a download, and none was created below the dialog.
    QVERIFY(!dialog.findChild<DownloadPrg *>());
}

void TestUpdateDialog::releaseNotesButtonWithoutNotesLooksDisabled()
{
    ConfirmUpdateDlg dialog(nullptr);
    UpdatePackage with = package("A");
    with.releaseNotes = "http://127.0.0.1:1/notes.pdf";
    dialog.addPackage(with);
    dialog.addPackage(package("B"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    MyTableWidget *t = dialog.table();
    // Both cells are cut from a single picture, so they are compared in the same state of the
    // window.
    const QImage shot = t->viewport()->grab().toImage();
    const auto cell = [&](int row) {
        return shot.copy(t->visualItemRect(t->item(row, ConfirmUpdateDlg::ReleaseNotesColumn)));
    };
    // Looks for a single pixel of exactly this colour. Edge pixels blended with the background do
    // not match and do no harm, since one full pixel is enough.
    const auto holds = [](const QImage &image, const QColor &colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).rgb() == colour.rgb())
                    return true;
        return false;
    };
    const QColor text = t->palette().color(QPalette::Active, QPalette::ButtonText);
    // If the theme drew both states in the same colour, the two checks below could not tell them
    // apart, so that is ruled out first.
    QVERIFY(t->palette().color(QPalette::Disabled, QPalette::ButtonText) != text);
    // The label of the enabled button is drawn in the text colour, that of the
    // button without notes is not.
    QVERIFY(holds(cell(0), text));
    QVERIFY(!holds(cell(1), text));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
