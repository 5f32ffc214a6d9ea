#include "FitsProudGzip.h"

#include "FitsKonverze.h"
#include "FitsObraz.h"
#include "KartyFits.h"
#include "RozbalGzip.h"
#include "Stranky.h"

#include <atomic>
#include <memory>
#include <vector>

namespace kveldor {

namespace {

// Samples per piece: small enough to stay in the cache between the
// inflater and the converter, large enough that handing over costs nothing.
constexpr std::uint64_t kKus = 1u << 17;

bool JeKonecHlavicky(std::string_view karta)
{
    return karta.substr(0, 3) == "END" && (karta.size() == 3 || karta[3] == ' ' || karta[3] == '=');
}

// Inflates whole header blocks up to the one holding the END card. False
// when the stream has none where a header may be, or bytes that are no
// card before it (as the reader stops there too).
bool RozbalHlavicku(ProudGzip& proud, std::string& bloky)
{
    std::string chyba;
    for (std::uint64_t blok = 0; blok < kNejvicBlokuHlavicky; ++blok) {
        const std::size_t od = bloky.size();
        if (proud.Ohlaseno() < od + kDelkaBloku) return false;
        bloky.resize(od + kDelkaBloku);
        if (!proud.Rozbal(bloky.data() + od, kDelkaBloku, chyba)) return false;
        for (std::size_t k = od; k < bloky.size(); k += kDelkaKarty) {
            const std::string_view karta = std::string_view(bloky).substr(k, kDelkaKarty);
            if (!JeTisknutelna(karta)) return false;
            if (JeKonecHlavicky(karta)) return true;
        }
    }
    return false;
}

class CteniGzipProudem final : public CteniVzorku {
public:
    CteniGzipProudem(TFitsReader& hlavicka, ProudGzip& proud, std::string& chyba)
        : hlavicka_(hlavicka), proud_(proud), chyba_(chyba)
    {
    }
    bool Ulozeno() const override
    {
        const std::uint64_t ohlaseno = hlavicka_.OhlasenychBajtu(), vGzipu = proud_.Ohlaseno();
        return ohlaseno != 0 && ohlaseno <= vGzipu - std::min<std::uint64_t>(vGzipu, hlavicka_.PosunDat);
    }
    bool Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac) override;

private:
    TFitsReader& hlavicka_;
    ProudGzip& proud_;
    std::string& chyba_;
};

// Worker 0 inflates the pieces of each quarter in order; the others take the
// pieces in turn, each as soon as it has been inflated. With one worker it
// converts every piece right after inflating it. The pool hands worker i the
// slice [i, i + 1), so no converter ever waits on its own thread's inflater.
bool CteniGzipProudem::Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac,
                           SledovacVzorku* sledovac)
{
    const std::uint32_t kod = hlavicka_.TypDat;
    const VolbaKonverze volba = VyberKonverzi(kod, hlavicka_.Bitpix, hlavicka_.BZero, hlavicka_.BScale);
    const std::uint64_t pixelu = hlavicka_.Naxis1 * hlavicka_.Naxis2;
    const std::uint64_t bajtuVzorku = hlavicka_.OhlasenychBajtu() / pixelu;
    auto* cilBajty = static_cast<std::uint8_t*>(cil);
    const KonverzniUloha uloha{cilBajty, cil, pixelu, hlavicka_.BZero, hlavicka_.BScale};

    SekvencniRozdelovac sekvencne;
    RozdelovacPrace& rozdel = rozdelovac ? *rozdelovac : sekvencne;
    const unsigned useku = rozdel.PocetUseku();
    std::vector<Extremy> extremy(useku);
    auto preved = [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        if (volba.jadro) volba.jadro(uloha, od, po, extremy[usek]);
        if (sledovac) sledovac->Vzorky(usek, cilBajty, kod, od, po);
    };

    PrubehKonverze prubeh(ukazatel);
    std::atomic<bool> chyba{false};
    for (int ctvrtina = 0; ctvrtina < 4 && !chyba; ++ctvrtina) {
        const std::uint64_t od = pixelu * ctvrtina / 4, po = pixelu * (ctvrtina + 1) / 4;
        std::atomic<std::uint64_t> rozbaleno{od};
        auto rozbaluj = [&](unsigned usek) {
            for (std::uint64_t kus = od; kus < po; kus += kKus) {
                const std::uint64_t konec = std::min(po, kus + kKus);
                if (!proud_.Rozbal(cilBajty + kus * bajtuVzorku, (konec - kus) * bajtuVzorku, chyba_)) {
                    // Wakes every converter, which then sees the failure.
                    chyba = true;
                    rozbaleno.store(po, std::memory_order_release);
                    rozbaleno.notify_all();
                    return;
                }
                if (useku == 1) {
                    preved(usek, kus, konec);
                } else {
                    rozbaleno.store(konec, std::memory_order_release);
                    rozbaleno.notify_all();
                }
            }
        };
        auto prevadej = [&](unsigned usek, unsigned prevadec) {
            // The first converter faults the quarter's pages in ahead of the
            // inflater, which would otherwise wait for each of them.
            if (prevadec == 1) PripravStranky(cilBajty + od * bajtuVzorku, (po - od) * bajtuVzorku);
            for (std::uint64_t kus = od + (prevadec - 1) * kKus; kus < po; kus += (useku - 1) * kKus) {
                const std::uint64_t konec = std::min(po, kus + kKus);
                for (std::uint64_t hotovo = rozbaleno.load(std::memory_order_acquire); hotovo < konec;
                     hotovo = rozbaleno.load(std::memory_order_acquire))
                    rozbaleno.wait(hotovo, std::memory_order_acquire);
                if (chyba) return;
                preved(usek, kus, konec);
            }
        };
        rozdel.Proved(useku, [&](unsigned usek, std::uint64_t a, std::uint64_t b) {
            for (std::uint64_t role = a; role < b; ++role) {
                if (role == 0) rozbaluj(usek);
                else prevadej(usek, static_cast<unsigned>(role));
            }
        });
        prubeh.Ctvrtina((ctvrtina + 1) * 25);
    }
    if (chyba || !proud_.Dokonci(chyba_)) return false;
    if (volba.meriExtremy) hlavicka_.PrevezmiExtremy(extremy);
    return true;
}

} // namespace

bool NactiFitsGzProudem(TVysledekNacteni& vysledek, const std::string& cesta, UkazatelPrubehu* ukazatel,
                        TabulkaHlavicky* tabulka, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    ProudGzip proud;
    std::string chyba, bloky;
    if (!proud.Otevri(cesta, chyba) || !RozbalHlavicku(proud, bloky)) return false;
    TFitsReader hlavicka(reinterpret_cast<const std::uint8_t*>(bloky.data()), bloky.size());
    if (!hlavicka.CtiHlavicku() || JeBarevnyKod(hlavicka.TypDat) ||
        static_cast<std::uint64_t>(hlavicka.PosunDat) != bloky.size() ||
        !VyberKonverzi(hlavicka.TypDat, hlavicka.Bitpix, hlavicka.BZero, hlavicka.BScale).naMiste)
        return false;
    vysledek.Puvod.gzip = true;
    CteniGzipProudem cteni(hlavicka, proud, vysledek.Chyba);
    if (NactiFitsObraz(vysledek, hlavicka, cteni, ukazatel, rozdelovac, sledovac) && tabulka)
        tabulka->assign(hlavicka.Hlavicka.begin(), hlavicka.Hlavicka.end());
    return true;
}

} // namespace kveldor
