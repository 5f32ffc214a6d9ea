/*
 * Reads SER frames by bands of rows and feeds them into the common redraw. With no turn and no
 * filter mapping, each recalculation worker reads its own rows through a callback inside
 * PrekresliObraz; otherwise the workers read the whole frame first, into ulozeny_ when it must
 * still be turned into the samples. Read failures from any worker gather in an atomic flag that
 * decides the result once the frame is shown.
 */
#include "PrehravacSer.h"

#include "MaskaFiltru.h"

namespace kveldor {

void TPrehravacSer::Zacni(TSERsoubor& soubor)
{
    soubor_ = &soubor;
    // A new file starts unturned; turns made on the previous video do not carry over.
    transformace_ = TTransformace{};
}

void TPrehravacSer::CtiRadky(std::uint64_t index, std::uint64_t od, std::uint64_t po, std::uint8_t* cil)
{
    if (po <= od) return;
    const std::uint64_t radek = std::uint64_t(soubor_->Sirka) * BajtuNaPixel(soubor_->TypDat);
    // Offsets are whole rows: for a 640-pixel row at 2 bytes per pixel, rows 10 to 20 start at
    // byte 12800 and span 12800 bytes.
    if (!soubor_->CtiCastSnimku(index, od * radek, (po - od) * radek, cil + od * radek))
        chybaCteni_.store(true, std::memory_order_relaxed);
}

bool TPrehravacSer::ZobrazSnimek(std::uint64_t index, TStavSnimku& snimek, const TNastaveniZobrazeni& nastaveni,
                                 THistogramSnimku& histogram, TZobrazeni& zobrazeni, TBitmapa* bmpHst)
{
    if (!soubor_ || index >= static_cast<std::uint64_t>(soubor_->PocetSnimku)) return false;
    const std::uint32_t w = soubor_->Sirka, h = soubor_->Vyska, kod = soubor_->TypDat;
    const auto velikost = static_cast<std::size_t>(soubor_->VelikostSnimku);
    // A frame size that disagrees with width × height × bytes per pixel is refused before anything
    // in snimek changes.
    if (w == 0 || h == 0 || velikost != std::size_t(w) * h * BajtuNaPixel(kod)) return false;
    const bool otocit = !transformace_.Identita();
    if (!snimek.SurovaData.Reserve(velikost) || (otocit && !ulozeny_.Reserve(velikost))) return false;

    const bool naVysku = transformace_.CtvrtOtacek % 2 == 1;
    snimek.SirkaSnimku = naVysku ? h : w;
    snimek.VyskaSnimku = naVysku ? w : h;
    snimek.TypDatSnimku = kod;
    snimek.TridaDat = TridaDatKodu(kod);
    snimek.PocetPrvku = std::uint64_t(w) * h;
    snimek.DruhSouboru = kDruhSer;
    snimek.AktualniSnimek = static_cast<std::int64_t>(index) + 1;
    snimek.HistogramZjisten = false;
    histogram.VzorkySpocitany = false;
    chybaCteni_.store(false, std::memory_order_relaxed);

    if (!otocit && MaskaMapovani(kod, nastaveni) == kMaskaZadna) {
        // Worker i reads exactly the rows it maps next.
        const auto ctiPasmo = [&](unsigned i) {
            const TVlaknoPrepoctu& v = vlakna_[i];
            // Od and Do are pixel offsets, turned into rows by dividing by the width.
            CtiRadky(index, std::uint64_t(v.Od) / w, std::uint64_t(v.Do) / w, snimek.SurovaData.data());
        };
        const PraceVlakna pasmo = ctiPasmo;
        PrekresliObraz(vlakna_, snimek, nastaveni, histogram, zobrazeni, bmpHst, &pasmo);
    } else {
        // A turn or a filter pattern needs rows of other bands: the whole
        // frame is read first.
        std::uint8_t* cteni = otocit ? ulozeny_.data() : snimek.SurovaData.data();
        // Every worker reads a share of the h rows into one buffer, so the turn or the filter
        // pattern sees the complete frame.
        vlakna_.Proved(h, [&](unsigned, std::uint64_t od, std::uint64_t po) { CtiRadky(index, od, po, cteni); });
        if (otocit) Transformuj(cteni, w, h, kod, transformace_, snimek.SurovaData.data(), vlakna_);
        PrekresliObraz(vlakna_, snimek, nastaveni, histogram, zobrazeni, bmpHst);
    }
    return !chybaCteni_.load(std::memory_order_relaxed);
}

} // namespace kveldor
