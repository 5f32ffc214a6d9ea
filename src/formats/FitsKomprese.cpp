/*
 * Reads a tile-compressed image into memory in the layout of its pixel-format code. Cti checks the
 * tile description against the header, splits the tile rows into four quarters and hands each
 * quarter's bands to the work splitter. Each worker reads its bands' table rows in windows,
 * decodes every tile with its own decoder and writes the converted samples into place; full-width
 * Rice tiles of a grey image are instead unpacked straight into the destination rows. Once a band
 * is placed, its extremes are measured and the sample observer sees it. The first error in worker
 * order ends the load.
 */
#include "FitsKomprese.h"

#include "DekoderDlazdic.h"
#include "FitsKonverze.h"
#include "RiceDlazdice.h"
#include "ZdrojFits.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace kveldor {

namespace {

// Samples [od, po) of whole pixels of `kanalu` interleaved channels.
template <typename T> void Zmer(const void* data, std::uint64_t od, std::uint64_t po, unsigned kanalu, Extremy& ex)
{
    const T* v = static_cast<const T*>(data);
    Extremy mistni;
    double mn = mistni.minimum, mx = mistni.maximum;
    for (std::uint64_t i = od; i < po; ++i) {
        const double d = static_cast<double>(v[i]);
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(d)) {
                // Interleaved colour holds plane k at the sample indices with i % kanalu == k, so
                // sample 7 of a three-channel image counts for plane 1; a grey image counts
                // everything in plane 0.
                ++mistni.nekonecnychVRovine[kanalu == 1 ? 0 : i % kanalu];
                continue;
            }
        }
        mn = std::min(mn, d);
        mx = std::max(mx, d);
    }
    mistni.minimum = mn;
    mistni.maximum = mx;
    // The total is summed once from the per-plane counts rather than counted per sample.
    for (const std::uint64_t n : mistni.nekonecnychVRovine) mistni.nekonecnych += n;
    ex.Pridej(mistni);
}

// Reads the converted buffer as the code's sample type. Callers measure only the codes MeriExtremy
// accepts, so the default case serves the 64-bit integer code.
void ZmerExtremy(std::uint32_t kod, const void* data, std::uint64_t od, std::uint64_t po, Extremy& ex)
{
    const unsigned kanalu = VzorkuNaPixel(kod);
    switch (kod) {
    case kF32Sedy:
    case kF32Barva: Zmer<float>(data, od, po, kanalu, ex); break;
    case kF64Sedy: Zmer<double>(data, od, po, kanalu, ex); break;
    default: Zmer<std::int64_t>(data, od, po, kanalu, ex); break;
    }
}

// These are the codes for which the header's reader takes Minimum, Maximum and the non-finite
// counts from the measured slices.
bool MeriExtremy(std::uint32_t kod)
{
    return kod == kF32Sedy || kod == kF32Barva || kod == kF64Sedy || kod == kS64Sedy;
}

// How the stored values become samples of the code: integers as stored
// with the sign bit inverted where the code keeps 16 bits or unsigned 32
// bits (the stored value plus 2^15 or 2^31), or scaled by BSCALE
// and BZERO into 64-bit integers or floats.
struct Prevod {
    std::uint32_t kod = 0;
    // Bits flipped in every integer sample of the 16-bit codes and the unsigned 32-bit codes; zero
    // for the others.
    std::uint64_t maska = 0;
    // True when BSCALE is 1 and BZERO is 0, so values pass through without the double multiply.
    bool jednotkove = true;
    double meritko = 1, nula = 0;
};

// Fills the conversion from the header's BSCALE and BZERO and returns false for any code not
// listed, which Cti reports as unreadable. The signed 32-bit code gets no mask and keeps its bits
// as stored.
bool VyberPrevod(std::uint32_t kod, const TFitsReader& h, Prevod& p)
{
    p.kod = kod;
    p.jednotkove = h.BScale == 1 && h.BZero == 0;
    p.meritko = h.BScale;
    p.nula = h.BZero;
    switch (kod) {
    case kU8Sedy:
    case kU8Barva:
    case kS8Sedy:
    case kS32Sedy:
    case kS64Sedy:
    case kF32Sedy:
    case kF32Barva:
    case kF64Sedy: return true;
    case kU16Sedy:
    case kU16Barva:
    case kS16Sedy:
    case kS16Barva: p.maska = 0x8000; return true;
    case kU32Sedy:
    case kU32Barva: p.maska = 0x80000000u; return true;
    default: return false;
    }
}

