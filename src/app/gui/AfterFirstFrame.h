#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a function once a window has drawn its first frame: the turn of the
// event loop after the first paint event of the window or of a widget in it,
// by when that frame has been handed to the window system. For the work the
// first frame does not show (the remote-control servers), so that it does not
// delay it. Should no frame come (a window started hidden or minimised), the
// function runs after kFallbackMs all the same.
class AfterFirstFrame : public QObject
{
public:
    static constexpr int kFallbackMs = 1000;

    // Lives as a child of `window` and goes once the function has run.
    static void call(QWidget *window, std::function<void()> function);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AfterFirstFrame(QWidget *window, std::function<void()> function);
    void run();

    QWidget *m_window;
    std::function<void()> m_function;
    bool m_scheduled = false;
};
