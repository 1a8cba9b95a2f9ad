#pragma once

#include "update/DownloadPrg.h"

#include <functional>

class QUrl;

// Downloads a document (the release notes) into the temporary folder under a
// name of its own and opens it with the desktop's viewer.
class ShowPDF : public DownloadPrg
{
    Q_OBJECT

public:
    ShowPDF(QWidget *parent, const QString &address);

    // How documents are opened (tests replace it); the default asks the desktop.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);

protected:
    bool afterDownload() override;
};