// Converts one decoded value into a destination sample. Floats and 64-bit integers take the scale.
// The 8-, 16- and 32-bit codes take only the mask, so BSCALE and BZERO never reach them here. The
// value is widened to 64 bits and truncated after the XOR, so for a 16-bit code a stored -32768
// becomes 0 and a stored 0 becomes 32768.
template <typename D, typename S> D Prevedeny(S v, const Prevod& p)
{
    if constexpr (std::is_floating_point_v<D>) {
        // Every undefined value reads as the one quiet NaN, whatever bits
        // the writer gave it.
        if constexpr (std::is_floating_point_v<S>)
            if (v != v) return std::numeric_limits<D>::quiet_NaN();
        if (p.jednotkove) return static_cast<D>(v);
        return static_cast<D>(static_cast<double>(v) * p.meritko + p.nula);
    } else if constexpr (sizeof(D) == 8) {
        if (p.jednotkove) return static_cast<D>(v);
        // A value scaled beyond 64 bits stops at the end of their range.
        const double d = static_cast<double>(v) * p.meritko + p.nula;
        // The negated test also sends a NaN result to the smallest value.
        if (!(d > -9.2233720368547758e18)) return std::numeric_limits<D>::min();
        if (d >= 9.2233720368547758e18) return std::numeric_limits<D>::max();
        return static_cast<D>(d);
    } else {
        if constexpr (std::is_floating_point_v<S>) return static_cast<D>(0); // no float image has this code
        else return static_cast<D>(static_cast<std::uint64_t>(v) ^ p.maska);
    }
}

// Where the tile's pixels go in the image: its first column, row and plane,
// its size, the planes the image keeps and the image's width.
struct Umisteni {
    // sirka and vyska are the tile's size clipped at the image edge, rovin the planes the tile
    // holds, and rovinObrazu is 1 or 3.
    std::uint64_t x0, y0, z0, sirka, vyska, rovin, rovinObrazu, sirkaObrazu;
};

// Tile samples lie plane after plane, each plane row after row at the clipped tile width; the
// image is interleaved when it has three planes. Example: in a colour image 100 wide, a tile at
// column 16, row 8 and plane 2 puts its first sample at index (8 * 100 + 16) * 3 + 2 = 2450.
template <typename D, typename S> void UmistiTyp(const S* dlazdice, const Umisteni& u, const Prevod& p, void* cil)
{
    auto* c = static_cast<D*>(cil);
    const std::uint64_t kanalu = u.rovinObrazu == 3 ? 3 : 1;
    for (std::uint64_t z = 0; z < u.rovin; ++z) {
        const std::uint64_t rovina = u.z0 + z;
        // Planes past the image's are dropped: a grey image keeps only the first plane of a deeper
        // tile, and a colour image keeps only three.
        if (rovina >= u.rovinObrazu) break;
        for (std::uint64_t y = 0; y < u.vyska; ++y) {
            const S* z_ = dlazdice + (z * u.vyska + y) * u.sirka;
            D* radek = c + ((u.y0 + y) * u.sirkaObrazu + u.x0) * kanalu + (kanalu == 3 ? rovina : 0);
            for (std::uint64_t x = 0; x < u.sirka; ++x) radek[x * kanalu] = Prevedeny<D>(z_[x], p);
        }
    }
}

