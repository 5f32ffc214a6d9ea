/*
 * Decodes one tile of a tiled, compressed FITS image into samples. Dekoduj first has Ulozene find
 * the tile's stored bytes from the descriptors in its table row; these are read through a window
 * of the heap that is kept between calls. The column that supplied the bytes decides the next
 * step: the image's own method, a plain inflate, or a copy. A quantized tile from the compressed
 * column is then dequantized into float or double. Results point into the decoder's own buffers,
 * which the next call reuses.
 */
#include "DekoderDlazdic.h"

#include "KvantovaniDlazdic.h"
#include "PlioDlazdice.h"
#include "PoradiBajtu.h"
#include "RiceDlazdice.h"
#include "ZdrojFits.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kveldor {

namespace {

// Smallest heap read, 1 MiB, so tiles that lie close together in the heap can come from one read.
constexpr std::uint64_t kOknoHeapu = 1u << 20;
// No coder stores a tile in more than this many bytes a pixel (H-compress
// at 64 bit planes and its signs; PLIO at three words a pixel).
constexpr std::uint64_t kNejvicBajtuNaPixel = 9;
// Fixed allowance added to the per-pixel bound, so that a 10-pixel tile may still hold up to 90 +
// 65536 bytes.
constexpr std::uint64_t kRezerva = 1u << 16;

// Big-endian unsigned value of 1 to 8 bytes; for the bytes 01 02 it gives 0x0102 = 258.
std::uint64_t CtiBE(const std::uint8_t* p, unsigned bajtu)
{
    std::uint64_t v = 0;
    for (unsigned i = 0; i < bajtu; ++i) v = v << 8 | p[i];
    return v;
}

// Byte width of a column type letter; D, K and any other letter count as 8.
unsigned BajtuTypu(char typ)
{
    switch (typ) {
    case 'B': return 1;
    case 'I': return 2;
    case 'J':
    case 'E': return 4;
    default: return 8;
    }
}

// A number from a fixed column of the row (E, D, I, J or K).
double CisloSloupce(const SloupecDlazdic& s, const std::uint8_t* radek)
{
    const std::uint8_t* p = radek + s.posun;
    switch (s.typ) {
    case 'E': return std::bit_cast<float>(static_cast<std::uint32_t>(CtiBE(p, 4)));
    case 'D': return std::bit_cast<double>(CtiBE(p, 8));
    // The cast narrows before widening, so two bytes FF FF give -1, not 65535.
    case 'I': return static_cast<std::int16_t>(CtiBE(p, 2));
    case 'J': return static_cast<std::int32_t>(CtiBE(p, 4));
    default: return static_cast<double>(static_cast<std::int64_t>(CtiBE(p, 8)));
    }
}

// Width 1 is always unsigned 8-bit and width 2 always signed 16-bit; `desetinny` only chooses
// between integer and floating types for widths 4 and 8.
TypVzorku TypSirky(unsigned sirka, bool desetinny)
{
    switch (sirka) {
    case 1: return TypVzorku::U8;
    case 2: return TypVzorku::I16;
    case 4: return desetinny ? TypVzorku::F32 : TypVzorku::I32;
    default: return desetinny ? TypVzorku::F64 : TypVzorku::I64;
    }
}

} // namespace

std::string PoskozenaDlazdice(std::uint64_t t) { return "tile " + std::to_string(t + 1) + " is damaged"; }

DekoderDlazdic::DekoderDlazdic(const ZdrojFits& zdroj, const DlazdicovyObraz& obraz) : zdroj_(zdroj), obraz_(obraz) {}
DekoderDlazdic::~DekoderDlazdic() = default;

// Grows pixely_ but never shrinks it; a larger tile can move the data, so older pointers into it
// are not kept.
void* DekoderDlazdic::Buffer(std::uint64_t bajtu)
{
    if (pixely_.size() < bajtu) pixely_.resize(bajtu);
    return pixely_.data();
}

