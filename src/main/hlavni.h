// The viewer's main window: it builds the header table and the status bar,
// hosts the controllers of the file list (TRizeniSeznamu), the levels
// (TRizeniUrovni), the
// image view (TRizeniPohledu), the turns (TRizeniOrientace), playback,
// thumbnails and statistics, and wires them. Its routines are split by job over the hlavni_*.cpp files:
// start-up and shutdown, loading, the file list, the keys, the captions.
#pragma once

#include "PametObrazu.h"
#include "PanelStavu.h"
#include "PrevodLimitu.h"
#include "RezimNahledu.h"
#include "RizeniPohledu.h"
#include "RizeniPrehravani.h"
#include "RizeniMetrik.h"
#include "RizeniOrientace.h"
#include "RizeniPresunu.h"
#include "RizeniSchemat.h"
#include "RizeniSeznamu.h"
#include "RizeniStatistik.h"
#include "RizeniUrovni.h"
#include "engine/PrehravacSer.h"
#include "engine/Bitmapa.h"
#include "engine/TypyHistogramu.h"
#include "engine/Zobrazeni.h"
#include "StrazPrace.h"
#include "formats/NebeSnimku.h"
#include "formats/definice.h"
#include "support/Nastaveni.h"

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QActionGroup;
class QAction;
class QBoxLayout;
class QDockWidget;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kveldor {

class TPanelMedianu;
class TPanelInformaci;
class TPanelNahledu;
class TPanelStavu;
class TStavovyRadek;
class TUkladaniJpeg;
class TRizeniNahledu;
class TPracovniVlakna;
class TSERsoubor;
class TPocitaniPriNacteni;
struct NactenySoubor;
namespace ui {
class TUkazatelPrubehu;
class Tfrm_razeni;
}

// The status-bar text of a load status 1..4 in the current language.
QString TextChyby(std::uint8_t stav);

class Tfrm_hlavni : public QMainWindow,
                    private TOknoStatistik,
                    private TOknoNahledu,
                    private TOknoPrehravani,
                    private TOknoUrovni,
                    private TOknoPohledu,
                    private TOknoMetrik,
                    private TOknoPresunu,
                    private TOknoOrientace,
                    private TOknoSeznamu,
                    private TOknoSchemat {
    Q_OBJECT
public:
    // `vlakna`: the worker pools, created before any window.
    explicit Tfrm_hlavni(TPracovniVlakna& vlakna, QWidget* rodic = nullptr);
    ~Tfrm_hlavni() override;

    // Reads the settings and prepares the controls; called once after every
    // window exists.
    void PrvotniSpusteni();
    // Opens the first folder: the command-line file's or the program's own.
    void OtevriPrvniAdresar(const std::string& parametr);

    // Loading pipeline.
    void NactiSoubor(const std::string& jmeno);
    // `duvod`: the reader's own words, shown under the status and logged.
    void ZobrazChybuNacteni(std::uint8_t stav, const std::string& duvod = {});
    void ZmenTypRawDat(bool nahled);

    // File list.
    void NactiAdresar(const std::string& adresar, const std::string& jmeno) override;
    // The list's current line is shown, as a click on it does.
    void SeznamSouboruClick() { seznam_->Klik(); }
    void PresunDoSmazanych();
    void VycistiZobrazeni();

    // Image view.
    void NastavPriblizeni(int procent) { pohled_->NastavPriblizeni(procent); }
    void NastavVyrezLupy(int x, int y) { pohled_->NastavVyrezLupy(x, y); }
    void NastavPanelStavu(int index, const QString& text); // index: a TCisloPanelu
    void ZobrazCasy() override;

    // Captions.
    void NastavJazyk(unsigned index);

    // The rule for events that arrive while work runs; every piece of work
    // that lets pending events run goes through it.
    TStrazPrace& StrazPrace() { return *straz_; }

    // Read-only views for tests and the status of what is shown.
    const TStavSnimku& Snimek() const override { return snimek_; }
    const std::vector<TSoubor>& Soubory() const override { return seznam_->Soubory(); }
    const std::string& Adresar() const override { return seznam_->Adresar(); }
    std::int16_t Priblizeni() const { return pohled_->Priblizeni(); }
    QString TextPanelu(int index) const;
    QListWidget* SeznamSouboru() const { return seznam_->Seznam(); }
    const TLimity& Limity() const { return urovne_->Limity(); }
    const TBitmapa& VystupniBitmapa() const { return zobrazeni_.VystupniBitmapa; }
    const TabulkaHlavicky& Parametry() const { return parametry_; } // in file order
    // The header table as shown: the preferred keywords first.
    TabulkaHlavicky ZobrazeneParametry() const;
    const TOrientace& Orientace() const { return orientace_->Orientace(); }
    TPanelInformaci* PanelInformaci() const override { return pnl_Informace; }
    int KvalitaJpeg() const;
    QMenu* NabidkaUlozeni() const { return MenuItem8; }  // "Actual view", "Whole image"
    QMenu* NabidkaKvality() const { return MenuItem12; } // 70% .. 100%
    bool RezimNahledu() const override { return nahledy_->RezimNahledu(); }
    TPanelNahledu* PanelNahledu() const { return nahledy_->Panel(); }
    const TRizeniNahledu& RizeniNahledu() const { return nahledy_->Rizeni(); }
    TRizeniMetrik& Metriky() const { return *metriky_; }

protected:
    void closeEvent(QCloseEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void ZmenaJazyka(unsigned index);

    // hlavni_urovne.cpp: what the levels controller asks of the window.
    bool PrepocetBezi() const override { return pohled_->PrepocetBezi(); }
    void UrovneZmeneny(bool tazeni) override;
    void TazeniSkonceno() override;
    void MapovaniZmeneno(bool nahledy) override;
    bool ObnovNahledy() override;

    // hlavni_zobrazeni.cpp: what the view controller asks of the window.
    bool Superpixel() const override { return urovne_->Superpixel(); }
    bool SouborVybran() const override;
    QString TextChybyObrazu() const override;
    QString DuvodChybyObrazu() const override { return PopisChybyNacteni(); }
    bool KlikNaObraz() override;
    void ZobrazRezimHlazeni(const QString& text) override;
    void UkazatelNadPixelem(std::optional<QPointF> pixel) override;
    void MetodaPrekresleniZmenena() override;
    // The relayout after the information panel came or went.
    void PrepniInformace();

    // hlavni_median.cpp: the statistics controller's view of the window, and
    // the bulk move.
    std::int32_t ZaznamZobrazeneho() const override;
    bool NahledRawu() const override { return nahledRaw_; }
    void mi_HromadneMazaniClick();
    // hlavni_nahledy.cpp: the window's side of thumbnail mode.
    void VytvorNahledy(QBoxLayout* sloupec);
    std::size_t PocetZaznamu() const override { return seznam_->PocetZaznamu(); }
    std::int32_t ZobrazenyRadek() const override { return seznam_->Zobrazeny(); }
    void NactiRadek(std::int32_t radek) override;
    bool Konci() const override { return aplikaceKonci_; }
    void MrizkaZobrazena(bool zobrazena) override;
    TNastaveniNahledu NastaveniNahledu() const override;
    // The grid's reduction of large pictures by the image redraw method.
    Qt::TransformationMode PrevzorkovaniNahledu() const override;

    // hlavni_metriky.cpp: the culling table's dock, its marks in the file
    // list, and the rejection of the shown frame.
    void VytvorTabulkuMetrik();
    void PrepniTabulkuMetrik(bool zobrazit);
    void PresunRadky(const std::vector<int>& radky) override;
    void OznaceniZmeneno() override;
    void OdmitniZobrazeny();

    // hlavni_formular.cpp: building the controls.
    void VytvorOvladace();
    void VytvorLevyPanel();
    void VytvorHorniListu();
    void VytvorUkazatel();
    void VytvorInformacniPanel();
    void VytvorStavovyRadek();
    void VytvorNabidky();
    QAction* PridejPolozku(QMenu* nabidka, bool zaskrtavaci = false);

    // hlavni_spusteni.cpp
    void PouzijNastaveni();
    void UlozNastaveni();
    bool FormCloseQuery();

    // hlavni_nacteni.cpp
    // The kind is known, the file not read yet: log it, ready the controls.
    void PripravNaDruh(std::int32_t druh);
    // Installs a successful load as the current image.
    void PrevezmiNacteny(NactenySoubor& soubor, TPocitaniPriNacteni& pocitani);
    // The failed load's status in panel 2, its reason in the tooltips of
    // the panel and of the view; PopisChybyNacteni: that reason framed.
    void ZobrazStavChyby();
    QString PopisChybyNacteni() const;
    void ZobrazRozliseni();
    // A grey frame's own colour-filter pattern, chosen in the menu as its
    // default; the user's choice there overrides it for the file.
    void NastavVzorZeSouboru();
    void ZobrazVPaneluDatovyTypSouboru();
    void VyplnTabulkuParametru();
    void UvolniSnimek(bool sBitmapami);
    void ZobrazPanelyProDruh(bool ser);
    // The stretch runs as a load does: the sliders' handlers stay idle.
    void AutomatickeRoztazeni() override;

    // hlavni_obraz.cpp: histogram and mapping on the pools.
    // The counts of the samples: forgotten when a load begins, counted once
    // per image (with the hourglass and the time shown), and for each frame
    // of a video as it plays.
    void ZahodHistogram();
    void ZajistiHistogram();
    void SpocitejHistogramSnimku();
    void PrekresliObraz();
    TNastaveniZobrazeni NastaveniZobrazeni() const;
    // After a mapping: lay the view out again and repaint the histogram.
    void PoPrekresleni();
    // What turning the samples asks of the window.
    void RozmeryZmeneny() override;
    void OrientaceZmenena(std::int16_t uhel, std::uint8_t zrcadleni) override;

    // hlavni_export.cpp: JPEG exports and picked coordinates.
    void mi_UlozZobrazeniDoJpg(int tag);
    void mi_UlozSachovniciClick();
    void UlozSouradniceZLupy(float x, float y);
    void ZapisJpeg(const std::uint8_t* pixely, std::uint32_t sirka, std::uint32_t vyska, std::string_view pripona);
    void PovolUlozeni();
    void PripojPanelInformaci();

    // hlavni_seznam.cpp: what the file list asks of the window, and the
    // window's side of reading a folder and of moving files aside.
    void SouborVybran(const std::string& jmeno) override;
    void PoradiZmeneno() override;
    void SeznamNaplnen() override;
    void PosunVSeznamu(int radek) override { seznam_->Posun(radek); }
    // The shown file, its place in the list and the folder; the folder alone
    // with no file shown.
    void NastavTitulek();
    void ZobrazPocetSouboru(const QString& zprava = {});
    // The moves controller's view of the window.
    void NactiAVyber(const std::string& adresar, const std::vector<std::string>& vybrat) override;
    void OznamAkci(const QString& zprava) override;
    void ZastavCteni() override;

    // hlavni_prehravani.cpp: the window's side of playback.
    void VytvorPanelyPrehravani();
    bool RezimPrehravani() const override;
    void ZamkniBehemPrehravani(bool ser, bool zamknout) override;
    // A SER frame is (not) the current image any more.
    void SerZobrazeno(bool ser);
    bool ZobrazSnimekSer(std::int64_t cislo) override;
    // hlavni_editor.cpp
    void OtevriEditorHlavicky();
    // The paths a save of the header editor wrote.
    void PoZapisuHlavicek(const QStringList& cesty);

    // hlavni_klavesy.cpp
    bool FormKeyDown(int klavesa, Qt::KeyboardModifiers modifikatory);
    bool NavigaceDovolena() const override;
    void ZobrazOProgramu();

    // hlavni_podpora.cpp: the support dialogs the window opens, the colour schemes.
    void tl_VlastniRazeniClick();
    void PripojBarevneSchema();
    void SchemaZmeneno(const ui::TBarevneSchema& schema) override;

    // The worker pools.
    TPracovniVlakna& vlakna_;
    TStrazPrace* straz_ = nullptr; // a child of the window

    // Current image and what is drawn from it.
    TStavSnimku snimek_;
    TNebeSnimku nebe_; // the sky of the samples held, for the loupe and the status bar
    std::unique_ptr<TSERsoubor> serSoubor_; // the open SER video
    TPrehravacSer prehravacSer_; // its frames after the first
    TabulkaHlavicky parametry_;
    TZobrazeni zobrazeni_;        // VystupniBitmapa and SuperpixelBitmapa
    THistogramSnimku histogramSnimku_;

    bool nahledRaw_ = true;
    bool rawBezNahledu_ = false; // the RAW shown had no preview and was decoded
    std::string duvodChyby_; // the reader's own words for snimek_.ChybaSouboru
    std::vector<std::string> poradiKlicu_;   // PoradiKlicu: the preferred header keywords
    ui::Tfrm_razeni* oknoRazeni_ = nullptr;   // made when first opened
    double casNacteni_ = 0, casPrepoctu_ = 0;
    bool aplikaceKonci_ = false;
    double meritkoUI_ = 1.0;

    // Read once at start, written once at close; keys whose controls come
    // later are carried through unchanged.
    ui::TNastaveni nastaveni_;
    QSplitter* rozdeleni_ = nullptr;
    std::string cestaNastaveni_;

    // Controls (named as the captions and keys refer to them).
    QWidget* pnl_hlavni = nullptr;
    QWidget* pnl_horni = nullptr;
    QWidget* pnl_ovl_raw = nullptr;
    TPanelInformaci* pnl_Informace = nullptr;
    QWidget* pnl_ukazatel = nullptr;
    TPanelMedianu* pnl_median = nullptr;
    TRizeniStatistik* statistiky_ = nullptr; // the median cache behind pnl_median
    TRizeniPresunu* presuny_ = nullptr;      // Delete's and the bulk move's feedback and undo
    QWidget* pbSachovnice = nullptr;
    QPushButton* tl_VlastniRazeni = nullptr;
    QToolButton* tl_Nastaveni = nullptr;
    QPushButton* tl_Informace = nullptr;
    QRadioButton *rbSurove = nullptr, *rbNahled = nullptr;
    TRizeniSeznamu* seznam_ = nullptr; // the file list, its sort row and the open row
    QTableWidget* vlParametry = nullptr;
    ui::TUkazatelPrubehu* Prubeh = nullptr;
    TStavovyRadek* stavovyRadek_ = nullptr;
    TPanelStavu* stavNebe_ = nullptr; // right ascension and declination under the pointer
    TRizeniUrovni* urovne_ = nullptr;  // the level and stretch controls
    TRizeniPohledu* pohled_ = nullptr; // the image view (HlavniScrollBox, pbVystup)
    TRizeniPrehravani* prehravani_ = nullptr; // pnl_ovl_prehravani, pnl_ser_prehravani and pnl_ser_fps
    TRizeniOrientace* orientace_ = nullptr;   // the turns and mirrors of the samples

    // Thumbnail mode.
    TRezimNahledu* nahledy_ = nullptr;
    // The culling table in its dock, and the menu item that shows it.
    TRizeniMetrik* metriky_ = nullptr;
    QDockWidget* dok_metriky = nullptr;
    QAction* mi_TabulkaMetrik = nullptr;

    QMenu *kont_vystup = nullptr, *kont_nastaveni = nullptr;
    QMenu* MenuItem12 = nullptr;
    QAction* mi_Smazat = nullptr;
    QAction *mi_JazykCesky = nullptr, *mi_JazykAnglicky = nullptr;
    TRizeniSchemat* schemata_ = nullptr; // the colour schemes' menu
    std::vector<QAction*> miKvalita_;     // JPEG quality 70 .. 100 % (MenuItem16 .. MenuItem22)
    TUkladaniJpeg* ukladani_ = nullptr;   // JPEG quality and the saves beside the file
    QMenu* MenuItem8 = nullptr;           // "Save image"
    QAction *mi_UlozVyrez = nullptr, *mi_UlozCelySnimek = nullptr;
    QAction *mi_Editor = nullptr, *mi_HromadneMazani = nullptr, *mi_RezimPrehravani = nullptr;
};

} // namespace kveldor
