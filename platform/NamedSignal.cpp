#include "NamedSignal.h"

#include "PlatformNames.h"
#include "RuntimeDir.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kxplatform {

// The file's whole content. The magic number is written last, after the
// semaphore is initialised, and the file only gets its name after that, so a
// file found under the name is always complete.
struct NamedSignal::Shared {
    static constexpr uint32_t kMagic = 0x4b585347; // "KXSG"
    // mapExisting refuses a file with another number, so a changed layout needs a new one.
    static constexpr uint32_t kVersion = 1;

    uint32_t magic;
    uint32_t version;
    sem_t semaphore;
};

namespace {

// At most a handful of attempts when another process creates or removes the
// same signal at the same moment.
constexpr int kOpenAttempts = 4;

} // namespace

NamedSignal::NamedSignal(std::string name) : m_name(normalisedName(name)) {}

NamedSignal::~NamedSignal()
{
    // Only this mapping goes; the semaphore is not destroyed, since other processes may still be
    // using it.
    if (m_shared)
        ::munmap(m_shared, sizeof(Shared));
}

std::string NamedSignal::normalisedName(const std::string &name)
{
    std::string result = "/";
    size_t begin = 0;
    // Leading slashes collapse into the one already in the result: "//a/b" gives "/a_b", and an
    // empty name gives "/".
    while (begin < name.size() && name[begin] == '/')
        ++begin;
    for (size_t i = begin; i < name.size(); ++i)
        result += (name[i] == '/') ? '_' : name[i];
    return result;
}

std::string NamedSignal::filePath(const std::string &name)
{
    // The leading slash is cut off first, as fileNameFor would turn it into an underscore: "/a"
    // becomes "a.signal".
    return inRuntimeDir(fileNameFor(normalisedName(name).substr(1), ".signal"));
}

bool NamedSignal::unlink(const std::string &name)
{
    const std::string path = filePath(name);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool NamedSignal::refuse(int error, const std::string &why)
{
    m_lastError = error;
    m_errorText = "signal " + m_name + " refused: " + why;
    return false;
}

bool NamedSignal::mapExisting(int fd)
{
    struct stat st {
    };
    if (::fstat(fd, &st) != 0)
        return refuse(errno, std::generic_category().message(errno));
    if (!S_ISREG(st.st_mode))
        return refuse(EPERM, "not a plain file");
    if (st.st_uid != ::geteuid())
        return refuse(EPERM, "made by user id " + std::to_string(st.st_uid));
    if ((st.st_mode & 077) != 0)
        return refuse(EPERM, "open to other users");
    if (st.st_size != off_t(sizeof(Shared)))
        return refuse(EPERM, "not a signal file");
    void *mapped = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return refuse(errno, std::generic_category().message(errno));
    auto *shared = static_cast<Shared *>(mapped);
    if (shared->magic != Shared::kMagic || shared->version != Shared::kVersion) {
        ::munmap(mapped, sizeof(Shared));
        return refuse(EPERM, "not a signal file");
    }
    m_shared = shared;
    return true;
}

// Builds the file under a temporary name and links it into place, so that no
// one ever opens a half-made signal; false with EEXIST when another process
// was first.
bool NamedSignal::createNew(const std::string &path)
{
    std::string temporary = path + ".new-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return refuse(errno, path + ": " + std::generic_category().message(errno));
    bool linked = false;
    int error = 0;
    void *mapped = MAP_FAILED;
    if (::fchmod(fd, 0600) == 0 && ::ftruncate(fd, off_t(sizeof(Shared))) == 0)
        mapped = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped != MAP_FAILED) {
        auto *shared = static_cast<Shared *>(mapped);
        if (::sem_init(&shared->semaphore, 1, 0) == 0) {
            shared->version = Shared::kVersion;
            shared->magic = Shared::kMagic;
            linked = ::link(temporary.c_str(), path.c_str()) == 0;
        }
        error = errno;
        if (linked)
            m_shared = shared;
        else
            ::munmap(mapped, sizeof(Shared));
    } else {
        error = errno;
    }
    ::unlink(temporary.c_str());
    ::close(fd);
    if (!linked) {
        m_lastError = error;
        return error == EEXIST
            ? false
            : refuse(error, path + ": " + std::generic_category().message(error));
    }
    return true;
}

bool NamedSignal::open()
{
    if (m_shared)
        return true;
    const std::string path = filePath(m_name);
    if (path.empty())
        return refuse(EACCES, "no private runtime folder (" + runtimeDirProblem() + ")");
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
            const bool mapped = mapExisting(fd);
            ::close(fd);
            return mapped;
        }
        if (errno != ENOENT)
            return refuse(errno, path + ": " + std::generic_category().message(errno));
        if (createNew(path))
            return true;
        if (m_lastError != EEXIST)
            return false;
    }
    return refuse(EAGAIN, path + ": keeps changing");
}

bool NamedSignal::set()
{
    if (!m_shared && !open())
        return false;
    int value = 0;
    if (::sem_getvalue(&m_shared->semaphore, &value) == 0 && value > 0)
        return true;
    return postUnconditionally();
}

bool NamedSignal::postUnconditionally()
{
    if (!m_shared && !open())
        return false;
    if (::sem_post(&m_shared->semaphore) != 0) {
        m_lastError = errno;
        return false;
    }
    return true;
}

void NamedSignal::drain()
{
    // errno is read only after a failed sem_trywait; at value 0 it is EAGAIN, which ends the loop.
    while (::sem_trywait(&m_shared->semaphore) == 0 || errno == EINTR) {}
}

bool NamedSignal::wait(std::chrono::milliseconds timeout)
{
    if (!m_shared && !open())
        return false;
    sem_t *semaphore = &m_shared->semaphore;
    int rc = 0;
    if (timeout.count() < 0) {
        do {
            rc = ::sem_wait(semaphore);
        } while (rc != 0 && errno == EINTR);
    } else {
        timespec deadline{};
        ::clock_gettime(CLOCK_MONOTONIC, &deadline);
        const auto ms = timeout.count();
        deadline.tv_sec += time_t(ms / 1000);
        deadline.tv_nsec += long(ms % 1000) * 1000000L;
        // Carries whole seconds over, since tv_nsec must stay below one billion: 1500 ms added to
        // 0.7 s gives 1200000000 ns, which becomes one more second and 200000000 ns.
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        do {
            // The deadline is absolute, so starting again after a signal handler ran does not
            // lengthen the wait, and the monotonic clock ignores changes of the system time.
            rc = ::sem_clockwait(semaphore, CLOCK_MONOTONIC, &deadline);
        } while (rc != 0 && errno == EINTR);
    }
    if (rc != 0) {
        m_lastError = errno;
        return false;
    }
    // The wait took one post; if three had piled up, the other two go here and the next wait
    // blocks.
    drain();
    return true;
}

void NamedSignal::reset()
{
    if (m_shared)
        drain();
}

bool NamedSignal::isSet() const
{
    int value = 0;
    return m_shared && ::sem_getvalue(&m_shared->semaphore, &value) == 0 && value > 0;
}

} // namespace kxplatform
