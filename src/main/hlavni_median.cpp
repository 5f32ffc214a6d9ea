// The median panel's statistics of the shown file and the bulk move by
// median tolerance.
#include "hlavni.h"

#include "OknoHromadneMazani.h"
#include "PanelMedianu.h"
#include "StrazPrace.h"

#include "engine/MereniSouboru.h"
#include "engine/Vlakna.h"
#include "formats/runlog.h"

#include <QApplication>
#include <QListWidget>

namespace kveldor {

TStatistikySouboru* Tfrm_hlavni::StatistikyZobrazeneho()
{
    if (aktualniIndex_ < 0 || std::size_t(aktualniIndex_) >= soubory_.size()) return nullptr;
    const std::int32_t struktura = soubory_[std::size_t(aktualniIndex_)].IndexStruktury;
    if (struktura < 0 || std::size_t(struktura) >= strukturySouboru_.size()) return nullptr;
    return &strukturySouboru_[std::size_t(struktura)].Statistiky;
}

std::uint64_t Tfrm_hlavni::SnimekProStatistiky() const
{
    return snimek_.DruhSouboru == kDruhSer ? snimek_.AktualniSnimek : 1;
}

void Tfrm_hlavni::ZobrazPanelMedianu()
{
    const TStatistikySouboru* statistiky = StatistikyZobrazeneho();
    const bool platne = statistiky && statistiky->PlatiPro(nahledRaw_, SnimekProStatistiky());
    pnl_median->Zobraz(platne ? statistiky : nullptr);
}

void Tfrm_hlavni::tl_medianClick()
{
    TStatistikySouboru* statistiky = StatistikyZobrazeneho();
    if (!statistiky || straz_->Bezi() || snimek_.ChybaSouboru != 0 || snimek_.PocetPrvku == 0) return;
    // Computed at most once per file, RAW mode and frame.
    if (statistiky->PlatiPro(nahledRaw_, SnimekProStatistiky())) return;
    ZapisDoLogu("Vypočítávám medián snímku");
    {
        const TStrazPrace::TPrace prace(*straz_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const TStatistikySouboru nove =
            ZmerSnimek(snimek_, vlakna_.VlaknaPrepoctu, nahledRaw_, SnimekProStatistiky());
        QApplication::restoreOverrideCursor();
        if (nove.Spocitano()) *statistiky = nove;
    }
    ZobrazPanelMedianu();
}

void Tfrm_hlavni::mi_HromadneMazaniClick()
{
    if (straz_->Bezi() || aktualniIndex_ < 0 || !mi_HromadneMazani->isEnabled()) return;
    ZastavPrehravani(); // the reference and the list stay as they are until the window closes
    TVstupHromadnehoMazani vstup;
    vstup.adresar = adresar_;
    for (const TSoubor& soubor : soubory_) {
        vstup.nazvy.push_back(soubor.Nazev);
        vstup.statistiky.push_back(strukturySouboru_[std::size_t(soubor.IndexStruktury)].Statistiky);
    }
    vstup.reference = std::size_t(aktualniIndex_);
    vstup.nahledRaw = nahledRaw_;
    vstup.vlaken = vlakna_.PocetVlaken;
    const std::string reference = soubory_[vstup.reference].Nazev;

    Tfrm_HromadneMazani okno(meritkoUI_, this);
    const TVysledekHromadnehoMazani vysledek = okno.SpustHromadneMazani(std::move(vstup));
    for (const auto& [pozice, statistiky] : vysledek.namerene)
        if (pozice < soubory_.size()) strukturySouboru_[std::size_t(soubory_[pozice].IndexStruktury)].Statistiky = statistiky;
    // The folder is read again only when a file left it; the reference stays shown.
    if (!vysledek.presunute.empty()) NactiAdresar(adresar_, reference);
}

} // namespace kveldor
