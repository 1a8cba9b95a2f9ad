// kx460-control-gallery [--local] [--screenshot FILE]
//
// Shows every control of the kit bound to the virtual KX460 through the
// driver component (which starts the device daemon when none runs). With
// --local, or when the component cannot be loaded, an in-process device
// stands in. --screenshot saves a picture of the window and quits.

#include "GalleryWindow.h"

#include "device/DriverLoader.h"
#include "device/DriverRef.h"
#include "device/IMemoryApi.h"

#ifdef KX_GALLERY_HAS_LOCAL_DEVICE
#include "local/LocalMixerApi.h"
#endif

#include <QApplication>
#include <QPixmap>
#include <QTextStream>
#include <QThread>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool local = app.arguments().contains(QStringLiteral("--local"));

    QString deviceName;
    kxdriver::DriverLoader loader;
    DriverRef<kxdriver::IMemoryApi> memoryApi;
    if (!local && loader.load()) {
        memoryApi = DriverRef<kxdriver::IMemoryApi>::adopt(loader.createMemoryApi());
        if (memoryApi) {
            memoryApi->Initialize();
            // Initialize() only starts the link: give the device a moment.
            for (int i = 0; i < 200 && memoryApi->QueryState() == 0; ++i)
                QThread::msleep(10);
            if (kxdriver::failed(memoryApi->Attach())) {
                QTextStream(stderr) << "The virtual KX460 does not answer.\n";
                memoryApi.reset();
            } else {
                deviceName = QStringLiteral("virtual KX460");
            }
        }
    } else if (!local) {
        QTextStream(stderr) << "Driver component not loaded: " << loader.errorString() << '\n';
    }
#ifdef KX_GALLERY_HAS_LOCAL_DEVICE
    if (!memoryApi) {
        memoryApi = DriverRef<kxdriver::IMemoryApi>::adopt(kxvdev::LocalMixerApi::create());
        deviceName = QStringLiteral("in-process device");
    }
#endif
    if (!memoryApi) {
        QTextStream(stderr) << "No device to bind the controls to.\n";
        return 1;
    }

    int result = 0;
    {
        GalleryWindow window(memoryApi.get(), deviceName);
        window.show();
        const qsizetype shot = app.arguments().indexOf(QStringLiteral("--screenshot"));
        if (shot > 0 && shot + 1 < app.arguments().size()) {
            const QString path = app.arguments().at(shot + 1);
            // After the first reports of the device have arrived.
            QTimer::singleShot(200, &window, [&window, path] {
                if (!window.grab().save(path))
                    QTextStream(stderr) << "Cannot write " << path << '\n';
                QApplication::quit();
            });
        }
        result = app.exec();
    }
    return result;
}
