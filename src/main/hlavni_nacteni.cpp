// The loading pipeline: a file name of the current folder becomes the
// current image, the level sliders follow its data class, the status bar and
// header table describe it, and the image is mapped for display.
#include "hlavni.h"

#include "PanelPrehravani.h"
#include "PanelSer.h"
#include "PanelMedianu.h"

#include "engine/Vlakna.h"
#include "PanelInformaci.h"
#include "PlochaObrazu.h"
#include "Priblizeni.h"

#include "engine/Histogram.h"
#include "engine/VykresleniHistogramu.h"
#include "engine/VzorFiltruSouboru.h"
#include "formats/FitsReader.h"
#include "formats/NactiRaw.h"
#include "formats/PoradiKlicu.h"
#include "formats/SER_format.h"
#include "formats/pripony.h"
#include "formats/runlog.h"
#include "support/Dialog.h"
#include "support/Posuvnik.h"
#include "support/UkazatelPrubehu.h"
#include "support/jazyk.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kveldor {

namespace {

// Keeps the hourglass up for the length of a scope.
class PresypaciHodiny {
public:
    PresypaciHodiny() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PresypaciHodiny() { QApplication::restoreOverrideCursor(); }
    PresypaciHodiny(const PresypaciHodiny&) = delete;
    PresypaciHodiny& operator=(const PresypaciHodiny&) = delete;
};

} // namespace

QString TextChyby(std::uint8_t stav)
{
    switch (stav) {
    case kPoskozeny: return ui::Texty[2];
    case kChybiLibRaw: return ui::Texty[5];
    case kNeexistuje: return ui::Texty[6];
    case kRozsirenaData: return ui::Texty[7];
    default: return QString();
    }
}

void Tfrm_hlavni::NactiSoubor(const std::string& jmeno)
{
    if (straz_->Bezi()) {
        straz_->Odloz(QStringLiteral("nacteni"), [this, jmeno] { NactiSoubor(jmeno); });
        return;
    }
    const TStrazPrace::TPrace prace(*straz_);
    NastavTitulek();
    const std::string cesta = adresar_ + jmeno;
    ZapisDoLogu("Načítám soubor \"" + cesta + "\"");
    const Stopky celkem;
    snimek_.ChybaSouboru = 0;
    snimek_.NacitaniBezi = true;
    snimek_.OrientaceExif = 0;
    rawBezNahledu_ = false;
    const PresypaciHodiny hodiny;
    Prubeh->NastavPozici(0);
    histogramSnimku_.VzorkySpocitany = false; // the samples are about to change

    UvolniSnimek(false);
    urovne_->PredNactenim();

    std::error_code chyba;
    if (!std::filesystem::exists(cesta, chyba)) {
        ZobrazChybuNacteni(kNeexistuje);
        ZapisDoLogu("Soubor neexistuje");
        return;
    }

    pnl_ukazatel->show();
    const Stopky nacteni;
    std::uint8_t stav = kPoskozeny;
    snimek_.SirkaSnimku = snimek_.VyskaSnimku = 0;
    if (JeFits(jmeno)) {
        ZapisDoLogu("Je to FITS soubor");
        if (NactiFitsDoSnimku(cesta, stav)) {
            urovne_->PrevedNaTridu(snimek_.TridaDat);
            ZobrazVPaneluDatovyTypSouboru();
        }
    } else if (JeSer(jmeno)) {
        ZapisDoLogu("Je to SER soubor");
        NactiSerDoSnimku(cesta, stav);
    } else if (JeRaw(jmeno)) {
        ZapisDoLogu("Je to RAW soubor");
        if (NactiRawDoSnimku(cesta, stav)) {
            urovne_->PrevedNaTridu(snimek_.TypDatSnimku == kRawDekodovany ? 1 : 0);
            ZobrazVPaneluDatovyTypSouboru();
        }
    } else {
        snimek_.DruhSouboru = kDruhZadny;
        ZapisDoLogu("Neznámý typ souboru");
    }

    const std::uint32_t sirka = snimek_.SirkaSnimku, vyska = snimek_.VyskaSnimku;
    pohled_->PrizpusobPriblizeni(sirka, vyska);
    casNacteni_ = nacteni.Ms();

    if (stav == kNacteno && !zobrazeni_.VystupniBitmapa.NastavVelikost(sirka, vyska))
        stav = kPoskozeny; // no memory for the display bitmap
    if (stav != kNacteno) {
        ZobrazChybuNacteni(stav);
        return;
    }

    VyplnTabulkuParametru();
    NastavVzorZeSouboru();
    pohled_->Zneplatni();
    OtocPoNacteni();

    if (urovne_->Rezim() == TRizeniUrovni::kAutomaticky) {
        AutomatickeRoztazeni();
    } else {
        ZajistiHistogram();
        PrekresliObraz();
        // Levels reset: the grid follows.
        if (urovne_->Rezim() == TRizeniUrovni::kNepamatovat) nahledy_->ObnovNahledyVRezimu(-1);
    }
    snimek_.NacitaniBezi = false;
    pnl_Informace->Obnov();
    statistiky_->ZobrazPanelMedianu();
    pohled_->PrekresliZneplatneny();
    urovne_->PoNacteni(snimek_.TridaDat, JeBarevnyKod(snimek_.TypDatSnimku) || PocitaVzorky(snimek_.TypDatSnimku));
    pnl_ukazatel->hide();
    ZapisDoLoguF("Načtení a vykreslení do bitmapy trvalo %.3f ms", celkem.Ms());
    PovolUlozeni();
}