bool DekoderDlazdic::Ulozene(std::uint64_t t, const std::uint8_t* radek, std::uint64_t pixelu,
                             const std::uint8_t*& bajty, std::uint64_t& delka, ZdrojDlazdice& odkud,
                             std::string& chyba)
{
    auto selze = [&](std::string text) {
        chyba = std::move(text);
        return false;
    };
    // Columns are tried in this order; the first one present with a non-zero count supplies the
    // tile.
    const std::pair<const SloupecDlazdic*, ZdrojDlazdice> sloupce[] = {
        {&obraz_.komprimovana, ZdrojDlazdice::Komprimovana},
        {&obraz_.gzipKomprimovana, ZdrojDlazdice::Gzip},
        {&obraz_.nekomprimovana, ZdrojDlazdice::Nekomprimovana}};
    for (const auto& [s, zdroj] : sloupce) {
        if (!s->pritomen) continue;
        // Each descriptor is a count followed by a heap offset, both 32-bit or both 64-bit,
        // big-endian.
        const unsigned sirka = s->popisovac64 ? 8 : 4;
        std::uint64_t pocet = CtiBE(radek + s->posun, sirka), posun = CtiBE(radek + s->posun + sirka, sirka);
        // Above INT32_MAX a 32-bit descriptor field would be negative, so it counts as damage.
        if (!s->popisovac64 && (pocet > INT32_MAX || posun > INT32_MAX)) return selze(PoskozenaDlazdice(t));
        if (pocet == 0) continue;
        std::uint64_t kde = 0;
        // Checks heap plus offset and count times width for overflow; capping the count at
        // INT64_MAX / 8 also keeps the product below 2^63.
        const bool mimo = pocet > INT64_MAX / 8 || __builtin_add_overflow(obraz_.heap, posun, &kde) ||
                          __builtin_mul_overflow(pocet, BajtuTypu(s->typ), &delka);
        if (mimo || kde > obraz_.velikostSouboru || delka > obraz_.velikostSouboru - kde)
            return selze("tile " + std::to_string(t + 1) + " lies beyond the end of the file");
        // A 100 x 100 tile (10000 pixels) may take at most 90000 + 65536 bytes, and it must end
        // inside the heap.
        if (kde + delka > obraz_.konecHeapu || delka > pixelu * kNejvicBajtuNaPixel + kRezerva)
            return selze(PoskozenaDlazdice(t));
        // The window is reused only when it holds the whole range. Otherwise it is reread from the
        // tile's start, at least 1 MiB but never past the heap's end; that is still at least
        // `delka`, since the tile ends within the heap.
        if (kde < zacatekOkna_ || kde + delka > zacatekOkna_ + vOkne_) {
            vOkne_ = std::min(std::max(delka, kOknoHeapu), obraz_.konecHeapu - kde);
            zacatekOkna_ = kde;
            if (kapacita_ < vOkne_) {
                okno_ = std::make_unique_for_overwrite<std::uint8_t[]>(vOkne_);
                kapacita_ = vOkne_;
            }
            if (!zdroj_.Cti(kde, okno_.get(), vOkne_)) {
                // Emptying the window keeps a failed read from serving stale bytes to a later
                // tile.
                vOkne_ = 0;
                return selze("tile " + std::to_string(t + 1) + " cannot be read");
            }
        }
        bajty = okno_.get() + (kde - zacatekOkna_);
        odkud = zdroj;
        return true;
    }
    // Every column is absent or has a zero count.
    return selze(PoskozenaDlazdice(t));
}

