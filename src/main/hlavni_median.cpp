// The window's side of the file statistics (the controller behind the median
// panel asks which record is shown) and the bulk move by median tolerance.
#include "hlavni.h"

#include "OknoHromadneMazani.h"

#include "engine/Vlakna.h"

namespace kveldor {

std::int32_t Tfrm_hlavni::ZaznamZobrazeneho() const
{
    if (aktualniIndex_ < 0 || std::size_t(aktualniIndex_) >= soubory_.size()) return -1;
    return soubory_[std::size_t(aktualniIndex_)].IndexStruktury;
}

void Tfrm_hlavni::mi_HromadneMazaniClick()
{
    if (straz_->Bezi() || aktualniIndex_ < 0 || !mi_HromadneMazani->isEnabled()) return;
    prehravani_->Zastav(); // the reference and the list stay as they are until the window closes
    TVstupHromadnehoMazani vstup;
    vstup.adresar = adresar_;
    for (const TSoubor& soubor : soubory_) {
        vstup.nazvy.push_back(soubor.Nazev);
        vstup.statistiky.push_back(statistiky_->Statistiky(soubor.IndexStruktury));
    }
    vstup.reference = std::size_t(aktualniIndex_);
    vstup.nahledRaw = nahledRaw_;
    vstup.vlaken = vlakna_.PocetVlaken;
    const std::string reference = soubory_[vstup.reference].Nazev;

    Tfrm_HromadneMazani okno(meritkoUI_, this);
    const TVysledekHromadnehoMazani vysledek = okno.SpustHromadneMazani(std::move(vstup));
    for (const auto& [pozice, statistiky] : vysledek.namerene)
        if (pozice < soubory_.size()) statistiky_->Uloz(soubory_[pozice].IndexStruktury, statistiky);
    // The folder is read again only when a file left it; the reference stays shown.
    if (!vysledek.presunute.empty()) NactiAdresar(adresar_, reference);
    presuny_->Presunuto(vysledek.krok, vysledek.nepresunuto);
}

} // namespace kveldor
