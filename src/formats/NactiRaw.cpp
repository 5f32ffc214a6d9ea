#include "NactiRaw.h"

#include "CteniSouboru.h"
#include "KontrolaRaw.h"
#include "exif.h"
#include "jpeg.h"
#include "knihovna_raw.h"
#include "runlog.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace kveldor {

namespace {

// A LibRaw step that failed, with LibRaw's own text.
struct ChybaRaw : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One LibRaw processor over one file mapped into memory: LibRaw reads what
// it needs, nothing is copied. Copy-on-write, so a decoder that writes into
// its buffer never reaches the file. Released in the order LibRaw wants,
// before the mapping.
class ZpracovaniRaw {
public:
    ZpracovaniRaw(const TKnihovnaRaw& f, const std::string& jmeno) : f_(f)
    {
        std::uint64_t velikost = 0;
        const int fd = OtevriBeznySoubor(jmeno, velikost);
        void* mapa = velikost == 0 || velikost > SIZE_MAX
                         ? MAP_FAILED
                         : ::mmap(nullptr, static_cast<std::size_t>(velikost), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
        const int chyba = velikost == 0 ? EINVAL : errno;
        ::close(fd);
        if (mapa == MAP_FAILED) throw std::system_error(chyba, std::generic_category(), jmeno + ": cannot be mapped");
        bajty_ = static_cast<std::uint8_t*>(mapa);
        velikost_ = static_cast<std::size_t>(velikost);
        handle_ = f_.libraw_init(0);
        if (!handle_) {
            ::munmap(bajty_, velikost_);
            throw ChybaRaw("LibRaw could not be initialised");
        }
        f_.libraw_set_dataerror_handler(handle_, &ZaznamenejChybuDat, this);
    }
    ~ZpracovaniRaw()
    {
        f_.libraw_free_image(handle_);
        f_.libraw_close(handle_);
        ::munmap(bajty_, velikost_);
    }
    ZpracovaniRaw(const ZpracovaniRaw&) = delete;
    ZpracovaniRaw& operator=(const ZpracovaniRaw&) = delete;

    libraw_data_t* operator*() const { return handle_; }

    // LibRaw's open, after the checks LibRaw's parser needs (KontrolaRaw).
    // Returns LibRaw's result; throws our reason.
    int Otevri() const
    {
        if (std::string duvod = KontrolaPredLibRaw({bajty_, velikost_}); !duvod.empty()) throw ChybaRaw(duvod);
        return f_.libraw_open_buffer(handle_, bajty_, velikost_);
    }

    // Throws LibRaw's text for a non-zero result.
    void Over(int vysledek) const
    {
        if (vysledek != 0) throw ChybaRaw(f_.libraw_strerror(vysledek));
    }
    // Throws when LibRaw met damaged sensor data, which it otherwise only
    // reports and decodes on regardless.
    void OverData() const
    {
        if (!chybaDat_.empty()) throw ChybaRaw(chybaDat_);
    }

private:
    // Called from inside LibRaw: records the first error, throws nothing.
    static void ZaznamenejChybuDat(void* zpracovani, const char*, const int pozice) noexcept
    {
        auto* ja = static_cast<ZpracovaniRaw*>(zpracovani);
        if (!ja->chybaDat_.empty()) return;
        try {
            ja->chybaDat_ = pozice < 0 ? "unexpected end of file" : "data corrupted at " + std::to_string(pozice);
        } catch (...) {
            ja->chybaDat_ = "?";
        }
    }

    const TKnihovnaRaw& f_;
    std::uint8_t* bajty_ = nullptr;
    std::size_t velikost_ = 0;
    libraw_data_t* handle_ = nullptr;
    std::string chybaDat_;
};

struct UvolniObraz {
    const TKnihovnaRaw* f;
    void operator()(libraw_processed_image_t* obraz) const { f->libraw_dcraw_clear_mem(obraz); }
};
using ObrazRaw = std::unique_ptr<libraw_processed_image_t, UvolniObraz>;

void Krok(UkazatelPrubehu* ukazatel, int procent)
{
    if (!ukazatel) return;
    ukazatel->NastavPozici(procent);
    ukazatel->ZpracujZpravy();
}

std::span<const std::uint8_t> Data(const libraw_processed_image_t& obraz)
{
    return {obraz.data, obraz.data_size};
}

// The embedded preview as LibRaw delivers it; nullptr when there is none.
ObrazRaw VlozenyNahled(const TKnihovnaRaw& f, const ZpracovaniRaw& raw)
{
    int chyba = 0;
    return ObrazRaw(f.libraw_dcraw_make_mem_thumb(*raw, &chyba), UvolniObraz{&f});
}

bool JeJpeg(const ObrazRaw& obraz) { return obraz && obraz->type == LIBRAW_IMAGE_JPEG; }

void CtiExifNahledu(const libraw_processed_image_t& nahled, TabulkaHlavicky* tabulka, std::uint8_t* orientaceExif)
{
    if (!tabulka) return;
    std::uint8_t orientace = 0;
    if (CtiExif(Data(nahled), *tabulka, orientace) && orientaceExif) *orientaceExif = orientace;
}

void NactiDekodovany(const TKnihovnaRaw& f, const ZpracovaniRaw& raw, TVysledekNacteni& vysledek, UkazatelPrubehu* ukazatel,
             TabulkaHlavicky* tabulka, std::uint8_t* orientaceExif)
{
    f.libraw_set_output_bps(*raw, 16);
    f.libraw_set_no_auto_bright(*raw, 1);
    f.libraw_set_output_tif(*raw, 0);
    f.libraw_set_output_color(*raw, 0); // the camera's raw colour, no conversion
    raw.Over(f.libraw_unpack(*raw));
    raw.OverData();
    Krok(ukazatel, 20);
    raw.Over(f.libraw_dcraw_process(*raw));
    raw.OverData();
    Krok(ukazatel, 60);
    int chyba = 0;
    const ObrazRaw obraz(f.libraw_dcraw_make_mem_image(*raw, &chyba), UvolniObraz{&f});
    if (!obraz) raw.Over(chyba != 0 ? chyba : LIBRAW_UNSPECIFIED_ERROR);

    // Only three 16-bit samples per pixel are shown; LibRaw's other shapes
    // (one colour, 8 bits) and a size that disagrees with the data are not.
    const std::uint64_t prvku = 3ull * obraz->width * obraz->height;
    if (obraz->type != LIBRAW_IMAGE_BITMAP || obraz->colors != 3 || obraz->bits != 16 || prvku == 0 ||
        obraz->data_size != 2 * prvku)
        throw ChybaRaw("LibRaw image is not three 16-bit samples per pixel");
    Krok(ukazatel, 80);
    if (!vysledek.Data.Reserve(obraz->data_size)) throw std::bad_alloc();
    std::memcpy(vysledek.Data.data(), obraz->data, obraz->data_size);
    vysledek.Sirka = obraz->width;
    vysledek.Vyska = obraz->height;
    vysledek.PocetPrvku = prvku;
    vysledek.TridaDat = 1;
    vysledek.TypDat = kRawDekodovany;

    // The preview only lends its EXIF here; without one the image still loads.
    if (tabulka && f.libraw_unpack_thumb(*raw) == 0) {
        const ObrazRaw nahled = VlozenyNahled(f, raw);
        if (JeJpeg(nahled)) CtiExifNahledu(*nahled, tabulka, orientaceExif);
    }
}

// False, with nothing loaded, for a file without an embedded JPEG preview.
bool NactiNahled(const TKnihovnaRaw& f, const ZpracovaniRaw& raw, TVysledekNacteni& vysledek, UkazatelPrubehu* ukazatel,
            TabulkaHlavicky* tabulka, std::uint8_t* orientaceExif)
{
    const int rozbaleni = f.libraw_unpack_thumb(*raw);
    if (rozbaleni == LIBRAW_NO_THUMBNAIL) return false;
    raw.Over(rozbaleni);
    Krok(ukazatel, 20);
    const ObrazRaw nahled = VlozenyNahled(f, raw);
    Krok(ukazatel, 40);
    if (!JeJpeg(nahled)) return false;
    DekodovanyJpeg popis;
    if (!DekodujJpeg(Data(*nahled), vysledek.Data, popis)) throw ChybaRaw("embedded preview: " + popis.chyba);
    Krok(ukazatel, 60);
    CtiExifNahledu(*nahled, tabulka, orientaceExif);
    vysledek.Sirka = popis.sirka;
    vysledek.Vyska = popis.vyska;
    vysledek.PocetPrvku = 3ull * popis.sirka * popis.vyska;
    vysledek.TridaDat = 0;
    vysledek.TypDat = kRawNahled;
    return true;
}

void Selhani(TVysledekNacteni& vysledek, std::uint8_t stav, std::string chyba)
{
    vysledek.Data.Release();
    vysledek.PocetPrvku = 0;
    vysledek.Stav = stav;
    vysledek.Chyba = std::move(chyba);
}

} // namespace

bool CtiVlozenyJpeg(const std::string& jmenoSouboru, std::vector<std::uint8_t>& jpeg)
{
    const TKnihovnaRaw* f = KnihovnaLibRaw();
    if (!f) return false;
    try {
        const ZpracovaniRaw raw(*f, jmenoSouboru);
        if (raw.Otevri() != 0 || f->libraw_unpack_thumb(*raw) != 0)
            return false;
        const ObrazRaw nahled = VlozenyNahled(*f, raw);
        if (!JeJpeg(nahled)) return false;
        const auto data = Data(*nahled);
        jpeg.assign(data.begin(), data.end());
        return true;
    } catch (...) {
        return false;
    }
}

void NactiRaw(TVysledekNacteni& vysledek, const std::string& jmenoSouboru, bool nahledRaw,
              UkazatelPrubehu* ukazatel, TabulkaHlavicky* tabulka, std::uint8_t* orientaceExif)
{
    const Stopky stopky;
    vysledek.Chyba.clear();
    vysledek.Hodnoty = {};
    vysledek.BezNahledu = false;
    if (tabulka) tabulka->clear(); // only this file's EXIF, or nothing
    if (const TKnihovnaRaw* f = KnihovnaLibRaw(); !f) {
        Selhani(vysledek, kChybiLibRaw, {});
    } else {
        ZapisDoLogu("Načítám surová data RAWu");
        try {
            const ZpracovaniRaw raw(*f, jmenoSouboru);
            Krok(ukazatel, 10);
            raw.Over(raw.Otevri());
            // A file without a preview is decoded instead: it is valid, only smaller
            // than the camera's own files.
            vysledek.BezNahledu = nahledRaw && !NactiNahled(*f, raw, vysledek, ukazatel, tabulka, orientaceExif);
            if (!nahledRaw || vysledek.BezNahledu) {
                if (vysledek.BezNahledu) raw.Over(raw.Otevri());
                NactiDekodovany(*f, raw, vysledek, ukazatel, tabulka, orientaceExif);
            }
            vysledek.Stav = kNacteno;
        } catch (const std::exception& chyba) {
            Selhani(vysledek, kPoskozeny, chyba.what());
        } catch (...) {
            Selhani(vysledek, kPoskozeny, "unknown error");
        }
    }
    ZapisDoLoguF("Načtení surových dat RAWu trvalo %.3f ms", stopky.Ms());
}

} // namespace kveldor