bool DekoderDlazdic::Rozbal(const std::uint8_t* bajty, std::uint64_t delka, std::uint64_t pixelu, unsigned sirka,
                            bool premichane, TypVzorku typ, DekodovanaDlazdice& v)
{
    void* cil = Buffer(pixelu * sirka);
    // GZIP_2 planes are inflated into scratch space and then interleaved; with width 2 and 3
    // pixels, a0 a1 a2 b0 b1 b2 becomes a0 b0 a1 b1 a2 b2.
    if (premichane && sirka > 1) {
        // GZIP_2: the first bytes of every sample, then the second ones...
        if (kvantovane_.size() < pixelu * sirka) kvantovane_.resize(pixelu * sirka);
        auto* roviny = reinterpret_cast<std::uint8_t*>(kvantovane_.data());
        if (!inflace_.Rozbal(bajty, delka, roviny, pixelu * sirka)) return false;
        auto* c = static_cast<std::uint8_t*>(cil);
        for (unsigned b = 0; b < sirka; ++b)
            for (std::uint64_t i = 0; i < pixelu; ++i) c[i * sirka + b] = roviny[b * pixelu + i];
    } else if (!inflace_.Rozbal(bajty, delka, cil, pixelu * sirka)) {
        return false;
    }
    ProhodBajtyNaMiste(cil, pixelu, sirka);
    v = {typ, cil};
    return true;
}

bool DekoderDlazdic::Dekomprimuj(const std::uint8_t* bajty, std::uint64_t delka, std::uint64_t pixelu,
                                 std::uint64_t radku, std::uint64_t sloupcu, DekodovanaDlazdice& v)
{
    const bool kvantovane = obraz_.kvantovani != Kvantovani::Zadne;
    const int zbitpix = obraz_.zbitpix;
    switch (obraz_.metoda) {
    case MetodaDlazdic::Rice: {
        void* cil = Buffer(pixelu * obraz_.bajtuPixelu);
        v = {TypSirky(obraz_.bajtuPixelu, false), cil};
        return RozbalRice(bajty, delka, obraz_.bajtuPixelu, obraz_.blok, cil, pixelu, 0);
    }
    case MetodaDlazdic::Gzip1:
    case MetodaDlazdic::Gzip2: {
        // Quantized floats are stored as 32-bit integers, so ZBITPIX -32 gives width 4 read as I32
        // when quantized and as F32 otherwise.
        const unsigned sirka = kvantovane ? 4 : static_cast<unsigned>(std::abs(zbitpix) / 8);
        return Rozbal(bajty, delka, pixelu, sirka, obraz_.metoda == MetodaDlazdic::Gzip2,
                      TypSirky(sirka, zbitpix < 0 && !kvantovane), v);
    }
    case MetodaDlazdic::Plio: {
        // The PLIO list is made of signed 16-bit big-endian words; a trailing odd byte is dropped.
        const std::uint64_t slov = delka / 2;
        seznam_.resize(slov);
        for (std::uint64_t i = 0; i < slov; ++i) seznam_[i] = static_cast<std::int16_t>(CtiBE(bajty + 2 * i, 2));
        auto* cil = static_cast<std::int32_t*>(Buffer(pixelu * 4));
        v = {TypVzorku::I32, cil};
        if (!RozbalPlio(seznam_.data(), slov, cil, pixelu)) return false;
        if (obraz_.posunPlio != 0)
            for (std::uint64_t i = 0; i < pixelu; ++i) cil[i] -= obraz_.posunPlio;
        return true;
    }
    case MetodaDlazdic::Hcompress: {
        // Hcompress needs the full rectangle, so the pixel count must equal rows times columns.
        if (radku * sloupcu != pixelu) return false;
        auto* cil = static_cast<std::int32_t*>(Buffer(pixelu * 4));
        v = {TypVzorku::I32, cil};
        return RozbalHcompress(bajty, delka, radku, sloupcu, zbitpix != 8 && zbitpix != 16, obraz_.vyhladit, cil,
                               hcompress_);
    }
    }
    return false;
}

