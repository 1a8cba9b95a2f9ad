#pragma once

#include "update/PackageRecord.h"
#include "update/UpdatePackage.h"

#include <QDialog>
#include <QList>

class MyTableWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidgetItem;
class UpdateAction;

// The update dialog: one row per newer package with its Download and Update
// boxes, name, version, release-notes button and remarks, and the folder the
// downloads go to. The boxes follow the packages' relations: a pack's Update
// boxes move together, and within a group only the package to install first
// can be installed now.
class ConfirmUpdateDlg : public QDialog
{
    Q_OBJECT

public:
    enum Column {
        DownloadColumn,
        UpdateColumn,
        NameColumn,
        VersionColumn,
        ReleaseNotesColumn,
        RemarksColumn
    };

    explicit ConfirmUpdateDlg(QWidget *parent);
    ~ConfirmUpdateDlg() override;

    void addPackage(const UpdatePackage &package);
    // One DownloadPrg per row whose Download box is checked.
    void appendDownloads(QList<UpdateAction *> &actions);

    MyTableWidget *table() const { return m_table; }
    QLineEdit *folderField() const { return m_folder; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *browseButton() const { return m_browse; }

    static QString defaultFolder();

public slots:
    void accept() override;
    void onStart();
    void onBrowse();
    void itemChanged(QTableWidgetItem *item);
    void itemClicked(QTableWidgetItem *item);
    void finish_showPDF(bool ok);

private:
    void applyGroupRule(int row, int group);
    void appendRemark(int row, const QString &line);
    bool isChecked(int row, int column) const;
    void setChecked(int row, int column, bool checked);

    QLabel *m_found;
    MyTableWidget *m_table;
    QLineEdit *m_folder;
    QPushButton *m_browse;
    QPushButton *m_start;
    QPushButton *m_cancel;
    QList<PackageRecord> m_records;
};
