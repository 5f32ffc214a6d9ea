/*
 * Counts an image's samples into 65536 bins per channel, either while the loader converts them or
 * afterwards on the recalculation pool. Each worker counts its own slice of pixels into its own
 * HistogramDat, and the counts are then summed into the image's histogram. Counts taken during the
 * load are merged by Dokonci and reused by ZjistiHistogram, which then only logs and draws.
 */
#include "Histogram.h"

#include "BinyHistogramu.h"
#include "VykresleniHistogramu.h"

#include "formats/runlog.h"

#include <algorithm>

namespace kveldor {

namespace {

using namespace biny;

template <typename T, unsigned Kanalu, typename Prevod>
void Pocitej(const std::uint8_t* data, std::uint64_t od, std::uint64_t po, THistogram& citace)
{
    // od and po are pixels: the byte offset steps over Kanalu samples of sizeof(T) each. Colour
    // samples go R, G, B into channels 0, 1, 2 in turn.
    const std::uint8_t* p = data + od * Kanalu * sizeof(T);
    for (std::uint64_t i = od; i < po; ++i) {
        for (unsigned k = 0; k < Kanalu; ++k, p += sizeof(T)) {
            std::uint32_t bin;
            if (Prevod::Bin(Cti<T>(p), bin)) ++citace.Kanal[k][bin];
        }
    }
}

} // namespace

PocitadloHistogramu VyberPocitadlo(std::uint32_t kod)
{
    switch (kod) {
    case kU8Sedy:
    // Signed codes share the kernel of their unsigned pair, and the two RAW codes count as 8-bit
    // and 16-bit colour.
    case kS8Sedy: return &Pocitej<std::uint8_t, 1, Bajt>;
    case kU8Barva:
    case kRawNahled: return &Pocitej<std::uint8_t, 3, Bajt>;
    case kU16Sedy:
    case kS16Sedy: return &Pocitej<std::uint16_t, 1, Slovo>;
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany: return &Pocitej<std::uint16_t, 3, Slovo>;
    case kU32Sedy:
    case kS32Sedy: return &Pocitej<std::uint32_t, 1, Slovo32>;
    case kU32Barva: return &Pocitej<std::uint32_t, 3, Slovo32>;
    case kF32Sedy: return &Pocitej<float, 1, Desetinne>;
    case kF32Barva: return &Pocitej<float, 3, Desetinne>;
    case kS64Sedy: return &Pocitej<std::int64_t, 1, Cele64>;
    case kF64Sedy: return &Pocitej<double, 1, Desetinne>;
    default: return nullptr;
    }
}

// Codes at or past kNeznamy never reach JeBarevnyKod and count as one channel.
unsigned KanaluKodu(std::uint32_t kod) { return kod < kNeznamy && JeBarevnyKod(kod) ? 3 : 1; }

std::uint64_t PixeluSnimku(const TStavSnimku& snimek)
{
    return PocitaVzorky(snimek.TypDatSnimku) ? snimek.PocetPrvku / 3 : snimek.PocetPrvku;
}

void SloucitHistogramyVlaken(TVlaknaPrepoctu& vlakna, unsigned kanalu, THistogram& histogram)
{
    histogram.Vycisti();
    for (unsigned i = 0; i < vlakna.PocetVlaken(); ++i) histogram.Pricti(vlakna[i].HistogramDat, kanalu);
}

TPocitaniPriNacteni::TPocitaniPriNacteni(TVlaknaPrepoctu& vlakna)
    : vlakna_(vlakna), videno_(vlakna.PocetVlaken()), ms_(vlakna.PocetVlaken())
{
}

void TPocitaniPriNacteni::Vzorky(unsigned usek, const std::uint8_t* data, std::uint32_t kod, std::uint64_t od,
                                 std::uint64_t po)
{
    const PocitadloHistogramu pocitadlo = VyberPocitadlo(kod);
    // Codes without a kernel and slices beyond the pool's worker count are ignored; the pixels go
    // unseen, so Dokonci fails.
    if (!pocitadlo || usek >= videno_.size()) return;
    THistogram& citace = vlakna_[usek].HistogramDat;
    const Stopky stopky;
    // A slice's counters are cleared only at its first call, so an earlier image's counts are
    // removed without a pass over all workers.
    if (videno_[usek] == 0) citace.Vycisti(KanaluKodu(kod));
    pocitadlo(data, od, po, citace);
    videno_[usek] += po - od;
    ms_[usek] += stopky.Ms();
}

bool TPocitaniPriNacteni::Dokonci(const TStavSnimku& snimek, THistogramSnimku& histogram)
{
    std::uint64_t videno = 0;
    for (std::uint64_t v : videno_) videno += v;
    // The merge is used only when the seen pixels match the image's exactly; a partial or repeated
    // pass falls back to counting again.
    if (videno == 0 || videno != PixeluSnimku(snimek)) return false;
    const unsigned kanalu = KanaluKodu(snimek.TypDatSnimku);
    // Summed range of bins by range of bins on the workers: a file's counts
    // are merged as fast as they were counted.
    vlakna_.Proved(kBinuHistogramu, [&](unsigned, std::uint64_t od, std::uint64_t po) {
        for (unsigned k = 0; k < kKanaluHistogramu; ++k) {
            std::uint64_t* cil = histogram.Histogram.Kanal[k].data();
            // Each worker owns a disjoint bin range, so it writes that range of every channel
            // without locking. Channels from kanalu up stay zero. Slices that saw nothing are
            // skipped, because their counters were never cleared.
            std::fill(cil + od, cil + po, 0);
            if (k >= kanalu) continue;
            for (unsigned i = 0; i < videno_.size(); ++i) {
                if (videno_[i] == 0) continue;
                const std::uint64_t* citace = vlakna_[i].HistogramDat.Kanal[k].data();
                for (std::uint64_t b = od; b < po; ++b) cil[b] += citace[b];
            }
        }
    });
    // DobaBehu gets the counting time, which ZjistiHistogram then logs as this run's times.
    for (unsigned i = 0; i < videno_.size(); ++i) vlakna_[i].DobaBehu = static_cast<float>(ms_[i]);
    histogram.VzorkySpocitany = true;
    return true;
}

double ZjistiHistogram(TVlaknaPrepoctu& vlakna, const TStavSnimku& snimek, THistogramSnimku& histogram,
                       TBitmapa* bmpHstPuvodni)
{
    if (snimek.ChybaSouboru != 0) return 0;
    ZapisDoLogu("Zjišťuji histgram snímku a vykresluji jej do bitmapy");
    const Stopky celkem;
    const std::uint32_t kod = snimek.TypDatSnimku;
    const PocitadloHistogramu pocitadlo = VyberPocitadlo(kod);
    const unsigned kanalu = KanaluKodu(kod);
    const std::uint64_t pixelu = PixeluSnimku(snimek);
    vlakna.OverPracovniky();
    const unsigned n = vlakna.PocetVlaken();
    const bool uzSpocitano = histogram.VzorkySpocitany;
    // Pixels are split evenly, with the remainder on the last worker: 10 pixels on 4 workers give
    // [0, 2), [2, 4), [4, 6), [6, 10).
    const std::uint64_t kus = pixelu / n;
    for (unsigned i = 0; i < n && !uzSpocitano; ++i) {
        TVlaknoPrepoctu& v = vlakna[i];
        v.NastavSnimek(snimek, i * kus, i + 1 == n ? pixelu : (i + 1) * kus);
        v.Meritko = 1.0f;
        v.SpodniMez = 0;
        v.HorniMez = 1;
        v.Inverze = false;
        v.Vystup = nullptr;
        v.RezimHistogram = true;
    }
    ZapisDoLogu("Spuštění vláken pro zjištění histogramu");
    double msBehu = 0;
    if (uzSpocitano) {
        // The workers ran concurrently during the load, so the run time is taken as the longest of
        // their times.
        for (unsigned i = 0; i < n; ++i) msBehu = std::max(msBehu, double(vlakna[i].DobaBehu));
    } else {
        const Stopky beh;
        vlakna.SpustAPockej([&](unsigned i) {
            TVlaknoPrepoctu& v = vlakna[i];
            v.HistogramDat.Vycisti(kanalu);
            // A code without a kernel leaves the counters cleared, which gives an empty histogram.
            // When there are fewer pixels than workers, the empty slices count nothing.
            if (pocitadlo && v.Do > v.Od)
                pocitadlo(v.Data, static_cast<std::uint64_t>(v.Od), static_cast<std::uint64_t>(v.Do), v.HistogramDat);
        });
        msBehu = beh.Ms();
    }
    for (unsigned i = 0; i < n; ++i) ZapisDoLoguF("Vlákno #%d: %.3f ms", int(i + 1), double(vlakna[i].DobaBehu));
    ZapisDoLoguF("Vlákna pro zjištění histogramu běžela %.3f ms", msBehu);

    if (!uzSpocitano) SloucitHistogramyVlaken(vlakna, kanalu, histogram.Histogram);
    histogram.VzorkySpocitany = true;
    if (bmpHstPuvodni)
        VykresliHistogram(*bmpHstPuvodni, SkupinyZHistogramu(histogram.Histogram), JeBarevnyKod(kod));
    const double ms = celkem.Ms();
    ZapisDoLoguF("Zjištění histogramu a jeho vykreslení trvalo %.3f ms", ms);
    return ms;
}

} // namespace kveldor