bool Tfrm_hlavni::NactiFitsDoSnimku(const std::string& cesta, std::uint8_t& stav)
{
    ZobrazPanelyProDruh(false);
    snimek_.PocetSnimku = 0;
    TVysledekNacteni vysledek;
    // The histogram is counted while the samples are converted: one pass
    // over the data fewer than counting it afterwards.
    TPocitaniPriNacteni pocitani(vlakna_.VlaknaPrepoctu);
    kveldor::NactiFits(vysledek, cesta, Prubeh, &parametry_, &vlakna_.VlaknaPrepoctu, &pocitani);
    stav = vysledek.Stav;
    if (stav != kNacteno) return false;
    PrevezmiSnimek(vysledek, kDruhFits);
    // ZjistiHistogram then draws and logs these counts without a second pass.
    pocitani.Dokonci(snimek_, histogramSnimku_);
    mi_Editor->setEnabled(true);
    mi_HromadneMazani->setEnabled(true);
    return true;
}

void Tfrm_hlavni::PrevezmiSnimek(TVysledekNacteni& vysledek, std::int32_t druh)
{
    snimek_.Prevezmi(vysledek);
    snimek_.DruhSouboru = druh;
    snimek_.HistogramZjisten = false;
    ZobrazRozliseni();
}

bool Tfrm_hlavni::NactiRawDoSnimku(const std::string& cesta, std::uint8_t& stav)
{
    ZobrazPanelyProDruh(false);
    snimek_.PocetSnimku = 0;
    TVysledekNacteni vysledek;
    kveldor::NactiRaw(vysledek, cesta, nahledRaw_, Prubeh, &parametry_, &snimek_.OrientaceExif);
    stav = vysledek.Stav;
    rawBezNahledu_ = vysledek.BezNahledu;
    if (stav != kNacteno) {
        // LibRaw's own words say more than the status line can.
        if (!vysledek.Chyba.empty())
            ui::ZobrazDialog(ui::Text(153) + QLatin1Char('\n') + QString::fromStdString(vysledek.Chyba), ui::Text(76),
                             ui::TypDialogu::Varovani, this);
        return false;
    }
    PrevezmiSnimek(vysledek, kDruhRaw);
    mi_Editor->setEnabled(false);
    mi_HromadneMazani->setEnabled(true);
    return true;
}

bool Tfrm_hlavni::NactiSerDoSnimku(const std::string& cesta, std::uint8_t& stav)
{
    stav = kPoskozeny;
    // Sequence playback and SER videos exclude each other.
    if (RezimPrehravani()) mi_RezimPrehravani->trigger();
    serSoubor_ = std::make_unique<TSERsoubor>();
    std::int64_t snimku = 0;
    try {
        snimku = serSoubor_->Otevri(cesta, &parametry_, ui::JazykJadra(ui::IndexJazyka));
    } catch (const std::exception&) {
        snimku = 0; // a file that cannot be opened counts as one without frames
    }
    mi_Editor->setEnabled(false);
    mi_HromadneMazani->setEnabled(false);
    if (snimku <= 0) return false;
    snimek_.PocetSnimku = std::uint64_t(snimku);
    snimek_.SirkaSnimku = serSoubor_->Sirka;
    snimek_.VyskaSnimku = serSoubor_->Vyska;
    snimek_.TypDatSnimku = serSoubor_->TypDat;
    snimek_.PocetPrvku = std::uint64_t(serSoubor_->PixeluNaSnimek);
    snimek_.DruhSouboru = kDruhSer;
    snimek_.HistogramZjisten = false;
    snimek_.TridaDat = TridaDatKodu(serSoubor_->TypDat);
    snimek_.Hodnoty = {}; // SER frames hold the values as stored
    ZobrazVPaneluDatovyTypSouboru();
    urovne_->PrevedNaTridu(snimek_.TridaDat);
    urovne_->NastavMaximum();
    ZobrazRozliseni();
    snimek_.AktualniSnimek = 1;
    if (!snimek_.SurovaData.Reserve(std::size_t(serSoubor_->VelikostSnimku)) ||
        !serSoubor_->CtiSnimek(0, snimek_.SurovaData.data())) {
        snimek_.PocetPrvku = 0;
        return false;
    }
    ZobrazPanelyProDruh(true);
    stav = kNacteno;
    return true;
}

void Tfrm_hlavni::ZobrazPanelyProDruh(bool ser)
{
    mi_RezimPrehravani->setEnabled(!ser);
    pnl_ovl_raw->setEnabled(!ser);
    prehravani_->Sekvence()->setEnabled(!ser);
    SerZobrazeno(ser);
}

