#include "BezpecnyZapis.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kveldor {

namespace {

std::string TextChyby(int kod) { return std::strerror(kod); }

bool ZapisVse(int fd, const char* data, std::size_t bajtu)
{
    while (bajtu > 0) {
        const ssize_t zapsano = ::write(fd, data, bajtu);
        if (zapsano < 0 && errno == EINTR) continue;
        if (zapsano <= 0) {
            if (zapsano == 0) errno = EIO;
            return false;
        }
        data += zapsano;
        bajtu -= static_cast<std::size_t>(zapsano);
    }
    return true;
}

// Copies the source's bytes from `pozice` to its end; in the kernel where the
// file system allows it, through a buffer otherwise.
bool KopirujZbytek(int zdroj, std::uint64_t pozice, int cil)
{
    struct stat info {};
    if (::fstat(zdroj, &info) != 0) return false;
    const auto velikost = static_cast<std::uint64_t>(info.st_size);
    auto od = static_cast<off_t>(pozice);
    bool jadro = true;
    std::vector<char> buffer;
    while (static_cast<std::uint64_t>(od) < velikost) {
        const std::size_t zbyva = static_cast<std::size_t>(std::min<std::uint64_t>(velikost - od, 1u << 30));
        if (jadro) {
            const ssize_t n = ::copy_file_range(zdroj, &od, cil, nullptr, zbyva, 0);
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)) {
                jadro = false;
                continue;
            }
            if (n == 0) errno = EIO; // the source shrank under us
            return false;
        }
        if (buffer.empty()) buffer.resize(1 << 20);
        const ssize_t n = ::pread(zdroj, buffer.data(), std::min(zbyva, buffer.size()), od);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        if (!ZapisVse(cil, buffer.data(), static_cast<std::size_t>(n))) return false;
        od += n;
    }
    return true;
}

void SynchronizujSlozku(const std::string& slozka)
{
    const int fd = ::open(slozka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<std::string> ZapisBezpecne(const UlohaZapisu& uloha)
{
    const std::string slozka = std::filesystem::path(uloha.cil).parent_path().string();
    std::string docasny = (slozka.empty() ? std::string(".") : slozka) + "/" + kPredponaDocasneho + "XXXXXX";
    const int cil = ::mkostemp(docasny.data(), O_CLOEXEC);
    if (cil < 0) return TextChyby(errno);

    struct stat zdroj {};
    bool ok = ::fstat(uloha.zdroj, &zdroj) == 0 && ZapisVse(cil, uloha.zacatek.data(), uloha.zacatek.size()) &&
              KopirujZbytek(uloha.zdroj, uloha.odBajtu, cil) && ::fchmod(cil, zdroj.st_mode & 07777) == 0;
    if (ok && ::fchown(cil, static_cast<uid_t>(-1), zdroj.st_gid) != 0) {
        // Not a member of the source's group: the copy keeps ours.
    }
    ok = ok && ::fsync(cil) == 0;
    int kod = ok ? 0 : errno;
    if (::close(cil) != 0 && ok) ok = false, kod = errno;
    if (ok && ::rename(docasny.c_str(), uloha.cil.c_str()) != 0) ok = false, kod = errno;
    if (!ok) {
        ::unlink(docasny.c_str());
        return TextChyby(kod);
    }
    // The new name is durable once the folder is flushed too; the file is
    // in place either way.
    SynchronizujSlozku(slozka.empty() ? "." : slozka);
    return std::nullopt;
}

} // namespace kveldor
