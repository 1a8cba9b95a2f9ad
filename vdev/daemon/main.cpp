// kx460-vdev: the virtual KX460. Holds the device's state and serves the driver
// component and the command line over a Unix-domain socket.

#include "DeviceModel.h"
#include "InheritedSocket.h"
#include "ListenSocket.h"
#include "StateFile.h"
#include "StateSaver.h"
#include "VdevServer.h"
#include "platform/RuntimeDir.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

void printUsage(FILE *to)
{
    std::fputs("usage: kx460-vdev [--socket PATH] [--state FILE]\n"
               "  --socket PATH  listen at PATH (default: $KX460_VDEV_SOCKET, else\n"
               "                 $XDG_RUNTIME_DIR/kx460-vdev.sock)\n"
               "  --state FILE   load the device state from FILE at start and save it\n"
               "                 there shortly after every change and when the daemon ends\n"
               "Started by socket activation (LISTEN_FDS), it serves the socket it is given.\n",
               to);
}

} // namespace

int main(int argc, char **argv)
{
    std::string socketPath;
    std::string statePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--socket" || arg == "--state") && i + 1 < argc) {
            (arg == "--socket" ? socketPath : statePath) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "kx460-vdev: unexpected argument '%s'\n", arg.c_str());
            printUsage(stderr);
            return 2;
        }
    }
    // Started by the user's service manager on the first connection (socket
    // activation), the daemon serves the socket it was handed; otherwise it
    // makes its own.
    std::string inheritedError;
    const int inherited = kxvdev::takeInheritedListenSocket(&inheritedError);
    if (!inheritedError.empty()) {
        std::fprintf(stderr, "kx460-vdev: %s\n", inheritedError.c_str());
        return 1;
    }
    if (inherited >= 0)
        socketPath = kxvdev::boundPathOf(inherited);
    if (socketPath.empty())
        socketPath = kxplatform::vdevSocketPath();
    if (socketPath.empty()) {
        std::fprintf(stderr, "kx460-vdev: no private runtime folder for the socket (%s)\n",
                     kxplatform::runtimeDirProblem().c_str());
        return 1;
    }

    auto model = std::make_unique<kxvdev::DeviceModel>();
    std::unique_ptr<kxvdev::StateFile> stateFile;
    if (!statePath.empty()) {
        stateFile = std::make_unique<kxvdev::StateFile>(statePath);
        std::vector<uint8_t> data;
        bool exists = false;
        if (!stateFile->load(&data, &exists)) {
            std::fprintf(stderr, "kx460-vdev: %s\n", stateFile->errorText().c_str());
            return 1;
        }
        // A damaged file is left as it is rather than overwritten on exit.
        if (exists && !model->loadState(data.data(), data.size())) {
            std::fprintf(stderr, "kx460-vdev: %s is not a valid device state file\n",
                         statePath.c_str());
            return 1;
        }
    }

    // Termination signals arrive through a descriptor the loop polls, so the
    // state is saved on the loop's thread and never from a signal handler.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &mask, nullptr);
    const int signalFd = ::signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    std::signal(SIGPIPE, SIG_IGN);
    if (signalFd < 0) {
        std::perror("kx460-vdev: signalfd");
        return 1;
    }

    kxvdev::ListenSocket listener;
    if (inherited >= 0 ? !listener.adopt(inherited, socketPath) : !listener.open(socketPath)) {
        std::fprintf(stderr, "kx460-vdev: %s\n", listener.errorText().c_str());
        return 1;
    }

    // Only the daemon that serves the socket tidies its state file's folder.
    if (stateFile) {
        for (const std::string &name : stateFile->removeStaleTemporaries())
            std::fprintf(stderr, "kx460-vdev: removed %s, left by a save that never finished\n",
                         name.c_str());
    }

    int rc = 0;
    {
        std::unique_ptr<kxvdev::StateSaver> saver;
        if (stateFile)
            saver = std::make_unique<kxvdev::StateSaver>(stateFile.get(), model.get());
        kxvdev::VdevServer server(model.get(), listener.fd(), signalFd, saver.get());
        server.run();
        if (saver)
            saver->finish(); // the last word on the file is the save below
        // Saved before the clients are disconnected: a client that waits for the
        // end of its connection after "quit" finds the file complete.
        if (stateFile && !stateFile->save(model->saveState())) {
            std::fprintf(stderr, "kx460-vdev: %s\n", stateFile->errorText().c_str());
            rc = 1;
        }
    }
    ::close(signalFd);
    return rc;
}
