#include "BezpecnyZapis.h"

#include <cerrno>
#include <cstdio>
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

int PrejmenujBezNahrazeni(const std::string& z, const std::string& na)
{
    if (::renameat2(AT_FDCWD, z.c_str(), AT_FDCWD, na.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A file system without the flag: a hard link never replaces either.
    if (::link(z.c_str(), na.c_str()) != 0) return errno;
    ::unlink(z.c_str());
    return 0;
}

std::optional<std::string> ZapisBezpecne(const UlohaZapisu& uloha)
{
    const std::string slozka = std::filesystem::path(uloha.cil).parent_path().string();
    UklidOpusteneDocasne(slozka);
    std::string docasny = VzorDocasneho(slozka);
    const int cil = VytvorDocasny(docasny);
    if (cil < 0) return TextChyby(errno);

    struct stat zdroj {};
    bool ok = ::fstat(uloha.zdroj, &zdroj) == 0 && ZapisVse(cil, uloha.zacatek.data(), uloha.zacatek.size()) &&
              KopirujZbytek(uloha.zdroj, uloha.odBajtu, cil) && ::fchmod(cil, zdroj.st_mode & 07777) == 0;
    if (ok && ::fchown(cil, static_cast<uid_t>(-1), zdroj.st_gid) != 0) {
        // Not a member of the source's group: the copy keeps ours.
    }
    ok = ok && ::fsync(cil) == 0;
    int kod = ok ? 0 : errno;
    std::optional<std::string> odmitnuti;
    if (ok && uloha.predPrejmenovanim) odmitnuti = uloha.predPrejmenovanim();
    if (ok && !odmitnuti) {
        kod = uloha.novy ? PrejmenujBezNahrazeni(docasny, uloha.cil)
                         : ::rename(docasny.c_str(), uloha.cil.c_str()) == 0 ? 0 : errno;
        ok = kod == 0;
    }
    if (!ok || odmitnuti) ::unlink(docasny.c_str());
    OdeberDocasny(docasny);
    // Closed only now: its lock marked it as being written until it had its
    // name. Its bytes were flushed, so a late error of close() changes nothing.
    ::close(cil);
    if (odmitnuti) return odmitnuti;
    if (!ok) return kod == EEXIST ? TextChyby(kod) + ": " + uloha.cil : TextChyby(kod);
    // The new name is durable once the folder is flushed too; the file is
    // in place either way.
    SynchronizujSlozku(slozka.empty() ? "." : slozka);
    return std::nullopt;
}

} // namespace kveldor
