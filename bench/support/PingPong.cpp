/*
 * Measures how fast two processes can hand a small message back and forth over UDP, a Unix stream
 * socket or shared semaphores. Each method sets up its channel first, then forks a child that
 * answers, so both sides inherit a channel that is ready. The parent passes a send and a receive
 * function to rounds(), which times the trips in microseconds and finally sends a message starting
 * with 'q' to end the child and reap it. A failed setup or fork gives empty Samples.
 */
#include "PingPong.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// These come on top of the requested count: 100 asked for means 150 trips, of which the last 100
// are recorded.
constexpr int kWarmUpRounds = 50;

// Sends every datagram on `fd` back to its sender until told to stop.
[[noreturn]] void echo(int fd, int bytes)
{
    // One byte more than expected, so an overlong datagram shows by its length instead of being
    // cut to the right size.
    std::vector<char> buffer(size_t(bytes) + 1);
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got = ::recvfrom(fd, buffer.data(), buffer.size(), 0,
                                       reinterpret_cast<sockaddr *>(&from), &length);
        // _exit() skips the exit handlers and the flushing of stdio buffers copied from the
        // parent, which could print pending text twice.
        if (got <= 0 || buffer[0] == 'q')
            ::_exit(0);
        ::sendto(fd, buffer.data(), size_t(got), 0, reinterpret_cast<sockaddr *>(&from), length);
    }
}

// Reads exactly `bytes` from a stream socket.
bool readAll(int fd, char *into, int bytes)
{
    // A stream keeps no message borders, so one recv() may return only part of a message; 0 means
    // the other end has closed.
    int have = 0;
    while (have < bytes) {
        const ssize_t got = ::recv(fd, into + have, size_t(bytes - have), 0);
        if (got <= 0)
            return false;
        have += int(got);
    }
    return true;
}

// Times `count` rounds against the echoing child after a few unmeasured
// ones; `send` and `receive` move one message.
template <typename Send, typename Receive>
Samples rounds(int count, pid_t child, int bytes, Send send, Receive receive)
{
    Samples samples;
    std::vector<char> message(size_t(bytes), 'p');
    std::vector<char> answer(size_t(bytes) + 1);
    for (int i = 0; i < kWarmUpRounds + count; ++i) {
        const auto start = Clock::now();
        // A failed trip ends the series but keeps the samples taken so far; the child is still
        // told to stop below.
        if (!send(message.data()) || !receive(answer.data()))
            break;
        if (i >= kWarmUpRounds)
            samples.add(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    message[0] = 'q';
    send(message.data());
    ::waitpid(child, nullptr, 0);
    return samples;
}

} // namespace

Samples PingPong::udp(int count, int bytes)
{
    int sockets[2] = {::socket(AF_INET, SOCK_DGRAM, 0), ::socket(AF_INET, SOCK_DGRAM, 0)};
    sockaddr_in addresses[2]{};
    for (int i = 0; i < 2; ++i) {
        addresses[i].sin_family = AF_INET;
        addresses[i].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, and getsockname() writes it back into the
        // address, where the parent finds its target after the fork.
        socklen_t length = sizeof addresses[i];
        if (sockets[i] < 0
            || ::bind(sockets[i], reinterpret_cast<sockaddr *>(&addresses[i]), length) != 0
            || ::getsockname(sockets[i], reinterpret_cast<sockaddr *>(&addresses[i]), &length) != 0)
            return {};
    }
    // Both sockets are already bound, so a datagram sent before the child first reads waits in its
    // queue.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(sockets[0]);
        echo(sockets[1], bytes);
    }
    ::close(sockets[1]);
    if (child < 0) {
        ::close(sockets[0]);
        return {};
    }
    const int fd = sockets[0];
    const sockaddr_in to = addresses[1];
    Samples samples = rounds(
        count, child, bytes,
        [&](const char *data) {
            return ::sendto(fd, data, size_t(bytes), 0, reinterpret_cast<const sockaddr *>(&to),
                            sizeof to)
                == bytes;
        },
        [&](char *into) { return ::recv(fd, into, size_t(bytes) + 1, 0) == bytes; });
    ::close(fd);
    return samples;
}

Samples PingPong::unixStream(int count, int bytes)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return {};
    // Each process closes the end it does not use; that way the death of one side reaches the
    // other as end of stream instead of an endless wait.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pair[0]);
        // Messages of a fixed size: read whole ones and send them back.
        std::vector<char> buffer(static_cast<size_t>(bytes));
        while (readAll(pair[1], buffer.data(), bytes) && buffer[0] != 'q')
            ::send(pair[1], buffer.data(), size_t(bytes), 0);
        ::_exit(0);
    }
    ::close(pair[1]);
    if (child < 0) {
        ::close(pair[0]);
        return {};
    }
    const int fd = pair[0];
    Samples samples = rounds(
        count, child, bytes,
        [&](const char *data) { return ::send(fd, data, size_t(bytes), 0) == bytes; },
        [&](char *into) { return readAll(fd, into, bytes); });
    ::close(fd);
    return samples;
}

Samples PingPong::sharedSemaphores(int count)
{
    // The mapping must be shared: with a private one, each process would post to its own copy
    // after the fork. The semaphores are likewise initialised as process-shared, with a count of 0
    // so that the first wait blocks.
    void *memory = ::mmap(nullptr, 2 * sizeof(sem_t), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return {};
    sem_t *ping = static_cast<sem_t *>(memory);
    sem_t *pong = ping + 1;
    ::sem_init(ping, 1, 0);
    ::sem_init(pong, 1, 0);
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;) { // until the parent ends it
            ::sem_wait(ping);
            ::sem_post(pong);
        }
    }
    Samples samples;
    if (child > 0) {
        // The last message ('q') ends the child.
        samples = rounds(
            count, child, 1,
            [&](const char *data) {
                // A semaphore carries no bytes, so the child cannot see the 'q'; it is killed
                // instead, and rounds() reaps it before the semaphores are destroyed.
                return data[0] == 'q' ? ::kill(child, SIGKILL) == 0 : ::sem_post(ping) == 0;
            },
            [&](char *) { return ::sem_wait(pong) == 0; });
    }
    ::sem_destroy(ping);
    ::sem_destroy(pong);
    ::munmap(memory, 2 * sizeof(sem_t));
    return samples;
}
