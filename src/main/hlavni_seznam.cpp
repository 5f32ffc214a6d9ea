// The window's side of the file list: what reading a folder, a new order and
// a chosen line mean for the image, the thumbnails, the statistics and the
// culling table, and moving the selected files into the side folder.
#include "hlavni.h"

#include "PlochaObrazu.h"
#include "RizeniNahledu.h"

#include "engine/PresunSouboru.h"
#include "engine/VraceniPresunu.h"
#include "formats/runlog.h"
#include "support/Dialog.h"
#include "support/jazyk.h"

#include <QListWidget>

#include <algorithm>

namespace kveldor {

void Tfrm_hlavni::NactiAdresar(const std::string& adresar, const std::string& jmeno)
{
    if (straz_->Bezi()) {
        straz_->Odloz(QStringLiteral("adresar"), [this, adresar, jmeno] { NactiAdresar(adresar, jmeno); });
        return;
    }
    ZapisDoLogu("Načítám adresář \"" + adresar + "\"");
    if (!jmeno.empty()) ZapisDoLogu("Vybraný soubor: \"" + jmeno + "\"");
    // Nothing reads the old folder's files once the list holds the new ones.
    nahledy_->PredNovouSlozkou();
    metriky_->PredNovouSlozkou();
    seznam_->Precti(adresar);
    NastavTitulek();
    statistiky_->NovaSlozka(PocetZaznamu());
    if (!Soubory().empty()) {
        urovne_->Povol(true);
        pohled_->Povol(true);
        seznam_->Serad(jmeno, true);
    } else {
        VycistiZobrazeni();
        nahledy_->SeznamDoNahledu();
    }
    ZobrazPocetSouboru();
    metriky_->NovaSlozka();
    pohled_->ScrollBox()->setFocus();
}

void Tfrm_hlavni::SouborVybran(const std::string& jmeno)
{
    NactiSoubor(jmeno);
    nahledy_->VyberDoNahledu(true);
}

void Tfrm_hlavni::PoradiZmeneno() { metriky_->SeznamZmenen(); }

void Tfrm_hlavni::SeznamNaplnen() { nahledy_->SeznamDoNahledu(); }

void Tfrm_hlavni::NactiRadek(std::int32_t radek) { NactiSoubor(seznam_->Zobraz(radek)); }

void Tfrm_hlavni::PresunDoSmazanych()
{
    if (straz_->Bezi()) {
        straz_->Odloz(QString(), [this] { PresunDoSmazanych(); });
        return;
    }
    ZapisDoLogu("Přesunuji současný soubor do smazaných");
    const std::filesystem::path slozka(Adresar());
    // No worker reads a file while it is moved; a stopped run starts again.
    const bool nahledyBezely = nahledy_->Rizeni().GenerujiNahledy();
    nahledy_->Rizeni().ZastavNahledy();

    int vybrat = -1;
    std::vector<int> presunute;
    TKrokPresunu krok{slozka, {}, {}};
    std::size_t nepresunuto = 0;
    for (const int c : seznam_->Vybrane()) {
        const std::string nazev = Soubory()[std::size_t(c)].Nazev;
        const TPresun presun = kveldor::PresunDoSmazanych(slozka, nazev, ui::JazykJadra(ui::IndexJazyka));
        krok.Pridej(nazev, presun);
        if (presun.presunut) {
            presunute.push_back(c);
            vybrat = c;
        } else {
            ++nepresunuto;
            ui::ZobrazDialog(ui::Texty[ui::kSlotSouborSeNepodariloPresunout], ui::Texty[ui::kSlotVarovani], ui::TypDialogu::Varovani, this);
            SeznamSouboru()->item(c)->setSelected(false);
        }
    }
    seznam_->Odeber(presunute);
    nahledy_->SeznamDoNahledu();
    metriky_->SeznamZmenen();
    ZobrazPocetSouboru();
    if (Soubory().empty()) {
        VycistiZobrazeni();
    } else {
        seznam_->ZobrazZnovu(std::min(std::max(vybrat, 0), SeznamSouboru()->count() - 1));
        if (nahledyBezely) nahledy_->ObnovNahledy(-1);
    }
    presuny_->Presunuto(std::move(krok), nepresunuto);
}

void Tfrm_hlavni::NastavTitulek() { setWindowTitle(seznam_->Titulek()); }

void Tfrm_hlavni::ZobrazPocetSouboru(const QString& zprava)
{
    // An action's line stands beside the number of files.
    const QString pocet = QStringLiteral("%1: %2").arg(ui::Texty[ui::kSlotPocetSouboru]).arg(Soubory().size());
    NastavPanelStavu(kPanelPoctuSouboru, zprava.isEmpty() ? pocet : pocet + QStringLiteral("  ") + zprava);
}

void Tfrm_hlavni::NactiAVyber(const std::string& adresar, const std::vector<std::string>& vybrat)
{
    NactiAdresar(adresar, vybrat.empty() ? std::string() : vybrat.front());
    seznam_->Vyber(vybrat);
}

void Tfrm_hlavni::OznamAkci(const QString& zprava)
{
    ZapisDoLogu(zprava.toStdString());
    ZobrazPocetSouboru(zprava);
}

void Tfrm_hlavni::ZastavCteni() { nahledy_->Rizeni().ZastavNahledy(); }

} // namespace kveldor
