#include "update/ShowPDF.h"

#include "update/Downloader.h"
#include "update/UpdateMessages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

ShowPDF::Opener &opener()
{
    static ShowPDF::Opener hook;
    return hook;
}

} // namespace

ShowPDF::ShowPDF(QWidget *parent, const QString &address)
    : DownloadPrg(parent, address, QDir::tempPath(), true, nullptr, QString())
{
    downloader()->setAutoRename(true);
}

void ShowPDF::setOpener(Opener hook)
{
    opener() = std::move(hook);
}

bool ShowPDF::afterDownload()
{
    const QString path = savedPath();
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return false;
    // The desktop's opener answers true as soon as it starts, even for a
    // file that is not there: the file is checked first.
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = !path.isEmpty() && QFileInfo(path).isFile()
        && (opener() ? opener()(url) : QDesktopServices::openUrl(url));
    if (!opened)
        UpdateMessages::warning(
            nullptr,
            QCoreApplication::translate("ShowPDF", "Failed to load \"%1\" document.").arg(path));
    return opened;
}
