/*
 * Opens a regular file without ever blocking on a pipe or device, then serves positioned reads
 * from it through one descriptor that a CteniSouboru owns and hands over on move.
 * OtevriBeznySoubor checks the type on the descriptor it has opened, then clears O_NONBLOCK so
 * later reads wait for data as usual. Cti calls pread in chunks of at most 1 GiB until the request
 * is filled or the file ends.
 */
#include "CteniSouboru.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kveldor {

int OtevriBeznySoubor(const std::string& jmeno, std::uint64_t& velikost)
{
    // Without O_NONBLOCK a named pipe named like an image would block the
    // open until a writer appears.
    const int fd = ::open(jmeno.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), jmeno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // If fstat fails, info stays zeroed, so its mode is not a directory and the error reported
        // is EINVAL.
        const int kod = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        throw std::system_error(kod, std::generic_category(), jmeno + ": not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    velikost = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

CteniSouboru::CteniSouboru(const std::string& jmeno) : jmeno_(jmeno) { fd_ = OtevriBeznySoubor(jmeno, velikost_); }

CteniSouboru::CteniSouboru(CteniSouboru&& jiny) noexcept
    : fd_(std::exchange(jiny.fd_, -1)), velikost_(std::exchange(jiny.velikost_, 0)), jmeno_(std::move(jiny.jmeno_))
{
}

CteniSouboru& CteniSouboru::operator=(CteniSouboru&& jiny) noexcept
{
    // Self-assignment is skipped, because Zavri would close the descriptor that is about to be
    // kept.
    if (this != &jiny) {
        Zavri();
        fd_ = std::exchange(jiny.fd_, -1);
        velikost_ = std::exchange(jiny.velikost_, 0);
        jmeno_ = std::move(jiny.jmeno_);
    }
    return *this;
}

std::uint64_t CteniSouboru::Cti(std::uint64_t pozice, void* cil, std::uint64_t bajtu) const
{
    auto* kam = static_cast<std::uint8_t*>(cil);
    std::uint64_t precteno = 0;
    while (precteno < bajtu) {
        const std::size_t kus = static_cast<std::size_t>(std::min<std::uint64_t>(bajtu - precteno, 1u << 30));
        const ssize_t n = ::pread(fd_, kam + precteno, kus, static_cast<off_t>(pozice + precteno));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::system_error(errno, std::generic_category(), jmeno_);
        // Zero bytes means the end of the file: the loop stops and returns a count shorter than
        // asked rather than throwing.
        if (n == 0) break;
        precteno += static_cast<std::uint64_t>(n);
    }
    return precteno;
}

void CteniSouboru::Zavri()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    velikost_ = 0;
}

} // namespace kveldor
