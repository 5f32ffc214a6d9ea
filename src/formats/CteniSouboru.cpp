#include "CteniSouboru.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kveldor {

CteniSouboru::CteniSouboru(const std::string& jmeno) : jmeno_(jmeno)
{
    fd_ = ::open(jmeno.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), jmeno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        Zavri();
        throw std::system_error(EISDIR, std::generic_category(), jmeno);
    }
    velikost_ = static_cast<std::uint64_t>(info.st_size);
}

CteniSouboru::CteniSouboru(CteniSouboru&& jiny) noexcept
    : fd_(std::exchange(jiny.fd_, -1)), velikost_(std::exchange(jiny.velikost_, 0)), jmeno_(std::move(jiny.jmeno_))
{
}

CteniSouboru& CteniSouboru::operator=(CteniSouboru&& jiny) noexcept
{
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