// Picks the destination sample type from the code; the signed and unsigned 8-bit codes are both
// written as uint8_t.
template <typename S> void UmistiZ(const S* dlazdice, const Umisteni& u, const Prevod& p, void* cil)
{
    switch (p.kod) {
    case kU8Sedy:
    case kU8Barva:
    case kS8Sedy: UmistiTyp<std::uint8_t>(dlazdice, u, p, cil); break;
    case kU16Sedy:
    case kU16Barva:
    case kS16Sedy:
    case kS16Barva: UmistiTyp<std::uint16_t>(dlazdice, u, p, cil); break;
    case kU32Sedy:
    case kU32Barva:
    case kS32Sedy: UmistiTyp<std::uint32_t>(dlazdice, u, p, cil); break;
    case kS64Sedy: UmistiTyp<std::int64_t>(dlazdice, u, p, cil); break;
    case kF32Sedy:
    case kF32Barva: UmistiTyp<float>(dlazdice, u, p, cil); break;
    default: UmistiTyp<double>(dlazdice, u, p, cil); break;
    }
}

// Picks the source type from what the decoder produced, so each pairing of decoded type and code
// compiles to its own loop.
void Umisti(const DekodovanaDlazdice& d, const Umisteni& u, const Prevod& p, void* cil)
{
    switch (d.typ) {
    case TypVzorku::U8: UmistiZ(static_cast<const std::uint8_t*>(d.data), u, p, cil); break;
    case TypVzorku::I16: UmistiZ(static_cast<const std::int16_t*>(d.data), u, p, cil); break;
    case TypVzorku::I32: UmistiZ(static_cast<const std::int32_t*>(d.data), u, p, cil); break;
    case TypVzorku::I64: UmistiZ(static_cast<const std::int64_t*>(d.data), u, p, cil); break;
    case TypVzorku::F32: UmistiZ(static_cast<const float*>(d.data), u, p, cil); break;
    case TypVzorku::F64: UmistiZ(static_cast<const double*>(d.data), u, p, cil); break;
    }
}

// A float image's samples cannot take an integer code, nor the reverse for
// the stored layouts.
bool TypSedi(const DekodovanaDlazdice& d, const Prevod& p)
{
    const bool desetinna = d.typ == TypVzorku::F32 || d.typ == TypVzorku::F64;
    const bool desetinnyKod = p.kod == kF32Sedy || p.kod == kF32Barva || p.kod == kF64Sedy;
    // An integer tile may still fill a float code, converted through the scale.
    return !desetinna || desetinnyKod;
}

// At most one megabyte of table rows per read, so a worker's buffer stays bounded however many
// tiles its band holds.
constexpr std::uint64_t kOknoRadku = 1u << 20;

// One worker's decoder and table rows, made on its first band.
struct Pracovnik {
    std::unique_ptr<DekoderDlazdic> dekoder;
    std::vector<std::uint8_t> radky;
    // Set on the worker's first failure. Later slices of that worker are then skipped, and Cti
    // reports the error after the quarters end.
    std::string chyba;
};

} // namespace

