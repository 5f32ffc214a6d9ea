// Files named like images that are no regular files, or that cannot be
// mapped, end at once in status 1: nothing blocks, nothing crashes.
#include "TestSupport.h"
#include "formats/NacteniSouboru.h"
#include "formats/knihovna_raw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kveldor {
namespace {

using test::DocasnaSlozka;

// The three kinds of path tested: a FIFO, a Unix socket and a zero-byte file.
enum class Druh { Roura, Zasuvka, Prazdny };

struct Pripad {
    const char* jmeno;
    Druh druh;
};

// A listening socket bound to `cesta`; closed when the test ends, the node stays.
class Zasuvka {
public:
    // The path is copied into sun_path truncated to one byte less than its size, which keeps a
    // terminating zero.
    explicit Zasuvka(const std::string& cesta) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un adresa{};
        adresa.sun_family = AF_UNIX;
        std::strncpy(adresa.sun_path, cesta.c_str(), sizeof adresa.sun_path - 1);
        // A path as long as sun_path or longer would have been truncated, so it counts as not
        // created even before bind is tried.
        vytvorena_ = fd_ >= 0 && cesta.size() < sizeof adresa.sun_path &&
                     ::bind(fd_, reinterpret_cast<const sockaddr*>(&adresa), sizeof adresa) == 0;
    }
    ~Zasuvka()
    {
        // `fd_` is negative when socket() failed, and then there is nothing to close.
        if (fd_ >= 0) ::close(fd_);
    }
    bool Vytvorena() const { return vytvorena_; }

private:
    int fd_;
    bool vytvorena_ = false;
};

class NeobvykleSoubory : public testing::TestWithParam<Pripad> {};

TEST_P(NeobvykleSoubory, KonciStavem1BezCekani)
{
    const Pripad& p = GetParam();
    DocasnaSlozka slozka;
    const std::string cesta = (slozka / p.jmeno).string();
    std::unique_ptr<Zasuvka> zasuvka;
    switch (p.druh) {
    // Opening a FIFO for reading normally waits for a writer, so the loader must not hang on this
    // node.
    case Druh::Roura: ASSERT_EQ(::mkfifo(cesta.c_str(), 0600), 0); break;
    case Druh::Zasuvka:
        zasuvka = std::make_unique<Zasuvka>(cesta);
        // A temporary folder whose path is too long for sun_path, or a failed bind, skips the row
        // instead of failing it.
        if (!zasuvka->Vytvorena()) GTEST_SKIP() << "no socket can be bound in the temporary folder";
        break;
    case Druh::Prazdny:
        // The empty raw files go through the LibRaw path, so these rows need LibRaw.
        KVELDOR_VYZADUJ_ORAKULUM(KnihovnaRaw(), "LibRaw not installed");
        test::ZapisSoubor(cesta, {});
        break;
    }
    NactenySoubor soubor;
    NactiSoubor(cesta, VolbyNacteni{}, soubor);
    // Every kind, with every extension, must end as a damaged file.
    EXPECT_EQ(soubor.obraz.Stav, kPoskozeny);
}

// Row names come from the file names through NazevPripadu.
INSTANTIATE_TEST_SUITE_P(Pripady, NeobvykleSoubory,
                         testing::Values(Pripad{"roura.fits", Druh::Roura}, Pripad{"roura.ser", Druh::Roura},
                                         Pripad{"roura.cr2", Druh::Roura}, Pripad{"zasuvka.fit", Druh::Zasuvka},
                                         Pripad{"zasuvka.ser", Druh::Zasuvka}, Pripad{"prazdny.cr2", Druh::Prazdny},
                                         Pripad{"prazdny.nef", Druh::Prazdny}),
                         [](const testing::TestParamInfo<Pripad>& info) { return test::NazevPripadu(info.param.jmeno); });

} // namespace
} // namespace kveldor
