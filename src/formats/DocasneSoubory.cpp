#include "DocasneSoubory.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kveldor {

namespace {

// The temporary files being written, readable from a signal handler: a slot
// is taken by a compare-and-swap, filled, then published.
struct Misto {
    std::atomic<int> stav{0}; // 0 free, 1 being filled, 2 a file to remove
    char cesta[PATH_MAX];
};
constexpr int kMist = 32;
std::array<Misto, kMist> gMista;

enum : int { kVolne = 0, kPlni = 1, kPlatne = 2 };

extern "C" void OdstranPriPreruseni(int signal)
{
    const int chyba = errno;
    for (Misto& m : gMista)
        if (m.stav.load() == kPlatne) ::unlink(m.cesta);
    errno = chyba;
    // SA_RESETHAND restored the default action: the signal ends the process
    // as it would have without us, once this handler returns.
    ::raise(signal);
}

// Only signals left at their default action are taken: one ignored (nohup)
// or handled by the program stays so.
void ZachytavejPreruseni()
{
    static std::once_flag jednou;
    std::call_once(jednou, [] {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction puvodni {};
            if (::sigaction(signal, nullptr, &puvodni) != 0 || puvodni.sa_handler != SIG_DFL) continue;
            struct sigaction akce {};
            akce.sa_handler = &OdstranPriPreruseni;
            akce.sa_flags = SA_RESETHAND;
            sigemptyset(&akce.sa_mask);
            ::sigaction(signal, &akce, nullptr);
        }
    });
}

void Zapamatuj(const std::string& cesta)
{
    if (cesta.size() >= PATH_MAX) return;
    for (Misto& m : gMista) {
        int volne = kVolne;
        if (!m.stav.compare_exchange_strong(volne, kPlni)) continue;
        std::memcpy(m.cesta, cesta.c_str(), cesta.size() + 1);
        m.stav.store(kPlatne);
        return;
    }
    // Every slot taken: this file is left to the next save's clean-up.
}

// The process id in a temporary file's name, 0 when it has none (a name
// from before ids were written: the prefix and six random characters).
pid_t ProcesVeJmenu(const char* jmeno)
{
    const char* zbytek = jmeno + std::strlen(kPredponaDocasneho);
    char* konec = nullptr;
    errno = 0;
    const long pid = std::strtol(zbytek, &konec, 10);
    if (errno != 0 || konec == zbytek || *konec != '-' || pid <= 0 || pid > INT_MAX) return 0;
    return static_cast<pid_t>(pid);
}

bool ProcesBezi(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

constexpr std::time_t kStariBezProcesu = 3600;

bool JeOpusteny(const char* jmeno, const struct stat& info)
{
    const pid_t pid = ProcesVeJmenu(jmeno);
    if (pid != 0) return !ProcesBezi(pid);
    return std::strlen(jmeno) == std::strlen(kPredponaDocasneho) + 6 &&
           std::time(nullptr) - info.st_mtim.tv_sec > kStariBezProcesu;
}

} // namespace

std::string VzorDocasneho(const std::string& slozka)
{
    return (slozka.empty() ? std::string(".") : slozka) + "/" + kPredponaDocasneho + std::to_string(::getpid()) +
           "-XXXXXX";
}

int VytvorDocasny(std::string& vzor)
{
    ZachytavejPreruseni();
    // A signal that comes between the file's creation and its entry on the
    // list waits until the entry is made.
    sigset_t preruseni, puvodni;
    sigemptyset(&preruseni);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&preruseni, signal);
    ::pthread_sigmask(SIG_BLOCK, &preruseni, &puvodni);
    const int fd = ::mkostemp(vzor.data(), O_CLOEXEC);
    const int chyba = errno;
    if (fd >= 0) Zapamatuj(vzor);
    ::pthread_sigmask(SIG_SETMASK, &puvodni, nullptr);
    errno = chyba;
    if (fd < 0) return -1;
    // Marks the file as being written for another process's clean-up.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
}

void OdeberDocasny(const std::string& cesta)
{
    for (Misto& m : gMista)
        if (m.stav.load() == kPlatne && cesta == m.cesta) {
            m.stav.store(kVolne);
            return;
        }
}

void UklidOpusteneDocasne(const std::string& slozka)
{
    const int adresar = ::open(slozka.empty() ? "." : slozka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (adresar < 0) return;
    DIR* obsah = ::fdopendir(adresar);
    if (!obsah) {
        ::close(adresar);
        return;
    }
    const std::size_t delkaPredpony = std::strlen(kPredponaDocasneho);
    while (const dirent* polozka = ::readdir(obsah)) {
        const char* jmeno = polozka->d_name;
        if (std::strncmp(jmeno, kPredponaDocasneho, delkaPredpony) != 0) continue;
        const int fd = ::openat(adresar, jmeno, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {}, podJmenem {};
        // Its lock is held while its writer lives; taking it also keeps a
        // second cleaner off.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            JeOpusteny(jmeno, info) && ::fstatat(adresar, jmeno, &podJmenem, AT_SYMLINK_NOFOLLOW) == 0 &&
            podJmenem.st_ino == info.st_ino && podJmenem.st_dev == info.st_dev)
            ::unlinkat(adresar, jmeno, 0);
        ::close(fd);
    }
    ::closedir(obsah);
}

} // namespace kveldor
