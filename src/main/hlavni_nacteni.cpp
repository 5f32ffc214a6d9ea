// The loading pipeline: a file name of the current folder becomes the
// current image, the level sliders follow its data class, the status bar and
// header table describe it, and the image is mapped for display.
#include "hlavni.h"

#include "PanelPrehravani.h"
#include "PanelSer.h"
#include "PanelStavu.h"
#include "PanelMedianu.h"

#include "engine/Vlakna.h"
#include "PanelInformaci.h"
#include "PlochaObrazu.h"
#include "Priblizeni.h"

#include "engine/Histogram.h"
#include "engine/VykresleniHistogramu.h"
#include "engine/VzorFiltruSouboru.h"
#include "formats/NacteniSouboru.h"
#include "formats/PoradiKlicu.h"
#include "formats/pripony.h"
#include "formats/SouradniceSveta.h"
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

namespace kveldor {

namespace {

// Keeps the hourglass up for the length of a scope.
class PresypaciHodiny {
public:
    // setOverrideCursor and restoreOverrideCursor stack in Qt, so nested hourglasses unwind in
    // order. The class cannot be copied, which keeps each push matched by exactly one pop.
    PresypaciHodiny() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PresypaciHodiny() { QApplication::restoreOverrideCursor(); }
    PresypaciHodiny(const PresypaciHodiny&) = delete;
    PresypaciHodiny& operator=(const PresypaciHodiny&) = delete;
};

} // namespace

// Statuses not listed, loaded ones included, give an empty string.
QString TextChyby(std::uint8_t stav)
{
    switch (stav) {
    case kPoskozeny: return ui::Texty[ui::kSlotSouborJePoskozeny];
    case kChybiLibRaw: return ui::Texty[ui::kSlotNenalezenaKnihovnaLibraw];
    case kNeexistuje: return ui::Texty[ui::kSlotSouborNelzeNacist];
    case kRozsirenaData: return ui::Texty[ui::kSlotSouborObsahujeRozsirenaData];
    default: return QString();
    }
}

// Loads a file name relative to Adresar(). While work runs, the request is deferred under the key
// "nacteni". Otherwise the old image is released, the loader fills a NactenySoubor, failures end
// in ZobrazChybuNacteni, and a success is taken over, described, given its histogram and mapped
// for display.
void Tfrm_hlavni::NactiSoubor(const std::string& jmeno)
{
    if (straz_->Bezi()) {
        straz_->Odloz(QStringLiteral("nacteni"), [this, jmeno] { NactiSoubor(jmeno); });
        return;
    }
    // Held for the whole load; the other entry points check straz_->Bezi() and defer.
    const TStrazPrace::TPrace prace(*straz_);
    metriky_->ZobrazenyZmenen();
    NastavTitulek();
    const std::string cesta = Adresar() + jmeno;
    ZapisDoLogu("Načítám soubor \"" + cesta + "\"");
    const Stopky celkem;
    // The previous failure is cleared, so a later language switch does not show it for this file.
    snimek_.ChybaSouboru = 0;
    pohled_->Plocha()->setToolTip(QString()); // the last failure's reason
    // Stays set until the end of a success, or until ZobrazChybuNacteni clears it on a failure.
    snimek_.NacitaniBezi = true;
    snimek_.OrientaceExif = 0;
    rawBezNahledu_ = false;
    const PresypaciHodiny hodiny;
    Prubeh->NastavPozici(0);
    ZahodHistogram(); // the samples are about to change

    // false frees the samples and the open SER video but keeps the bitmaps.
    UvolniSnimek(false);
    nebe_.Nastav(nullptr); // the new file's header sets it
    UkazatelNadPixelem(std::nullopt);
    urovne_->PredNactenim();

    pnl_ukazatel->show();
    const Stopky nacteni;
    // A load that fails leaves 0 × 0, which PrizpusobPriblizeni then receives.
    snimek_.SirkaSnimku = snimek_.VyskaSnimku = 0;
    // The histogram is counted while FITS samples are converted: one pass
    // over the data fewer than counting it afterwards.
    TPocitaniPriNacteni pocitani(vlakna_.VlaknaPrepoctu);
    std::int32_t druh = kDruhZadny;
    VolbyNacteni volby;
    volby.jazyk = ui::JazykJadra(ui::IndexJazyka);
    volby.nahledRaw = nahledRaw_;
    volby.ukazatel = Prubeh;
    volby.rozdelovac = &vlakna_.VlaknaPrepoctu;
    volby.sledovac = &pocitani;
    // The loader calls this with the detected kind before it reads the data. druh is captured by
    // reference, so the callback is valid only during this call; after the call druh is read again
    // for the RAW error dialog.
    volby.predCtenim = [this, &druh](std::int32_t zjisteny) {
        druh = zjisteny;
        PripravNaDruh(druh);
    };
    NactenySoubor soubor;
    kveldor::NactiSoubor(cesta, volby, soubor);
    std::uint8_t stav = soubor.obraz.Stav;
    // A missing file returns before the zoom and the load time are updated.
    if (stav == kNeexistuje) {
        ZobrazChybuNacteni(kNeexistuje);
        ZapisDoLogu("Soubor neexistuje");
        return;
    }
    // Only a loaded file is taken over; on any other status snimek_ keeps the zero sizes set
    // above.
    if (stav == kNacteno) PrevezmiNacteny(soubor, pocitani);
    // LibRaw's own words say more than the status line can.
    else if (druh == kDruhRaw && !soubor.obraz.Chyba.empty())
        ui::ZobrazDialog(ui::Text(ui::kTextNastalaChyba) + QLatin1Char('\n') + QString::fromStdString(soubor.obraz.Chyba), ui::Text(ui::kTextChyba),
                         ui::TypDialogu::Varovani, this);

    const std::uint32_t sirka = snimek_.SirkaSnimku, vyska = snimek_.VyskaSnimku;
    pohled_->PrizpusobPriblizeni(sirka, vyska);
    casNacteni_ = nacteni.Ms();

    // When the display bitmap cannot be sized, the load is treated as a damaged file, with this
    // text as the reason.
    if (stav == kNacteno && !zobrazeni_.VystupniBitmapa.NastavVelikost(sirka, vyska)) {
        stav = kPoskozeny;
        soubor.obraz.Chyba = "no memory for the display bitmap";
    }
    if (stav != kNacteno) {
        ZobrazChybuNacteni(stav, soubor.obraz.Chyba);
        return;
    }

    VyplnTabulkuParametru();
    NastavVzorZeSouboru();
    pohled_->Zneplatni();
    orientace_->PoNacteni();

    // Automatic mode counts the histogram and stretches the levels inside AutomatickeRoztazeni.
    // Otherwise the kept levels are applied to a freshly counted histogram.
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
    // The second argument holds for colour-coded data types and for types whose samples are
    // counted.
    urovne_->PoNacteni(snimek_.TridaDat, JeBarevnyKod(snimek_.TypDatSnimku) || PocitaVzorky(snimek_.TypDatSnimku));
    pnl_ukazatel->hide();
    ZapisDoLoguF("Načtení a vykreslení do bitmapy trvalo %.3f ms", celkem.Ms());
    PovolUlozeni();
}

// Runs from the loader's callback, before the data is read. An unknown kind sets DruhSouboru to
// none and leaves the panels as they are. Other still images get the still-image panels and a
// frame count of 0. For SER, the SER panels are switched on later in PrevezmiNacteny.
void Tfrm_hlavni::PripravNaDruh(std::int32_t druh)
{
    switch (druh) {
    case kDruhFits: ZapisDoLogu("Je to FITS soubor"); break;
    case kDruhSer: ZapisDoLogu("Je to SER soubor"); break;
    case kDruhRaw: ZapisDoLogu("Je to RAW soubor"); break;
    case kDruhXisf: ZapisDoLogu("Je to XISF soubor"); break;
    case kDruhTiff: ZapisDoLogu("Je to TIFF soubor"); break;
    case kDruhPng: ZapisDoLogu("Je to PNG soubor"); break;
    default:
        snimek_.DruhSouboru = kDruhZadny;
        ZapisDoLogu("Neznámý typ souboru");
        return;
    }
    if (druh != kDruhSer) {
        ZobrazPanelyProDruh(false);
        snimek_.PocetSnimku = 0;
        return;
    }
    // Sequence playback and SER videos exclude each other.
    if (RezimPrehravani()) mi_RezimPrehravani->trigger();
    mi_Editor->setEnabled(false);
    mi_HromadneMazani->setEnabled(false);
}

// Moves the loaded data, header table and SER video into the window's state. SER returns early,
// skipping world coordinates and the histogram finish, so nebe_ keeps the null set before loading.
// RAW gets level class 1 when decoded and 0 when not. The other kinds finish the histogram counted
// during conversion.
void Tfrm_hlavni::PrevezmiNacteny(NactenySoubor& soubor, TPocitaniPriNacteni& pocitani)
{
    rawBezNahledu_ = soubor.obraz.BezNahledu;
    snimek_.Prevezmi(soubor.obraz);
    snimek_.DruhSouboru = soubor.druh;
    snimek_.OrientaceExif = soubor.orientaceExif;
    parametry_ = std::move(soubor.tabulka);
    ZobrazVPaneluDatovyTypSouboru();
    if (soubor.druh == kDruhSer) {
        serSoubor_ = std::move(soubor.ser);
        snimek_.PocetSnimku = soubor.pocetSnimku;
        // Frames of a video are numbered from 1.
        snimek_.AktualniSnimek = 1;
        urovne_->PrevedNaTridu(snimek_.TridaDat);
        urovne_->NastavMaximum();
        ZobrazRozliseni();
        ZobrazPanelyProDruh(true);
        return;
    }
    ZobrazRozliseni();
    nebe_.Nastav(TSouradniceSveta::ZHlavicky(parametry_, snimek_.SirkaSnimku, snimek_.VyskaSnimku));
    if (soubor.druh == kDruhRaw) {
        urovne_->PrevedNaTridu(snimek_.TypDatSnimku == kRawDekodovany ? 1 : 0);
    } else {
        // ZjistiHistogram then draws and logs the counts of the samples
        // the loader saw without a second pass.
        pocitani.Dokonci(snimek_, histogramSnimku_);
        urovne_->PrevedNaTridu(snimek_.TridaDat);
    }
    // XISF, TIFF and PNG headers are shown read-only, with the reason.
    mi_Editor->setEnabled(soubor.druh != kDruhRaw);
    // Bulk moving is enabled for every still image that loaded.
    mi_HromadneMazani->setEnabled(true);
}

void Tfrm_hlavni::ZobrazPanelyProDruh(bool ser)
{
    // true switches to the SER layout and turns off the controls for sequence playback and RAW.
    mi_RezimPrehravani->setEnabled(!ser);
    pnl_ovl_raw->setEnabled(!ser);
    prehravani_->Sekvence()->setEnabled(!ser);
    SerZobrazeno(ser);
}

// The log is always written in Czech, whatever the interface language. The status and reason are
// kept so that ZobrazStavChyby can redraw them after a language switch, and the bitmaps go with
// the samples.
void Tfrm_hlavni::ZobrazChybuNacteni(std::uint8_t stav, const std::string& duvod)
{
    ZapisDoLogu("Surová data nelze načíst");
    if (!duvod.empty()) ZapisDoLogu(PopisDuvodu(duvod, Jazyk::Cestina));
    SerZobrazeno(false);
    prehravani_->Sekvence()->setEnabled(true);
    UvolniSnimek(true);
    pohled_->Vycisti();
    pohled_->Plocha()->unsetCursor();
    // Must be set before ZobrazStavChyby, which reads it.
    snimek_.ChybaSouboru = stav;
    duvodChyby_ = duvod;
    ZobrazStavChyby();
    NastavPanelStavu(kPanelTypuDat, QString());
    NastavPanelStavu(kPanelCasu, QString());
    parametry_.clear();
    VyplnTabulkuParametru();
    pnl_median->hide();
    mi_HromadneMazani->setEnabled(false); // nothing to measure the folder against
    snimek_.NacitaniBezi = false;
    pohled_->Prekresli();
    pohled_->ZrusLupu();
    pnl_Informace->Obnov();
    pnl_ukazatel->hide();
    PovolUlozeni();
}

// Unlike a failed load, this leaves no failure status behind, and it disables the level and view
// controls.
void Tfrm_hlavni::VycistiZobrazeni()
{
    urovne_->Povol(false);
    pohled_->Povol(false);
    UvolniSnimek(true);
    pohled_->Vycisti();
    NastavPanelStavu(kPanelSouboru, QString());
    NastavPanelStavu(kPanelTypuDat, QString());
    NastavPanelStavu(kPanelCasu, QString());
    snimek_.ChybaSouboru = 0;
    pohled_->Plocha()->setToolTip(QString());
    pohled_->Prekresli();
    parametry_.clear();
    VyplnTabulkuParametru();
    pnl_median->hide();
}

void Tfrm_hlavni::ZobrazStavChyby()
{
    // The tooltip on the image carries the message and the reason only when a reason exists.
    const QString zprava = TextChyby(snimek_.ChybaSouboru);
    const QString duvod = PopisChybyNacteni();
    NastavPanelStavu(kPanelSouboru, zprava);
    stavovyRadek_->Panel(kPanelSouboru)->NastavPopis(duvod);
    pohled_->Plocha()->setToolTip(duvod.isEmpty() ? QString() : zprava + QLatin1Char('\n') + duvod);
}

QString Tfrm_hlavni::PopisChybyNacteni() const
{
    // Without a failure the result is empty, even if duvodChyby_ still holds an older reason.
    if (snimek_.ChybaSouboru == 0) return {};
    return QString::fromStdString(PopisDuvodu(duvodChyby_, ui::JazykJadra(ui::IndexJazyka)));
}

void Tfrm_hlavni::UvolniSnimek(bool sBitmapami)
{
    // The log line appears only when samples were actually held.
    if (snimek_.PocetPrvku != 0) ZapisDoLogu("Uklízím paměť");
    snimek_.UvolniData();
    prehravacSer_.Ukonci();
    serSoubor_.reset(); // the open video goes with its frame
    if (!sBitmapami) return;
    // Both bitmaps are set to 0 × 0, which every drawing routine treats as empty.
    zobrazeni_.VystupniBitmapa.NastavVelikost(0, 0);
    zobrazeni_.SuperpixelBitmapa.NastavVelikost(0, 0);
    pohled_->ZahodObraz();
    urovne_->VycistiHistogramy();
}

void Tfrm_hlavni::ZmenTypRawDat(bool nahled)
{
    nahledRaw_ = nahled;
    // A RAW file shown, or one that failed in the other mode, is loaded again.
    const int radek = SeznamSouboru()->currentRow();
    // currentRow is used, and nothing is reloaded when that row is not a RAW file.
    if (radek < 0 || std::size_t(radek) >= Soubory().size() || !JeRaw(Soubory()[std::size_t(radek)].Nazev)) return;
    NactiSoubor(Soubory()[std::size_t(radek)].Nazev);
}

void Tfrm_hlavni::NastavVzorZeSouboru()
{
    // Colour-coded data and data whose samples are counted keep the pattern urovne_ already holds.
    // For other kinds a default TVzorFiltruSouboru is used unless the file is FITS, or SER with
    // the video open.
    if (JeBarevnyKod(snimek_.TypDatSnimku) || PocitaVzorky(snimek_.TypDatSnimku)) return;
    TVzorFiltruSouboru vzor;
    if (snimek_.DruhSouboru == kDruhFits) vzor = VzorFiltruFits(parametry_);
    if (snimek_.DruhSouboru == kDruhSer && serSoubor_) vzor = VzorFiltruSer(serSoubor_->ColorId);
    urovne_->NastavVzor(vzor.Maska);
}

void Tfrm_hlavni::ZobrazRozliseni()
{
    const std::uint32_t sirka = snimek_.SirkaSnimku, vyska = snimek_.VyskaSnimku;
    // A 6000 × 4000 image shows as 24.0 Mpix.
    NastavPanelStavu(kPanelSouboru, QString::asprintf("%s %u × %u (%.1f Mpix)", qUtf8Printable(ui::Texty[ui::kSlotRozliseni]), sirka, vyska,
                                          double(sirka) * vyska * 0.000001));
}

void Tfrm_hlavni::ZobrazVPaneluDatovyTypSouboru()
{
    QString text = QString::fromStdString(InfoTextFormatu(snimek_.TypDatSnimku, ui::JazykJadra(ui::IndexJazyka)));
    if (rawBezNahledu_) text += QStringLiteral(" — ") + ui::Text(ui::kTextBezVlozenehoNahledu);
    NastavPanelStavu(kPanelTypuDat, text);
}

// The cards stay in file order; the rows shown are built from them, so an
// order taken back shows the file order again.
TabulkaHlavicky Tfrm_hlavni::ZobrazeneParametry() const { return SeradPodlePoradiKlicu(parametry_, poradiKlicu_); }

void Tfrm_hlavni::VyplnTabulkuParametru()
{
    const TabulkaHlavicky radky = ZobrazeneParametry();
    // At least one row is kept, so an empty header shows a single blank row. clearContents then
    // drops the old items from the rows that remain.
    vlParametry->setRowCount(std::max<int>(1, int(radky.size())));
    vlParametry->clearContents();
    for (std::size_t i = 0; i < radky.size(); ++i) {
        vlParametry->setItem(int(i), 0, new QTableWidgetItem(QString::fromStdString(radky[i].Klic)));
        vlParametry->setItem(int(i), 1, new QTableWidgetItem(QString::fromStdString(radky[i].Hodnota)));
    }
}

void Tfrm_hlavni::AutomatickeRoztazeni()
{
    // Nothing happens without a display bitmap, or while the view is recalculating.
    if (zobrazeni_.VystupniBitmapa.Prazdna() || pohled_->PrepocetBezi()) return;
    const TStrazPrace::TPrace prace(*straz_);
    // The sliders move several times below; their handlers stay idle.
    const bool nacitani = snimek_.NacitaniBezi;
    // The previous value is restored afterwards, so when this runs during a load the flag stays
    // set until NactiSoubor clears it.
    snimek_.NacitaniBezi = true;
    straz_->ZpracujUdalosti();

    ZajistiHistogram();
    urovne_->Roztahni(histogramSnimku_.Histogram, snimek_.TridaDat);
    PrekresliObraz();
    straz_->ZpracujUdalosti();
    // The thumbnail grid is refreshed with the new levels, using the same -1 argument as a load in
    // the do-not-remember mode.
    nahledy_->ObnovNahledyVRezimu(-1);
    snimek_.NacitaniBezi = nacitani;
    pohled_->PrekresliZneplatneny();
}

} // namespace kveldor
