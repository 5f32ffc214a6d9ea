// The window's side of the file statistics (the controller behind the median
// panel asks which record is shown) and the bulk move by median tolerance.
#include "hlavni.h"

#include "OknoHromadneMazani.h"

#include "engine/Vlakna.h"

namespace kveldor {

std::int32_t Tfrm_hlavni::ZaznamZobrazeneho() const
{
    const std::int32_t radek = ZobrazenyRadek();
    if (radek < 0 || std::size_t(radek) >= Soubory().size()) return -1;
    return Soubory()[std::size_t(radek)].IndexStruktury;
}

void Tfrm_hlavni::mi_HromadneMazaniClick()
{
    if (straz_->Bezi() || ZobrazenyRadek() < 0 || !mi_HromadneMazani->isEnabled()) return;
    prehravani_->Zastav(); // the reference and the list stay as they are until the window closes
    const std::vector<TSoubor>& soubory = Soubory();
    TVstupHromadnehoMazani vstup;
    vstup.adresar = Adresar();
    for (const TSoubor& soubor : soubory) {
        vstup.nazvy.push_back(soubor.Nazev);
        vstup.statistiky.push_back(statistiky_->Statistiky(soubor.IndexStruktury));
    }
    vstup.reference = std::size_t(ZobrazenyRadek());
    vstup.nahledRaw = nahledRaw_;
    vstup.vlaken = vlakna_.PocetVlaken;
    const std::string reference = soubory[vstup.reference].Nazev;

    Tfrm_HromadneMazani okno(meritkoUI_, this);
    const TVysledekHromadnehoMazani vysledek = okno.SpustHromadneMazani(std::move(vstup));
    for (const auto& [pozice, statistiky] : vysledek.namerene)
        if (pozice < soubory.size()) statistiky_->Uloz(soubory[pozice].IndexStruktury, statistiky);
    // The folder is read again only when a file left it; the reference stays shown.
    if (!vysledek.presunute.empty()) NactiAdresar(Adresar(), reference);
    presuny_->Presunuto(vysledek.krok, vysledek.nepresunuto);
}

} // namespace kveldor
