// SER: open, the first and the last frame into a buffer sized as the
// viewer sizes it, one past the last refused; then the viewer's load of
// frame 1 and the engine on it.
#include "SpolecneFuzz.h"

#include "formats/SER_format.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kveldor;
    const std::string cesta = fuzz::ZapisVstup(data, size, ".ser");
    {
        TSERsoubor ser;
        TabulkaHlavicky tabulka;
        const std::int64_t snimku = ser.Otevri(cesta, &tabulka, Jazyk::Cestina);
        if (snimku < 0) std::abort();
        if (snimku > 0) {
            SampleBuffer snimek;
            const std::uint64_t bajtu = BajtuNaPixel(ser.TypDat) * static_cast<std::uint64_t>(ser.PixeluNaSnimek);
            if (snimek.Reserve(bajtu)) {
                const auto posledni = static_cast<std::uint64_t>(snimku - 1);
                if (!ser.CtiSnimek(0, snimek.data()) || !ser.CtiSnimek(posledni, snimek.data())) std::abort();
                if (ser.CtiSnimek(posledni + 1, snimek.data())) std::abort();
            }
        }
    }
    NactenySoubor soubor;
    NactiSoubor(cesta, VolbyNacteni{}, soubor);
    fuzz::ProjdiEnginem(soubor, size > 0 ? data[size - 1] : 0);
    return 0;
}
