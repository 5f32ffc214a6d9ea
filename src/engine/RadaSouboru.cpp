#include "RadaSouboru.h"

#include "Vlakna.h"

#include <fcntl.h>
#include <unistd.h>

namespace kveldor {

namespace {

// Asks the kernel to start reading a file into its cache; nothing when the
// file cannot be opened (its measuring will say why).
void OhlasCteni(const std::string& cesta)
{
    const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    ::close(fd);
}

} // namespace

TRadaSouboru::TRadaSouboru(unsigned vlaken) : vlakna_("rada")
{
    if (vlaken == 0) vlaken = PocetLogickychProcesoru();
    for (unsigned i = 0; i < vlaken; ++i) vlakna_.PridejNove();
}

void TRadaSouboru::Proved(const std::vector<std::string>& soubory, FunctionRef<void(std::size_t index)> zmer,
                          FunctionRef<void(std::size_t index)> hotovo)
{
    for (std::size_t i = 0; i < soubory.size(); ++i) {
        if (i + 1 < soubory.size()) OhlasCteni(soubory[i + 1]);
        zmer(i);
        hotovo(i);
    }
}

} // namespace kveldor