bool DekoderDlazdic::Dekoduj(std::uint64_t t, const std::uint8_t* radek, std::uint64_t pixelu, std::uint64_t radku,
                             std::uint64_t sloupcu, DekodovanaDlazdice& v, std::string& chyba)
{
    const std::uint8_t* bajty = nullptr;
    std::uint64_t delka = 0;
    ZdrojDlazdice odkud{};
    if (!Ulozene(t, radek, pixelu, bajty, delka, odkud, chyba)) return false;
    // Width for the gzip column, which is inflated without shuffling and typed from ZBITPIX's
    // sign.
    const unsigned sirka = static_cast<unsigned>(std::abs(obraz_.zbitpix) / 8);
    bool ok = false;
    switch (odkud) {
    case ZdrojDlazdice::Komprimovana: ok = Dekomprimuj(bajty, delka, pixelu, radku, sloupcu, v); break;
    case ZdrojDlazdice::Gzip: ok = Rozbal(bajty, delka, pixelu, sirka, false, TypSirky(sirka, obraz_.zbitpix < 0), v); break;
    case ZdrojDlazdice::Nekomprimovana: {
        const unsigned s = BajtuTypu(obraz_.nekomprimovana.typ);
        // The uncompressed column must hold exactly one value of its type per pixel.
        ok = delka == pixelu * s;
        if (ok) {
            void* cil = Buffer(delka);
            std::memcpy(cil, bajty, delka);
            ProhodBajtyNaMiste(cil, pixelu, s);
            const char typ = obraz_.nekomprimovana.typ;
            v = {typ == 'E' ? TypVzorku::F32 : typ == 'D' ? TypVzorku::F64 : TypSirky(s, false), cil};
        }
        break;
    }
    }
    if (!ok) {
        chyba = PoskozenaDlazdice(t);
        return false;
    }
    // Only tiles from the compressed column are dequantized; the other columns already hold final
    // values.
    if (odkud != ZdrojDlazdice::Komprimovana || obraz_.kvantovani == Kvantovani::Zadne) return true;
    // Dequantizing reads 32-bit integers, so any other decoded type means the tile is damaged.
    if (v.typ != TypVzorku::I32) {
        chyba = PoskozenaDlazdice(t);
        return false;
    }
    KvantovanaDlazdice k;
    k.druh = obraz_.kvantovani;
    // A value in the tile's own column takes precedence over the image-wide one.
    k.meritko = obraz_.sloupecZscale.pritomen ? CisloSloupce(obraz_.sloupecZscale, radek) : obraz_.zscale;
    k.nula = obraz_.sloupecZzero.pritomen ? CisloSloupce(obraz_.sloupecZzero, radek) : obraz_.zzero;
    // A blank value exists when either the column or the image-wide value gives one.
    k.maPrazdne = obraz_.sloupecZblank.pritomen || obraz_.maZblank;
    k.prazdna = static_cast<std::int32_t>(obraz_.sloupecZblank.pritomen ? CisloSloupce(obraz_.sloupecZblank, radek)
                                                                        : static_cast<double>(obraz_.zblank));
    // Tile numbers are 1-based here, as in the error texts.
    k.cislo = t + 1;
    k.rozptyl0 = obraz_.rozptyl0;
    const auto* cela = static_cast<const std::int32_t*>(v.data);
    // ZBITPIX -64 gives doubles and anything else floats; the output goes to kvantovane_ because
    // the integers being read are still in pixely_.
    const bool dvojite = obraz_.zbitpix == -64;
    if (kvantovane_.size() < pixelu * (dvojite ? 8 : 4)) kvantovane_.resize(pixelu * (dvojite ? 8 : 4));
    if (dvojite) {
        Odkvantuj(cela, pixelu, k, reinterpret_cast<double*>(kvantovane_.data()));
        v = {TypVzorku::F64, kvantovane_.data()};
    } else {
        Odkvantuj(cela, pixelu, k, reinterpret_cast<float*>(kvantovane_.data()));
        v = {TypVzorku::F32, kvantovane_.data()};
    }
    return true;
}

} // namespace kveldor
