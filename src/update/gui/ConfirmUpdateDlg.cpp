#include "update/ConfirmUpdateDlg.h"

#include "app/MyMessageBox.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "update/DownloadPrg.h"
#include "update/ItemDelegate.h"
#include "update/MyTableWidget.h"
#include "update/ShowPDF.h"
#include "update/VersionText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr int kNameWidth = 150;
constexpr int kReleaseNotesWidth = 150;

} // namespace

ConfirmUpdateDlg::ConfirmUpdateDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmUpdateDialog"));
    setWindowTitle(QCoreApplication::translate("ConfirmUpdateDialog", "Confirm Update"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);
    resize(763, 326);

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    m_found =
        new QLabel(QCoreApplication::translate("ConfirmUpdateDialog", "Found new version !"), this);
    m_found->setObjectName(QStringLiteral("label_found"));
    QFont bold = m_found->font();
    bold.setPointSize(12);
    bold.setBold(true);
    m_found->setFont(bold);
    grid->addWidget(m_found, 0, 0);

    m_table = new MyTableWidget(0, 6, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->hide();
    m_table->setMouseTracking(true);
    m_table->setHorizontalHeaderLabels(
        {QCoreApplication::translate("ConfirmUpdateDialog", "Download"),
         QCoreApplication::translate("ConfirmUpdateDialog", "Update"),
         QCoreApplication::translate("ConfirmUpdateDialog", "Name"),
         QCoreApplication::translate("ConfirmUpdateDialog", "Version"),
         QCoreApplication::translate("ConfirmUpdateDialog", "Release Notes"),
         QCoreApplication::translate("ConfirmUpdateDialog", "Remarks")});
    grid->addWidget(m_table, 1, 0, 1, 3);

    auto *toDownload =
        new QLabel(QCoreApplication::translate("ConfirmUpdateDialog", "Download to"), this);
    toDownload->setObjectName(QStringLiteral("label_to_download"));
    grid->addWidget(toDownload, 2, 0);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("lineEdit_download"));
    grid->addWidget(m_folder, 3, 0, 1, 2);
    m_browse =
        new QPushButton(QCoreApplication::translate("ConfirmUpdateDialog", "Browse..."), this);
    m_browse->setObjectName(QStringLiteral("pushButton_browse"));
    grid->addWidget(m_browse, 3, 2);

    auto *warning =
        new QLabel(QCoreApplication::translate(
                       "ConfirmUpdateDialog",
                       "Before updating, refer to the release notes to check that your computer "
                       "satisfies the system requirements. "),
                   this);
    warning->setObjectName(QStringLiteral("label_warning"));
    warning->setTextFormat(Qt::PlainText);
    warning->setWordWrap(true);
    grid->addWidget(warning, 4, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_start = new QPushButton(QCoreApplication::translate("ConfirmUpdateDialog", "Start"), this);
    m_start->setObjectName(QStringLiteral("pushButton_start"));
    m_start->setDefault(true);
    m_cancel = new QPushButton(QCoreApplication::translate("ConfirmUpdateDialog", "Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 5, 1);

    m_table->setItemDelegate(new ItemDelegate(m_table));
    m_table->setColumnWidth(NameColumn, kNameWidth);
    m_table->setColumnWidth(ReleaseNotesColumn, kReleaseNotesWidth);
    m_folder->setText(defaultFolder());

    connect(m_start, &QPushButton::clicked, this, &ConfirmUpdateDlg::onStart);
    connect(m_browse, &QPushButton::clicked, this, &ConfirmUpdateDlg::onBrowse);
    connect(m_cancel, &QPushButton::clicked, this, &ConfirmUpdateDlg::reject);
    connect(m_table, &QTableWidget::itemChanged, this, &ConfirmUpdateDlg::itemChanged);
    connect(m_table, &QTableWidget::itemClicked, this, &ConfirmUpdateDlg::itemClicked);
}

ConfirmUpdateDlg::~ConfirmUpdateDlg() = default;

QString ConfirmUpdateDlg::defaultFolder()
{
    const QString stored = MySettings().value(QLatin1String(PreferenceKeys::kDownload)).toString();
    if (!stored.isEmpty())
        return stored;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    if (!documents.endsWith(QLatin1Char('/')))
        documents += QLatin1Char('/');
    const QString folder = documents + QStringLiteral("Downloads");
    QDir().mkpath(folder);
    return folder;
}

bool ConfirmUpdateDlg::isChecked(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

void ConfirmUpdateDlg::setChecked(int row, int column, bool checked)
{
    if (QTableWidgetItem *item = m_table->item(row, column))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ConfirmUpdateDlg::appendRemark(int row, const QString &line)
{
    QTableWidgetItem *remarks = m_table->item(row, RemarksColumn);
    if (!remarks)
        return;
    const QString text = remarks->text();
    if (text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).contains(line))
        return;
    if (text.isEmpty()) {
        remarks->setText(line);
        return;
    }
    m_table->setRowHeight(row, int(m_table->rowHeight(row) * 1.25));
    remarks->setText(text + QLatin1Char('\n') + line);
}

void ConfirmUpdateDlg::addPackage(const UpdatePackage &package)
{
    PackageRecord record{package.flags.mask, package.flags.packNumbers, package.flags.groups,
                         package.isFirmware, package.name};
    m_records.append(record);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    const PackageFlags &flags = package.flags;

    // Remarks: the manual text, or one line per earlier package of the same pack.
    QStringList lines;
    if (flags.isManual()) {
        lines << tr("The %1 cannot be updated automatically. Refer to the installation guide or "
                    "release notes "
                    "to update the %1 manually")
                     .arg(package.name);
    } else if (flags.hasPackNumbers()) {
        for (int earlier = 0; earlier < row; ++earlier) {
            const PackageFlags other = m_records.at(earlier).flags();
            if (other.hasPackNumbers() && flags.sharesPackNumberWith(other))
                lines << tr("The %1 also needs to be updated.").arg(m_records.at(earlier).name);
        }
    }
    for (int i = 1; i < lines.size(); ++i)
        m_table->setRowHeight(row, int(m_table->rowHeight(row) * 1.25));
    m_table->setItem(row, RemarksColumn, new QTableWidgetItem(lines.join(QLatin1Char('\n'))));

    auto *download = new QTableWidgetItem;
    download->setData(Qt::UserRole, package.file);
    download->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    download->setCheckState(Qt::Checked);
    m_table->setItem(row, DownloadColumn, download);

    auto *update = new QTableWidgetItem;
    update->setData(Qt::UserRole, int(flags.mask));
    if (flags.isManual()) {
        update->setFlags(Qt::NoItemFlags);
    } else {
        update->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        update->setCheckState(Qt::Checked);
    }
    m_table->setItem(row, UpdateColumn, update);
    if (!flags.isManual() && flags.isInGroups()) {
        for (auto it = flags.groups.cbegin(); it != flags.groups.cend(); ++it)
            applyGroupRule(row, it.key());
    }

    auto *name =
        new QTableWidgetItem(package.name + QLatin1Char('\n') + QUrl(package.file).fileName());
    name->setData(Qt::UserRole, package.name);
    m_table->setItem(row, NameColumn, name);
    m_table->setItem(row, VersionColumn,
                     new QTableWidgetItem(versionText(package.version, package.isFirmware)));

    auto *notes = new QTableWidgetItem;
    notes->setData(Qt::DisplayRole, 0); // the button's press state
    notes->setData(Qt::UserRole, package.releaseNotes);
    if (!package.releaseNotes.isEmpty())
        notes->setFlags(Qt::ItemIsEnabled);
    else
        notes->setFlags(notes->flags() & ~Qt::ItemIsEnabled);
    m_table->setItem(row, ReleaseNotesColumn, notes);
}

void ConfirmUpdateDlg::applyGroupRule(int row, int group)
{
    auto groupMember = [this, group](int r) {
        const QTableWidgetItem *update = m_table->item(r, UpdateColumn);
        const uint32_t mask = update ? uint32_t(update->data(Qt::UserRole).toInt()) : 0;
        return !(mask & PackageFlags::kManual) && (mask & PackageFlags::kInGroup)
            && m_records.at(r).groups.contains(group);
    };
    auto orderOf = [this, group](int r) { return m_records.at(r).groups.value(group); };

    // The package to install first: the earlier member with the smallest
    // order below this one's, else this one.
    int lead = row;
    for (int r = 0; r < row; ++r) {
        if (groupMember(r) && orderOf(r) < orderOf(row)
            && (lead == row || orderOf(r) < orderOf(lead)))
            lead = r;
    }
    for (int r = 0; r <= row; ++r) {
        if (r == lead || !groupMember(r) || orderOf(r) <= orderOf(lead))
            continue;
        QTableWidgetItem *update = m_table->item(r, UpdateColumn);
        update->setFlags(update->flags() & ~Qt::ItemIsEnabled);
        update->setCheckState(Qt::Unchecked);
        setChecked(r, DownloadColumn, false);
        appendRemark(
            r,
            tr("The %1 needs to be updated in advance. After the update, the %2 can be updated by "
               "opening this screen.")
                .arg(m_records.at(lead).name, m_records.at(r).name));
    }
}

void ConfirmUpdateDlg::itemChanged(QTableWidgetItem *item)
{
    const int row = item->row();
    if (row < 0 || row >= m_records.size())
        return;
    const PackageRecord &record = m_records.at(row);
    if (item->column() == DownloadColumn) {
        bool any = false;
        for (int r = 0; r < m_table->rowCount(); ++r)
            any = any || isChecked(r, DownloadColumn);
        m_start->setEnabled(any);
        if (record.mask & PackageFlags::kManual)
            return;
        QTableWidgetItem *update = m_table->item(row, UpdateColumn);
        if (!update)
            return;
        if (item->checkState() != Qt::Checked)
            update->setCheckState(Qt::Unchecked);
        else if (update->flags() & Qt::ItemIsEnabled)
            update->setCheckState(Qt::Checked);
        return;
    }
    if (item->column() != UpdateColumn || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const bool checked = item->checkState() == Qt::Checked;
    if (checked)
        setChecked(row, DownloadColumn, true);
    if (!(record.mask & PackageFlags::kHasPackNumbers))
        return;
    for (int r = 0; r < m_records.size(); ++r) {
        const PackageRecord &other = m_records.at(r);
        if (r == row || (other.mask & PackageFlags::kManual)
            || !(other.mask & PackageFlags::kHasPackNumbers)
            || !record.flags().sharesPackNumberWith(other.flags()))
            continue;
        QTableWidgetItem *update = m_table->item(r, UpdateColumn);
        if (update && (update->flags() & Qt::ItemIsEnabled))
            update->setCheckState(item->checkState());
        if (checked)
            setChecked(r, DownloadColumn, true);
    }
}

void ConfirmUpdateDlg::itemClicked(QTableWidgetItem *item)
{
    if (item->column() != ReleaseNotesColumn)
        return;
    auto *document = new ShowPDF(this, item->data(Qt::UserRole).toString());
    connect(document, &UpdateAction::finished, this, &ConfirmUpdateDlg::finish_showPDF);
    document->start();
}

void ConfirmUpdateDlg::finish_showPDF(bool)
{
    if (QObject *document = sender()) {
        document->disconnect(this);
        document->deleteLater();
    }
}

void ConfirmUpdateDlg::onBrowse()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, QString(), m_folder->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

void ConfirmUpdateDlg::onStart()
{
    if (QDir(m_folder->text()).exists()) {
        accept();
        return;
    }
    MyMessageBox box(this, QMessageBox::Warning,
                     tr("The folder %1 \ndoesn't exist.").arg(m_folder->text()), QMessageBox::Ok);
    box.run();
    m_folder->setFocus();
}

void ConfirmUpdateDlg::accept()
{
    MySettings().setValue(QLatin1String(PreferenceKeys::kDownload), m_folder->text());
    QDialog::accept();
}

void ConfirmUpdateDlg::appendDownloads(QList<UpdateAction *> &actions)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (!isChecked(row, DownloadColumn))
            continue;
        const QTableWidgetItem *download = m_table->item(row, DownloadColumn);
        const QTableWidgetItem *name = m_table->item(row, NameColumn);
        actions.append(new DownloadPrg(parentWidget(), download->data(Qt::UserRole).toString(),
                                       m_folder->text(), isChecked(row, UpdateColumn),
                                       &m_records[row],
                                       name ? name->data(Qt::UserRole).toString() : QString()));
    }
}
