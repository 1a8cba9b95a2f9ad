// The floor of the editor's start-up figures: a bare Qt window of the main
// window's size (995 x 568, frameless) that draws some text, and nothing
// else. It reports its first frame as the editor's start-up trace does (the
// turn of the event loop after its first paint, on the monotonic clock):
//   kx460-startup first-frame since-start=? since-main=<ms> monotonic=<ms>
// and then stays until it is ended.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

double monotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

const double g_mainStartMs = monotonicMs();

class BareWindow : public QWidget
{
public:
    BareWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setFixedSize(995, 568);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(40, 40, 44));
        painter.setPen(Qt::white);
        for (int row = 0; row < 12; ++row)
            painter.drawText(20, 40 + row * 40, QStringLiteral("ANLG %1  MIX 1  -6.0 dB").arg(row));
        if (!m_framePending) {
            // The frame reaches the window system when this paint pass has
            // been flushed, before the next turn of the event loop.
            m_framePending = true;
            QTimer::singleShot(0, [] {
                const double now = monotonicMs();
                std::fprintf(stderr,
                             "kx460-startup first-frame since-start=? since-main=%.3f "
                             "monotonic=%.3f\n",
                             now - g_mainStartMs, now);
                std::fflush(stderr);
            });
        }
    }

private:
    bool m_framePending = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
