// A driver client in a process of its own: loads the component, starts its
// meter stream and writes "ready" on stdout, then stays until killed.

#include "DriverClient.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DriverClient client;
    if (!client.isValid() || client.initializeStatus() < 0 || client.device()->Begin() < 0)
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
