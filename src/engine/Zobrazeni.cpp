/*
 * Runs one redraw of the current image. It prepares the mapping plan, splits the bitmap into row
 * bands on the worker pool and maps each band. It then merges the per-thread counts into the
 * sample histogram and the output counts. The output counts come either from the sample histogram
 * through the plan's table or from the workers' own sums, and they drive the histogram bitmap.
 * Afterwards the superpixel bitmap is rebuilt or emptied. Sample counting is skipped once the
 * histogram holds counts from a job without a pattern.
 */
#include "Zobrazeni.h"

#include "Histogram.h"
#include "MaskaFiltru.h"
#include "PlanZobrazeni.h"
#include "VykresleniHistogramu.h"

#include "formats/runlog.h"

namespace kveldor {

namespace {

// Output counts of the tabulated codes: every sample value's count goes to
// the output byte the table gives it.
void VystupZTabulky(const TPlanZobrazeni& plan, const THistogram& vzorky, unsigned kanalu,
                    TSkupinyHistogramu& vystup)
{
    // One-byte samples sit in the histogram at bin v << 8, so byte 3 is read from bin 768.
    const bool bajty = BajtuNaVzorek(plan.kod) == 1;
    for (unsigned k = 0; k < kanalu; ++k) {
        if (bajty)
            for (unsigned v = 0; v < 256; ++v) vystup.Skupina[k][plan.vzorekNaVystup[v]] += vzorky.Kanal[k][v << 8];
        else
            for (unsigned v = 0; v < 65536; ++v) vystup.Skupina[k][plan.vzorekNaVystup[v]] += vzorky.Kanal[k][v];
    }
}

} // namespace

// The plan is created and destroyed here, where TPlanZobrazeni is a complete type; the header only
// declares it.
TZobrazeni::TZobrazeni() : plan(std::make_unique<TPlanZobrazeni>()) {}
TZobrazeni::~TZobrazeni() = default;

float MeritkoZobrazeni(std::uint64_t spodniMez, std::uint64_t horniMez, std::int32_t tridaDat)
{
    // Example: L = 100, U = 1123 and class 0 give 255 / 1023, about 0.249.
    const double d = horniMez > spodniMez ? double(horniMez - spodniMez) : 1.0;
    const double k = tridaDat == 0 ? 255.0 : tridaDat == 1 ? 65535.0 : 4294967295.0;
    return static_cast<float>(k / d);
}

bool MaskaPlatiProKod(std::uint32_t kod, std::int32_t maska)
{
    return maska >= kRggb && maska <= kBggr && (kod == kU8Sedy || kod == kS8Sedy || kod == kU16Sedy || kod == kS16Sedy);
}

std::int32_t MaskaMapovani(std::uint32_t kod, const TNastaveniZobrazeni& nastaveni)
{
    if (!MaskaPlatiProKod(kod, nastaveni.TypMasky)) return kMaskaZadna;
    return UpravMaskuNaOrientaci(nastaveni.TypMasky, nastaveni.UhelOtoceni, nastaveni.PrevracenoHorizontalne,
                                 nastaveni.PrevracenoVertikalne);
}

double PrekresliObraz(TVlaknaPrepoctu& vlakna, const TStavSnimku& snimek, const TNastaveniZobrazeni& nastaveni,
                      THistogramSnimku& histogram, TZobrazeni& zobrazeni, TBitmapa* bmpHst,
                      const PraceVlakna* predMapovanim)
{
    ZapisDoLogu("Vykresluji surová data do bitmapy");
    // A file error returns 0 before the bitmap or either histogram is touched.
    if (snimek.ChybaSouboru != 0) return 0;
    const Stopky celkem;
    TBitmapa& bitmapa = zobrazeni.VystupniBitmapa;
    const std::uint64_t pixelu = PixeluSnimku(snimek);
    if ((bitmapa.Sirka != snimek.SirkaSnimku || bitmapa.Vyska != snimek.VyskaSnimku) &&
        !bitmapa.NastavVelikost(snimek.SirkaSnimku, snimek.VyskaSnimku))
        return 0;
    // The workers write 4 bytes per pixel across the whole frame, so the mapping stops when the
    // bitmap's pixel count differs from the frame's.
    if (std::uint64_t(bitmapa.Sirka) * bitmapa.Vyska != pixelu) return 0;

    const std::uint32_t kod = snimek.TypDatSnimku;
    const std::int32_t maska = MaskaMapovani(kod, nastaveni);
    // A pattern job counts interpolated bytes, so it always counts.
    const bool pocitat = !histogram.VzorkySpocitany || maska != kMaskaZadna;
    TPlanZobrazeni& plan = *zobrazeni.plan;
    PripravPlan(plan, kod, snimek.TridaDat, maska, nastaveni, pocitat);

    // Bands of an even number of rows, so that every band starts on the
    // pattern's first row; the last band takes the rows left over.
    vlakna.OverPracovniky();
    const unsigned n = vlakna.PocetVlaken();
    // With 101 rows on 4 threads, 25 is rounded down to 24, so threads 0 to 2 take 24 rows each
    // and the last thread takes 29.
    std::uint64_t radku = bitmapa.Vyska / n;
    radku -= radku % 2;
    const std::uint64_t naVlakno = radku * bitmapa.Sirka;
    for (unsigned i = 0; i < n; ++i) {
        TVlaknoPrepoctu& v = vlakna[i];
        v.NastavSnimek(snimek, i * naVlakno, i + 1 == n ? pixelu : (i + 1) * naVlakno);
        v.Meritko = plan.meritko;
        v.SpodniMez = nastaveni.SpodniMez;
        v.HorniMez = nastaveni.HorniMez;
        v.Inverze = nastaveni.Inverze;
        v.TypMasky = maska;
        v.RezimHistogram = false;
        v.Vystup = bitmapa.Pixely.data() + 4 * i * naVlakno;
    }
    // A pattern job counts one channel; any other job counts the code's channels.
    const unsigned kanaluVzorku = maska != kMaskaZadna ? 1 : KanaluKodu(kod);
    ZapisDoLogu("Spouštím vlákna přepočtu");
    const Stopky beh;
    vlakna.SpustAPockej([&](unsigned i) {
        TVlaknoPrepoctu& v = vlakna[i];
        if (!plan.vystupZTabulky)
            for (auto& kanal : v.HistogramVystupu) kanal.fill(0);
        if (pocitat) v.HistogramDat.Vycisti(kanaluVzorku);
        if (predMapovanim) (*predMapovanim)(i);
        // A worker whose band is empty skips the kernel but has still cleared its counts.
        if (plan.jadro && v.Do > v.Od) plan.jadro(plan, v);
    });
    ZapisDoLoguF("Vlákna běžela %.3f ms", beh.Ms());

    if (pocitat) {
        SloucitHistogramyVlaken(vlakna, kanaluVzorku, histogram.Histogram);
        // A pattern job leaves the flag clear, so the next redraw counts the samples again.
        histogram.VzorkySpocitany = maska == kMaskaZadna;
    }
    TSkupinyHistogramu& vystup = zobrazeni.HistogramVystupu;
    vystup = TSkupinyHistogramu{};
    if (plan.vystupZTabulky) {
        VystupZTabulky(plan, histogram.Histogram, KanaluKodu(kod), vystup);
    } else {
        for (unsigned i = 0; i < n; ++i)
            for (unsigned k = 0; k < kKanaluHistogramu; ++k)
                for (unsigned o = 0; o < kSkupinHistogramu; ++o) vystup.Skupina[k][o] += vlakna[i].HistogramVystupu[k][o];
    }
    vystup.SpoctiNejvetsi();

    const bool barevny = JeBarevnyKod(kod);
    if (nastaveni.Superpixel)
        PostavSuperpixel(bitmapa, barevny, zobrazeni.SuperpixelBitmapa);
    else
        zobrazeni.SuperpixelBitmapa.NastavVelikost(0, 0);
    if (bmpHst) VykresliHistogram(*bmpHst, vystup, barevny);
    // The returned time covers the whole redraw, from the resizing to the histogram bitmap.
    zobrazeni.CasPrepoctu = celkem.Ms();
    ZapisDoLoguF("Vykreslení do bitmapy trvalo %.3f ms", zobrazeni.CasPrepoctu);
    return zobrazeni.CasPrepoctu;
}

} // namespace kveldor