// Returns false with chyba_ set when the code has no conversion, the header disagrees with the
// tile description, or any tile cannot be read, decoded or placed. Tiles already placed stay in
// the destination.
bool CteniKomprimovanych::Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac,
                              SledovacVzorku* sledovac)
{
    const std::uint32_t kod = hlavicka_.TypDat;
    Prevod prevod;
    if (!VyberPrevod(kod, hlavicka_, prevod)) {
        chyba_ = "pixel format " + std::to_string(kod) + " is not read from compressed images";
        return false;
    }
    const DlazdicovyObraz& o = obraz_;
    const std::uint64_t sirka = hlavicka_.Naxis1, vyska = hlavicka_.Naxis2;
    const bool barevne = JeBarevnyKod(kod);
    const unsigned bajtu = BajtuNaVzorek(kod);
    const std::uint64_t rovin = barevne ? 3 : 1;
    // A colour code needs a third axis of at least three planes; any further planes are ignored
    // when tiles are placed.
    if (o.os < 2 || o.osy[0] != sirka || o.osy[1] != vyska || (barevne && (o.os < 3 || o.osy[2] < 3))) {
        chyba_ = "the image's header does not match its tiles";
        return false;
    }
    const std::uint64_t tx = o.dlazdicVOse[0], ty = o.dlazdicVOse[1];
    const std::uint64_t vyskaDlazdice = o.dlazdice[1];
    const std::uint64_t rovinDlazdice = o.os >= 3 ? o.dlazdice[2] : 1;
    // Tile groups along the plane axis, rounded up: three colour planes with tiles one plane deep
    // give 3, and with tiles three deep give 1. A grey image always gives 1.
    const std::uint64_t dlazdicZ = (rovin + rovinDlazdice - 1) / rovinDlazdice;
    // Whole rows of a grey image, stored by Rice as wide as the code keeps
    // them: decoded straight into the image.
    const bool primo = !barevne && o.metoda == MetodaDlazdic::Rice && o.dlazdice[0] == sirka &&
                       o.PixeluPlneDlazdice() == o.dlazdice[0] * o.dlazdice[1] && o.bajtuPixelu == bajtu &&
                       kod != kS64Sedy && kod != kF32Sedy && kod != kF64Sedy;

    SekvencniRozdelovac sekvencne;
    // Without a splitter, every quarter runs on this thread through the sequential one.
    RozdelovacPrace& rozdel = rozdelovac ? *rozdelovac : sekvencne;
    // One worker state and one extremes slot per slice index, so workers never share them.
    std::vector<Pracovnik> pracovnici(rozdel.PocetUseku());
    std::vector<Extremy> extremy(rozdel.PocetUseku());
    std::atomic<bool> selhalo{false};
    auto* cilBajty = static_cast<std::uint8_t*>(cil);

    // Table rows are read a window of at most kOknoRadku bytes at a time.
    const std::uint64_t radkuVOkne = std::max<std::uint64_t>(1, kOknoRadku / o.sirkaRadku);
    // Decodes tile rows [prvni, po) of every plane group; returns false with p.chyba set on the
    // first failure.
    auto pasDlazdic = [&](Pracovnik& p, std::uint64_t prvni, std::uint64_t po) {
        if (!p.dekoder) p.dekoder = std::make_unique<DekoderDlazdic>(zdroj_, o);
        for (std::uint64_t iz = 0; iz < dlazdicZ; ++iz) {
            // The rows of the band's tiles lie one after another in the table.
            const std::uint64_t t1 = tx * (po + ty * iz);
            std::uint64_t t0 = 0, vOkne = 0;
            for (std::uint64_t iy = prvni; iy < po; ++iy)
                for (std::uint64_t ix = 0; ix < tx; ++ix) {
                    const std::uint64_t t = ix + tx * (iy + ty * iz);
                    // Tiles of a band are visited in table order, so the window only moves
                    // forward; t0 + vOkne starts at 0, which forces the first read.
                    if (t >= t0 + vOkne) {
                        t0 = t;
                        vOkne = std::min(radkuVOkne, t1 - t);
                        p.radky.resize(vOkne * o.sirkaRadku);
                        if (!zdroj_.Cti(o.data + t0 * o.sirkaRadku, p.radky.data(), p.radky.size())) {
                            p.chyba = "tile " + std::to_string(t0 + 1) + " cannot be read";
                            return false;
                        }
                    }
                    const std::uint8_t* radek = p.radky.data() + (t - t0) * o.sirkaRadku;
                    std::array<std::uint64_t, kNejvicOs> pocatek{};
                    pocatek[0] = ix * o.dlazdice[0];
                    pocatek[1] = iy * vyskaDlazdice;
                    pocatek[2] = iz * rovinDlazdice;
                    // The tile's pixel count at this origin, passed to the decoder with the tile's
                    // row.
                    const std::uint64_t pixelu = o.PixeluDlazdice(pocatek);
                    // Edge tiles are clipped: in an image 1000 wide with tiles 64 wide, the last
                    // tile starts at column 960 and is 40 wide.
                    const std::uint64_t w = std::min(o.dlazdice[0], sirka - pocatek[0]);
                    const std::uint64_t h = std::min(vyskaDlazdice, vyska - pocatek[1]);
                    // A tile spanning whole rows unpacks into the contiguous bytes from its first
                    // row onward, and RozbalRice applies the code's mask itself. A tile not stored
                    // compressed falls through to the general decode.
                    if (primo) {
                        const std::uint8_t* bajty = nullptr;
                        std::uint64_t delka = 0;
                        ZdrojDlazdice odkud{};
                        if (!p.dekoder->Ulozene(t, radek, pixelu, bajty, delka, odkud, p.chyba)) return false;
                        if (odkud == ZdrojDlazdice::Komprimovana) {
                            if (!RozbalRice(bajty, delka, o.bajtuPixelu, o.blok, cilBajty + pocatek[1] * sirka * bajtu,
                                            pixelu, static_cast<std::uint32_t>(prevod.maska))) {
                                p.chyba = PoskozenaDlazdice(t);
                                return false;
                            }
                            // The tile is already in place, so Umisti has nothing left to do.
                            continue;
                        }
                    }
                    DekodovanaDlazdice d;
                    if (!p.dekoder->Dekoduj(t, radek, pixelu, h, w, d, p.chyba)) return false;
                    // A float tile for an integer code disagrees with the header and is reported
                    // as a damaged tile.
                    if (!TypSedi(d, prevod)) {
                        p.chyba = PoskozenaDlazdice(t);
                        return false;
                    }
                    // Planes of this tile that lie inside the image's third axis; 1 for a plane
                    // image.
                    const std::uint64_t hloubka = o.os >= 3 ? std::min(rovinDlazdice, o.osy[2] - pocatek[2]) : 1;
                    Umisti(d, {pocatek[0], pocatek[1], pocatek[2], w, h, hloubka, rovin, sirka}, prevod, cil);
                }
        }
        return true;
    };

    // Handles one slice of the current quarter's tile rows: decodes it, then measures and reports
    // the pixels of those rows.
    auto pas = [&](unsigned usek, std::uint64_t prvniPas, std::uint64_t poPas) {
        Pracovnik& p = pracovnici[usek];
        // Once any worker has failed, the remaining slices are skipped.
        if (selhalo.load(std::memory_order_relaxed) || !p.chyba.empty()) return;
        // Pixel rows covered: tile rows times tile height, cut at the image height for the last
        // band.
        const std::uint64_t r0 = prvniPas * vyskaDlazdice, r1 = std::min(vyska, poPas * vyskaDlazdice);
        const std::uint64_t od = r0 * sirka, pocet = (r1 - r0) * sirka;
        if (!pasDlazdic(p, prvniPas, poPas)) {
            selhalo = true;
            return;
        }
        // Extremes run over interleaved samples, hence the pixel range times the planes, and only
        // after the whole band is in place.
        if (MeriExtremy(kod)) ZmerExtremy(kod, cil, od * rovin, (od + pocet) * rovin, extremy[usek]);
        if (sledovac) sledovac->Vzorky(usek, cilBajty, kod, od, od + pocet);
    };

    PrubehKonverze prubeh(ukazatel);
    // The tile rows are split into four quarters so progress can be shown between them; with ty =
    // 10 they are [0, 2), [2, 5), [5, 7) and [7, 10). No quarter starts after a failure.
    for (int ctvrtina = 0; ctvrtina < 4 && !selhalo; ++ctvrtina) {
        const std::uint64_t od = ty * ctvrtina / 4, po = ty * (ctvrtina + 1) / 4;
        rozdel.Proved(po - od, [&](unsigned usek, std::uint64_t a, std::uint64_t b) { pas(usek, od + a, od + b); });
        prubeh.Ctvrtina((ctvrtina + 1) * 25);
    }
    // The error reported is the first in worker order, not necessarily the first to happen.
    for (const Pracovnik& p : pracovnici)
        if (!p.chyba.empty()) {
            chyba_ = p.chyba;
            return false;
        }
    // Extremes reach the header only when every tile was placed.
    if (MeriExtremy(kod)) hlavicka_.PrevezmiExtremy(extremy);
    return true;
}

} // namespace kveldor
