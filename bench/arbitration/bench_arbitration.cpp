// Token hand-over latency of the device arbitration: the editor's worker holds
// the token; a sister program (here a second set of objects in this process,
// with a lock of its own, as a separate program would have) asks for it.
//   request -> granted:  from setting the request event until the sister holds
//                        the token
//   release -> regained: from the sister's release until the editor's worker
//                        reports code 2
// Prints median and 99th percentile beside the floor, measured first: a
// ping-pong over two process-shared semaphores between two processes (the
// arbitration's signals are such semaphores). Never fails.
//   bench_arbitration [rounds]   (default 50)

#include "PingPong.h"
#include "device/ArbitrationNames.h"

#include "device/CMySwitchHandler.h"
#include "device/CPJEvent.h"
#include "device/CPJMutex.h"
#include "device/CPJSwitcherLow.h"
#include "platform/NamedSignal.h"
#include "platform/PlatformNames.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

std::atomic<int> g_grants{0};
std::atomic<Clock::rep> g_lastGrant{0};

void onCode(int code, void *)
{
    if (code == CMySwitchHandler::kTokenAcquired) {
        g_lastGrant = Clock::now().time_since_epoch().count();
        ++g_grants;
    }
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, size_t(std::lround(p * double(values.size() - 1))));
    return values[index];
}

bool waitFor(const std::atomic<int> &counter, int value, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (counter.load() < value) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const std::string prefix = "bench.kx460." + std::to_string(::getpid());
    // Before any thread exists: the floor forks.
    const Samples floor = PingPong::sharedSemaphores(2000);

    std::vector<double> requestToGrant;
    std::vector<double> releaseToRegain;
    {
        CPJSwitcherLow switcher(prefix);
        switcher.attach(new CMySwitchHandler(&onCode, nullptr, prefix));
        if (!waitFor(g_grants, 1, std::chrono::seconds(5))) {
            std::printf("arbitration: the worker never got the token\n");
            return 0;
        }

        CPJEvent request;
        CPJMutex token;
        request.create(ArbitrationNames::requestEvent(prefix), false);
        token.create(ArbitrationNames::token(prefix));
        for (int i = 0; i < rounds; ++i) {
            const auto asked = Clock::now();
            request.set();
            if (token.wait(5000) != 0) {
                std::printf("arbitration: round %d: no grant within 5 s\n", i);
                break;
            }
            requestToGrant.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
            // Hold past the worker's pause after its release, as a real user would.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const int grantsBefore = g_grants;
            const auto released = Clock::now();
            token.release();
            if (!waitFor(g_grants, grantsBefore + 1, std::chrono::seconds(5))) {
                std::printf("arbitration: round %d: the worker did not take the token back\n", i);
                break;
            }
            const Clock::time_point regained{Clock::duration(g_lastGrant.load())};
            releaseToRegain.push_back(
                std::chrono::duration<double, std::milli>(regained - released).count());
        }
    }
    kxplatform::NamedSignal::unlink(kxplatform::signalName(ArbitrationNames::requestEvent(prefix)));
    kxplatform::NamedSignal::unlink(
        kxplatform::signalName(ArbitrationNames::acknowledgementEvent(prefix)));
    ::unlink(kxplatform::tokenLockPath(ArbitrationNames::token(prefix)).c_str());

    std::printf("arbitration token hand-over, %zu rounds\n", requestToGrant.size());
    std::printf("  floor, shared-semaphore ping-pong between two processes: median %.3f ms, p99 "
                "%.3f ms\n",
                floor.median() / 1000.0, floor.percentile(0.99) / 1000.0);
    std::printf("  request -> granted to the other program: median %.2f ms, p99 %.2f ms\n",
                percentile(requestToGrant, 0.5), percentile(requestToGrant, 0.99));
    std::printf("  release -> regained by the editor:       median %.2f ms, p99 %.2f ms\n",
                percentile(releaseToRegain, 0.5), percentile(releaseToRegain, 0.99));
    const double floorMs = floor.median() / 1000.0;
    std::printf("  ratio of the medians to the floor's: %.0fx (request -> granted), %.0fx (release "
                "-> regained)\n",
                Samples::ratio(percentile(requestToGrant, 0.5), floorMs),
                Samples::ratio(percentile(releaseToRegain, 0.5), floorMs));
    return 0;
}
