// A file opened read-only for positioned reads: the SER frames and the RAW
// reader's file.
#pragma once

#include <cstdint>
#include <string>

namespace kveldor {

// Opens a regular file (a symbolic link to one counts) for reading without
// ever blocking on a pipe or a device; stores its size. Anything else throws
// std::system_error with the file's name.
int OtevriBeznySoubor(const std::string& jmeno, std::uint64_t& velikost);

class CteniSouboru {
public:
    CteniSouboru() = default;
    // Opens a regular file; an error (missing, not a file, no access) throws
    // std::system_error with the file's name.
    explicit CteniSouboru(const std::string& jmeno);
    ~CteniSouboru() { Zavri(); }
    CteniSouboru(CteniSouboru&& jiny) noexcept;
    CteniSouboru& operator=(CteniSouboru&& jiny) noexcept;
    CteniSouboru(const CteniSouboru&) = delete;
    CteniSouboru& operator=(const CteniSouboru&) = delete;

    bool Otevreno() const { return fd_ >= 0; }
    std::uint64_t Velikost() const { return velikost_; }
    // Reads up to `bajtu` from `pozice`; returns how many were read (fewer at
    // the end of the file). A read error throws std::system_error.
    std::uint64_t Cti(std::uint64_t pozice, void* cil, std::uint64_t bajtu) const;
    void Zavri();

private:
    int fd_ = -1;
    std::uint64_t velikost_ = 0;
    std::string jmeno_;
};

} // namespace kveldor
