#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// A private world for a benchmark: XDG folders, HOME and a device-family
// prefix of its own (as tests/run-isolated.sh gives a test), a display, and a
// real kx460-vdev on a socket inside it. Programs are the build's, beside the
// benchmark. Everything started here is ended by the destructor.
class BenchSandbox
{
public:
    enum class Display {
        FromEnvironment, // DISPLAY when set; else a private Xvfb; else offscreen
        Offscreen,
    };

    BenchSandbox();
    ~BenchSandbox();
    BenchSandbox(const BenchSandbox &) = delete;
    BenchSandbox &operator=(const BenchSandbox &) = delete;

    bool isValid() const { return m_root.isValid(); }
    static QString binary(const QString &name);
    // False (and a line printed) when one of `names` is not built.
    static bool haveBinaries(const QStringList &names);

    // Chooses the display the programs get.
    void chooseDisplay(Display choice);
    // The usual opening of a benchmark: the sandbox made, `binaries` built,
    // the display chosen (offscreen or from the environment) and kx460-vdev
    // answering. False (with a line printed where it says why) otherwise.
    bool open(const QStringList &binaries, bool offscreen);
    // The program's arguments: a positive number (else `fallback`) and
    // whether "--offscreen" is among them.
    static int countArgument(int fallback);
    static bool offscreenArgument();
    // "Xvfb :12 (DISPLAY)", "Xvfb :99 (private)", "offscreen".
    QString displayDescription() const { return m_displayDescription; }
    bool isOffscreen() const { return m_display.isEmpty(); }

    // The environment of a program in the sandbox. With a non-empty
    // `freshFolders`, the XDG folders and HOME are new ones of that name (a
    // first start with no settings); the device socket stays the same.
    QProcessEnvironment environment(const QString &freshFolders = QString()) const;
    // The same variables set in this process (for an in-process driver).
    void applyToThisProcess() const;
    // Removes the fresh folders of that name.
    void removeFolders(const QString &freshFolders) const;
    QString runtimeDir(const QString &freshFolders = QString()) const;
    // Writes a preference of the editor (organisation "Varnak").
    void setPreference(const QString &key, const QVariant &value,
                       const QString &freshFolders = QString()) const;

    // Starts kx460-vdev and waits until it answers.
    bool startDevice();
    qint64 devicePid() const { return m_vdev.processId(); }
    // kx460-vdevctl with `arguments`: its output, null on failure.
    QString vdevctl(const QStringList &arguments) const;

    // Starts the editor with the start-up trace and the state lines on.
    bool startEditor(QProcess &editor, const QProcessEnvironment &environment,
                     const QStringList &arguments = {}) const;
    // Terminates, then kills, a process of the sandbox.
    static void stop(QProcess &process);

private:
    bool startXvfb();
    QString folder(const QString &freshFolders, const char *name) const;

    QTemporaryDir m_root;
    QString m_prefix;
    QString m_display;
    QString m_displayDescription = QStringLiteral("offscreen");
    QProcess m_xvfb;
    QProcess m_windowManager;
    QProcess m_vdev;
};