void Tfrm_hlavni::ZobrazChybuNacteni(std::uint8_t stav)
{
    ZapisDoLogu("Surová data nelze načíst");
    SerZobrazeno(false);
    prehravani_->Sekvence()->setEnabled(true);
    UvolniSnimek(true);
    pohled_->Vycisti();
    pohled_->Plocha()->unsetCursor();
    NastavPanelStavu(2, TextChyby(stav));
    NastavPanelStavu(3, QString());
    NastavPanelStavu(5, QString());
    parametry_.clear();
    VyplnTabulkuParametru();
    pnl_median->hide();
    mi_HromadneMazani->setEnabled(false); // nothing to measure the folder against
    snimek_.ChybaSouboru = stav;
    snimek_.NacitaniBezi = false;
    pohled_->Prekresli();
    pohled_->ZrusLupu();
    pnl_Informace->Obnov();
    pnl_ukazatel->hide();
    PovolUlozeni();
}

void Tfrm_hlavni::UvolniSnimek(bool sBitmapami)
{
    if (snimek_.PocetPrvku != 0) ZapisDoLogu("Uklízím paměť");
    snimek_.UvolniData();
    prehravacSer_.Ukonci();
    serSoubor_.reset(); // the open video goes with its frame
    if (!sBitmapami) return;
    zobrazeni_.VystupniBitmapa.NastavVelikost(0, 0);
    zobrazeni_.SuperpixelBitmapa.NastavVelikost(0, 0);
    pohled_->ZahodObraz();
    urovne_->VycistiHistogramy();
}

void Tfrm_hlavni::ZmenTypRawDat(bool nahled)
{
    nahledRaw_ = nahled;
    // A RAW file shown, or one that failed in the other mode, is loaded again.
    const int radek = SeznamSouboru_->currentRow();
    if (radek < 0 || std::size_t(radek) >= soubory_.size() || !JeRaw(soubory_[std::size_t(radek)].Nazev)) return;
    NactiSoubor(soubory_[std::size_t(radek)].Nazev);
}

void Tfrm_hlavni::NastavVzorZeSouboru()
{
    if (JeBarevnyKod(snimek_.TypDatSnimku) || PocitaVzorky(snimek_.TypDatSnimku)) return;
    TVzorFiltruSouboru vzor;
    if (snimek_.DruhSouboru == kDruhFits) vzor = VzorFiltruFits(parametry_);
    if (snimek_.DruhSouboru == kDruhSer && serSoubor_) vzor = VzorFiltruSer(serSoubor_->ColorId);
    urovne_->NastavVzor(vzor.Maska);
}

void Tfrm_hlavni::ZobrazRozliseni()
{
    const std::uint32_t sirka = snimek_.SirkaSnimku, vyska = snimek_.VyskaSnimku;
    NastavPanelStavu(2, QString::asprintf("%s %u × %u (%.1f Mpix)", qUtf8Printable(ui::Texty[15]), sirka, vyska,
                                          double(sirka) * vyska * 0.000001));
}

void Tfrm_hlavni::ZobrazVPaneluDatovyTypSouboru()
{
    QString text = QString::fromStdString(InfoTextFormatu(snimek_.TypDatSnimku, ui::JazykJadra(ui::IndexJazyka)));
    if (rawBezNahledu_) text += QStringLiteral(" — ") + ui::Text(154);
    NastavPanelStavu(3, text);
}

// The cards stay in file order; the rows shown are built from them, so an
// order taken back shows the file order again.
TabulkaHlavicky Tfrm_hlavni::ZobrazeneParametry() const { return SeradPodlePoradiKlicu(parametry_, poradiKlicu_); }

void Tfrm_hlavni::VyplnTabulkuParametru()
{
    const TabulkaHlavicky radky = ZobrazeneParametry();
    vlParametry->setRowCount(std::max<int>(1, int(radky.size())));
    vlParametry->clearContents();
    for (std::size_t i = 0; i < radky.size(); ++i) {
        vlParametry->setItem(int(i), 0, new QTableWidgetItem(QString::fromStdString(radky[i].Klic)));
        vlParametry->setItem(int(i), 1, new QTableWidgetItem(QString::fromStdString(radky[i].Hodnota)));
    }
}

void Tfrm_hlavni::ZajistiHistogram()
{
    if (snimek_.HistogramZjisten) return;
    ZjistiHistogram();
    snimek_.HistogramZjisten = true;
}

void Tfrm_hlavni::AutomatickeRoztazeni()
{
    if (zobrazeni_.VystupniBitmapa.Prazdna() || pohled_->PrepocetBezi()) return;
    const TStrazPrace::TPrace prace(*straz_);
    // The sliders move several times below; their handlers stay idle.
    const bool nacitani = snimek_.NacitaniBezi;
    snimek_.NacitaniBezi = true;
    straz_->ZpracujUdalosti();

    ZajistiHistogram();
    urovne_->Roztahni(histogramSnimku_.Histogram, snimek_.TridaDat);
    PrekresliObraz();
    straz_->ZpracujUdalosti();
    nahledy_->ObnovNahledyVRezimu(-1);
    snimek_.NacitaniBezi = nacitani;
    pohled_->PrekresliZneplatneny();
}

} // namespace kveldor
