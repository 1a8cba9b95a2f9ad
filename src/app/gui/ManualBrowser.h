#pragma once

#include <QTextBrowser>

// The text pane of the manual window: a QTextBrowser that also finds the
// pictures a chapter names by their bare file name among the manual's drawn
// pictures (":/manual/pictures") and the interface pictures (":/images"),
// where the typesetter finds them too. Pictures wider than kMaxPictureWidth
// are shown scaled down to it, as the page of the PDF fits them.
class ManualBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    static constexpr int kMaxPictureWidth = 720;

    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override;
};
