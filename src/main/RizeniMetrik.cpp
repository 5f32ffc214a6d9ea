/*
 * Keeps one TZaznamTabulky and one file name per record of the window's folder. Results come first
 * from the folder's cache file and then from a TMereniNaPozadi run, whose callbacks land in
 * Prevezmi and KonecBehu and which pauses while TStrazPrace reports other work. Each accepted
 * result marks the cache changed and schedules a single-shot refresh. The refresh recomputes the
 * folder medians and each record's broken rules, re-sorts when no run is active, and feeds the
 * table, the plot and the progress line. pripraveno_, zobrazena_ and zastaveno_ together decide
 * whether Spust measures anything, and the cache is written when the table is hidden, the folder
 * changes, a run ends or the window closes.
 */
#include "RizeniMetrik.h"

#include "GrafNoci.h"
#include "ListaPravidel.h"
#include "MereniNaPozadi.h"
#include "PanelMetrik.h"
#include "StrazPrace.h"

#include "engine/CacheMetrik.h"
#include "formats/runlog.h"
#include "support/jazyk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cmath>
#include <unordered_map>

namespace kveldor {

namespace {

bool Cestina() { return ui::IndexJazyka == ui::kCestina; }

// The table's column of each rule's metric.
int SloupecPravidla(TPravidlo p)
{
    // Maps each rule to the table column holding its metric, so Hodnota can read the plotted
    // figure.
    switch (p) {
    case TPravidlo::Fwhm: return TModelMetrik::Fwhm;
    case TPravidlo::Hfr: return TModelMetrik::Hfr;
    case TPravidlo::Excentricita: return TModelMetrik::Excentricita;
    case TPravidlo::Hvezdy: return TModelMetrik::Hvezdy;
    case TPravidlo::Pozadi: return TModelMetrik::Pozadi;
    case TPravidlo::Sum: return TModelMetrik::Sum;
    }
    // Reached only for a value outside the enum's listed cases.
    return TModelMetrik::Fwhm;
}

// The per-cent rules hold a share of the folder's median.
std::optional<double> MedianPravidla(TPravidlo p, const TMedianySlozky& m)
{
    // Hvezdy and Pozadi thresholds scale with the folder median, which may be absent, and then
    // there is no threshold. Other rules hold absolute values, so their median is 1 and the
    // threshold equals the rule value.
    if (p == TPravidlo::Hvezdy) return m.hvezd;
    if (p == TPravidlo::Pozadi) return m.pozadi;
    return 1;
}
bool Procentni(TPravidlo p) { return p == TPravidlo::Hvezdy || p == TPravidlo::Pozadi; }

} // namespace

TRizeniMetrik::TRizeniMetrik(TOknoMetrik& okno, TStrazPrace& straz, unsigned vlaken, QWidget* rodicPanelu)
    : QObject(rodicPanelu), okno_(okno), straz_(straz)
{
    mereni_ = new TMereniNaPozadi(vlaken, this);
    // The run number is ignored here, and Prevezmi checks only the record and the file's key.
    mereni_->PriVysledku = [this](std::uint64_t beh, std::int32_t zaznam, const TVysledekMetrik& v) {
        Prevezmi(beh, zaznam, v);
    };
    mereni_->PriKonci = [this](std::uint64_t) { KonecBehu(); };
    // Showing a file comes first: no new file is measured while a load or a stretch runs.
    straz_.SledujPraci([this](bool bezi) { mereni_->Pozastav(bezi); });

    model_ = new TModelMetrik(zaznamy_, pravidla_, this);
    panel_ = new TPanelMetrik(*model_, rodicPanelu);
    obnova_ = new QTimer(this);
    obnova_->setSingleShot(true);
    // NaplanujObnovu starts the timer only when it is idle, so a burst of results causes one Obnov
    // at most 100 ms after the first result.
    obnova_->setInterval(100);
    connect(obnova_, &QTimer::timeout, this, [this] { Obnov(); });

    connect(panel_->Zastavit(), &QPushButton::clicked, this, [this] {
        // zastaveno_ is set before stopping so that later Spust calls, such as from Zapomen, do
        // nothing until the table is shown again or a folder is read.
        zastaveno_ = true;
        Zastav();
        ObnovPrubeh();
    });
    connect(panel_->PoradiSeznamu(), &QPushButton::clicked, this, [this] {
        model_->PoradiSeznamu();
        VyberZobrazeny();
    });
    connect(panel_->Tabulka()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int sloupec) {
        // Sorting reorders rows, so the indicator shows the model's direction and the shown line
        // is selected again.
        model_->Serad(sloupec);
        panel_->Tabulka()->horizontalHeader()->setSortIndicatorShown(true);
        panel_->Tabulka()->horizontalHeader()->setSortIndicator(
            sloupec, model_->Sestupne() ? Qt::DescendingOrder : Qt::AscendingOrder);
        VyberZobrazeny();
    });
    connect(panel_->Tabulka(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        // A table row maps to a list position. A position of -1, or the line already shown, loads
        // nothing.
        const int pozice = model_->PoziceRadku(index.row());
        if (pozice >= 0 && pozice != okno_.ZobrazenyRadek()) okno_.PosunVSeznamu(pozice);
    });
    connect(panel_->Pravidla(), &TListaPravidel::zmenena, this, [this] { PouzijPravidla(); });
    connect(panel_->Metrika(), &QComboBox::currentIndexChanged, this, [this] { Obnov(); });
    connect(panel_->Graf(), &TGrafNoci::klikNaBod, this, [this](int pozice) {
        if (pozice != okno_.ZobrazenyRadek()) okno_.PosunVSeznamu(pozice);
    });
    connect(panel_->Graf(), &TGrafNoci::prahPosunut, this, [this](double prah) { PrahPosunut(prah); });
    connect(panel_->PresunOznacene(), &QPushButton::clicked, this, [this] { PresunOznacene(); });
    connect(panel_->UlozTabulku(), &QPushButton::clicked, this, [this] { UlozTabulkuDialog(); });
    connect(panel_->Obloukove(), &QCheckBox::toggled, this, [this](bool obloukove) {
        model_->NastavObloukove(obloukove);
        VyberZobrazeny();
    });
    ObnovPrubeh();
}

// The background run is stopped when the controller is destroyed.
TRizeniMetrik::~TRizeniMetrik() { mereni_->Zastav(); }

void TRizeniMetrik::PrelozPopisky()
{
    panel_->PrelozPopisky();
    ObnovPrubeh();
}

void TRizeniMetrik::Zobraz(bool zobrazit)
{
    // A repeated call with the same state is ignored.
    if (zobrazit == zobrazena_) return;
    zobrazena_ = zobrazit;
    if (!zobrazit) {
        // Hiding keeps the records, so showing the table again continues with Spust without
        // rereading the cache.
        Zastav();
        UlozCache();
        return;
    }
    // Showing the table clears a user's stop. Records that were never prepared, for example after
    // a folder was read while the table was hidden, are read now by NovaSlozka.
    zastaveno_ = false;
    if (!pripraveno_) NovaSlozka();
    else Spust();
}

void TRizeniMetrik::PredNovouSlozkou()
{
    Zastav();
    UlozCache();
    // While false, Prevezmi, Zapomen and SeznamZmenen leave the old records alone until NovaSlozka
    // runs.
    pripraveno_ = false;
}

void TRizeniMetrik::NovaSlozka()
{
    Zastav();
    // UlozCache writes under adresar_, so it must run before adresar_ is replaced by the new
    // folder.
    UlozCache();
    adresar_ = okno_.Adresar();
    const std::vector<TSoubor>& soubory = okno_.Soubory();
    // Records are indexed by IndexStruktury and sized by the window's record count. Indices out of
    // range are skipped. A record with no listed file keeps an empty name and is never written to
    // the cache.
    zaznamy_.assign(okno_.PocetZaznamu(), TZaznamTabulky{});
    nazvy_.assign(zaznamy_.size(), std::string());
    for (const TSoubor& s : soubory)
        if (s.IndexStruktury >= 0 && std::size_t(s.IndexStruktury) < nazvy_.size())
            nazvy_[std::size_t(s.IndexStruktury)] = s.Nazev;
    pripraveno_ = true;
    zastaveno_ = false;
    // When the table is hidden or there is no folder, the records stay empty. SeznamZmenen then
    // gives the model an empty list, and Zobraz(true) calls NovaSlozka later.
    if (!zobrazena_ || adresar_.empty()) {
        // Read when the table comes up.
        pripraveno_ = false;
        SeznamZmenen();
        return;
    }
    // Entries whose file still has the size and time they were measured at.
    const std::filesystem::path cache = SouborCache(SlozkaCache(), adresar_);
    std::string chyba;
    if (const auto ulozene = CtiCache(cache, adresar_, chyba)) {
        // The map points into `ulozene`, which lives until the end of this block.
        std::unordered_map<std::string, const TVysledekMetrik*> podleNazvu;
        for (const auto& [nazev, v] : *ulozene) podleNazvu.emplace(nazev, &v);
        std::size_t prevzato = 0;
        for (std::size_t z = 0; z < nazvy_.size(); ++z) {
            const auto it = podleNazvu.find(nazvy_[z]);
            // An entry is used only if the file's current key equals the stored key. A file whose
            // key can't be read gives an empty optional, which never equals a stored key.
            if (it == podleNazvu.end() || KlicSouboru(adresar_ + nazvy_[z]) != it->second->klic) continue;
            zaznamy_[z].vysledek = *it->second;
            ++prevzato;
        }
        ZapisDoLogu("Metriky z cache: " + std::to_string(prevzato) + " z " + std::to_string(nazvy_.size()));
        // The cache is rewritten when some stored entries were not taken. For example, 120 stored
        // and 118 taken means the rewrite drops the 2 stale ones.
        zmenenaCache_ = prevzato != ulozene->size();
    } else {
        std::error_code e;
        // Failure is logged only when a cache file exists, so a folder that was never cached is
        // silent.
        if (std::filesystem::exists(cache, e))
            ZapisDoLogu("Cache metrik \"" + cache.string() + "\" nepoužita: " + chyba);
        zmenenaCache_ = true; // written anew when the run ends
    }
    SeznamZmenen();
    // Spust measures only the records the cache did not fill.
    Spust();
}

void TRizeniMetrik::SeznamZmenen()
{
    std::vector<std::pair<std::int32_t, QString>> soubory;
    // Until the records are prepared, the model gets an empty list.
    if (pripraveno_) {
        soubory.reserve(okno_.Soubory().size());
        for (const TSoubor& s : okno_.Soubory()) soubory.emplace_back(s.IndexStruktury, QString::fromStdString(s.Nazev));
    }
    model_->NastavSeznam(std::move(soubory));
    Oznac();
    // Refreshes at once rather than through the timer, so a sort or a removal shows immediately.
    Obnov();
    VyberZobrazeny();
}

void TRizeniMetrik::ZobrazenyZmenen()
{
    VyberZobrazeny();
    panel_->Graf()->NastavZobrazeny(okno_.ZobrazenyRadek());
}

void TRizeniMetrik::VyberZobrazeny()
{
    QTableView* t = panel_->Tabulka();
    const int radek = model_->RadekPozice(okno_.ZobrazenyRadek());
    const QSignalBlocker blokace(t->selectionModel());
    // A shown line missing from the table (-1) clears the selection, and the selection model's
    // signals stay blocked while it follows the shown line.
    if (radek < 0) {
        t->clearSelection();
        return;
    }
    t->selectionModel()->setCurrentIndex(model_->index(radek, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    t->scrollTo(model_->index(radek, 0));
}

void TRizeniMetrik::Zapomen(const std::vector<std::int32_t>& zaznamy)
{
    bool zmena = false;
    // Ignored until prepared, and out-of-range indices are skipped. A record listed twice is just
    // reset twice.
    for (const std::int32_t z : zaznamy)
        if (pripraveno_ && z >= 0 && std::size_t(z) < zaznamy_.size()) {
            zaznamy_[std::size_t(z)] = TZaznamTabulky{};
            model_->ZaznamZmenen(z);
            zmena = true;
        }
    if (!zmena) return;
    zmenenaCache_ = true;
    NaplanujObnovu();
    if (!zastaveno_) Spust(); // a run under way starts again over what is left
}

void TRizeniMetrik::Zavri()
{
    Zastav();
    UlozCache();
}

void TRizeniMetrik::Spust()
{
    // Needs the table up, the records prepared and no user stop.
    if (!zobrazena_ || !pripraveno_ || zastaveno_) return;
    // From the shown file on, in list order, then the lines before it.
    const std::vector<TSoubor>& soubory = okno_.Soubory();
    const std::size_t n = soubory.size();
    const std::size_t prvni = okno_.ZobrazenyRadek() >= 0 ? std::min(std::size_t(okno_.ZobrazenyRadek()), n) : 0;
    std::vector<TMereniNaPozadi::TUloha> ulohy;
    for (std::size_t k = 0; k < n; ++k) {
        const TSoubor& s = soubory[(prvni + k) % n];
        // Records that already have a result, from the cache or an earlier run, are skipped.
        if (!Platny(s.IndexStruktury)) ulohy.push_back({s.IndexStruktury, adresar_ + s.Nazev});
    }
    // With nothing left, any earlier run is stopped, the cache is written and the progress text is
    // refreshed.
    if (ulohy.empty()) {
        Zastav();
        UlozCache();
        ObnovPrubeh();
        return;
    }
    ZapisDoLogu("Měření metrik na pozadí: " + std::to_string(ulohy.size()) + " souborů");
    mereni_->Spust(std::move(ulohy), okno_.NahledRawu());
    ObnovPrubeh();
}

void TRizeniMetrik::Zastav()
{
    // Logs only when a run was actually under way.
    if (mereni_->Bezi()) ZapisDoLogu("Měření metrik zastaveno");
    mereni_->Zastav();
}

bool TRizeniMetrik::Platny(std::int32_t zaznam) const
{
    // A result counts even when it holds only a reason (zmereno false).
    return zaznam >= 0 && std::size_t(zaznam) < zaznamy_.size() && zaznamy_[std::size_t(zaznam)].vysledek;
}

bool TRizeniMetrik::MereniBezi() const { return mereni_->Bezi(); }

void TRizeniMetrik::Prevezmi(std::uint64_t, std::int32_t zaznam, const TVysledekMetrik& v)
{
    // Results arriving after PredNovouSlozkou, or for an index out of range, are dropped.
    if (!pripraveno_ || zaznam < 0 || std::size_t(zaznam) >= zaznamy_.size()) return;
    // A file rewritten since it was read: the run measures it again.
    if (KlicSouboru(adresar_ + nazvy_[std::size_t(zaznam)]).value_or(TKlicSouboru{}) != v.klic) return;
    zaznamy_[std::size_t(zaznam)].vysledek = v;
    // The count covers accepted results only and is never reset.
    ++pocetMereni_;
    zmenenaCache_ = true;
    model_->ZaznamZmenen(zaznam);
    NaplanujObnovu();
}

void TRizeniMetrik::KonecBehu()
{
    // The log counts results over listed files only, not over every record.
    ZapisDoLogu("Měření metrik dokončeno: " + std::to_string(PocetVysledku()) + " z " +
                std::to_string(model_->PocetSouboru()) + " souborů");
    UlozCache();
    Obnov();
}

void TRizeniMetrik::UlozCache()
{
    // Nothing is written without changes, without a folder or without records, or when the cache
    // folder is unknown.
    if (!zmenenaCache_ || adresar_.empty() || zaznamy_.empty()) return;
    const std::filesystem::path slozka = SlozkaCache();
    if (slozka.empty()) return;
    TZaznamyCache zapis;
    for (std::size_t z = 0; z < zaznamy_.size(); ++z)
        if (zaznamy_[z].vysledek && !nazvy_[z].empty()) zapis.emplace_back(nazvy_[z], *zaznamy_[z].vysledek);
    const auto chyba = ZapisCache(SouborCache(slozka, adresar_), adresar_, zapis);
    // On failure the flag stays set, so the next save tries again.
    if (chyba) ZapisDoLogu("Cache metrik nezapsána: " + *chyba);
    else zmenenaCache_ = false;
}

std::size_t TRizeniMetrik::PocetVysledku() const
{
    std::size_t n = 0;
    // Counts over the model's listed files, so records without a listed file don't count.
    for (std::size_t p = 0; p < model_->PocetSouboru(); ++p)
        if (Platny(model_->ZaznamPozice(int(p)))) ++n;
    return n;
}

void TRizeniMetrik::PouzijPravidla()
{
    // Rules are copied from the list widget, and marks and rows are updated before the plot is
    // rebuilt.
    pravidla_ = panel_->Pravidla()->Pravidla();
    Oznac();
    model_->VseZmeneno();
    Obnov();
}

void TRizeniMetrik::Oznac()
{
    // Only measured results feed the medians. A result holding only a reason is never marked.
    TSberMedianu sber;
    for (const TZaznamTabulky& z : zaznamy_)
        if (z.vysledek && z.vysledek->zmereno) sber.Pridej(z.vysledek->metriky);
    mediany_ = sber.Mediany();
    for (TZaznamTabulky& z : zaznamy_)
        z.porusena = z.vysledek && z.vysledek->zmereno ? PorusenaPravidla(z.vysledek->metriky, pravidla_, mediany_)
                                                       : std::vector<TPravidlo>{};
}

void TRizeniMetrik::NaplanujObnovu()
{
    if (!obnova_->isActive()) obnova_->start();
}

void TRizeniMetrik::Obnov()
{
    // Stopping the timer cancels a pending refresh, since this call does that work now.
    obnova_->stop();
    Oznac();
    model_->VseZmeneno();
    // Re-sorts only when no run is active and a column sort is set, so rows don't jump while
    // results arrive. List order needs no re-sort.
    if (!mereni_->Bezi() && model_->SloupecRazeni() != TModelMetrik::kPoradiSeznamu) {
        model_->SeradZnovu();
        VyberZobrazeny();
    }
    const TPravidlo metrika = Metrika();
    const int sloupec = SloupecPravidla(metrika);
    // One value per list position, NaN where there is no result, together with a marked flag.
    std::vector<double> hodnoty(model_->PocetSouboru(), std::numeric_limits<double>::quiet_NaN());
    std::vector<bool> oznacene(hodnoty.size());
    for (std::size_t p = 0; p < hodnoty.size(); ++p) {
        const std::int32_t z = model_->ZaznamPozice(int(p));
        if (!Platny(z)) continue;
        hodnoty[p] = TModelMetrik::Hodnota(*zaznamy_[std::size_t(z)].vysledek, sloupec);
        oznacene[p] = !zaznamy_[std::size_t(z)].porusena.empty();
    }
    TGrafNoci* graf = panel_->Graf();
    graf->NastavData(std::move(hodnoty), std::move(oznacene));
    graf->NastavZobrazeny(okno_.ZobrazenyRadek());
    const auto median = MedianPravidla(metrika, mediany_);
    // For per-cent rules the threshold is rule/100 × median, so rule 70 with a 400-star median
    // gives 280. For others it is the rule value itself. There is no threshold when the rule is
    // unset or the median is missing.
    graf->NastavPrah(pravidla_[metrika] && median ? std::optional<double>(*pravidla_[metrika] / (Procentni(metrika) ? 100 : 1) * *median)
                                                  : std::nullopt);
    ObnovPrubeh();
    // The window redraws the list's and the grid's marks.
    okno_.OznaceniZmeneno();
}

void TRizeniMetrik::ObnovPrubeh()
{
    // The language's locale formats the counts with its digit grouping.
    const QLocale mistni(Cestina() ? QLocale::Czech : QLocale::English);
    const QString hotovo = mistni.toString(qulonglong(PocetVysledku()));
    const QString celkem = mistni.toString(qulonglong(model_->PocetSouboru()));
    QString text = (Cestina() ? QStringLiteral("Změřeno %1 z %2") : QStringLiteral("Measured %1 of %2")).arg(hotovo, celkem);
    if (zastaveno_) text += Cestina() ? QStringLiteral(" (zastaveno)") : QStringLiteral(" (stopped)");
    std::size_t oznacenych = 0;
    // Each marked listed file adds 1, since the bool converts to an integer.
    for (std::size_t p = 0; p < model_->PocetSouboru(); ++p) oznacenych += Oznaceny(model_->ZaznamPozice(int(p)));
    if (oznacenych) text += (Cestina() ? QStringLiteral(", označeno %1") : QStringLiteral(", %1 marked")).arg(oznacenych);
    panel_->Prubeh()->setText(text);
    // Stopping is offered only while a run is active, and moving only when something is marked.
    panel_->Zastavit()->setEnabled(mereni_->Bezi());
    panel_->PresunOznacene()->setEnabled(oznacenych > 0);
}

TPravidlo TRizeniMetrik::Metrika() const
{
    // The combo index is clamped to the rules, so -1 (no item) reads as the first rule.
    return static_cast<TPravidlo>(std::clamp(panel_->Metrika()->currentIndex(), 0, kPocetPravidel - 1));
}

void TRizeniMetrik::PrahPosunut(double prah)
{
    const TPravidlo metrika = Metrika();
    const auto median = MedianPravidla(metrika, mediany_);
    // A drag is ignored when the median is missing or not positive, or when the threshold is NaN
    // or infinite.
    if (!median || !(*median > 0) || !std::isfinite(prah)) return;
    TPravidlaVyrazeni p = panel_->Pravidla()->Pravidla();
    // This inverts the threshold: 280 with a 400-star median gives 70 per cent. The 1e-3 floor
    // keeps the rule above zero.
    p[metrika] = std::max(Procentni(metrika) ? prah / *median * 100 : prah, 1e-3);
    // The widget is written first, because PouzijPravidla reads the rules back from it.
    panel_->Pravidla()->NastavPravidla(p);
    PouzijPravidla();
}

bool TRizeniMetrik::Oznaceny(std::int32_t zaznam) const
{
    return Platny(zaznam) && !zaznamy_[std::size_t(zaznam)].porusena.empty();
}

QString TRizeniMetrik::Verdikt(std::int32_t zaznam) const
{
    if (!Oznaceny(zaznam)) return {};
    return QString::fromStdString(TextVerdiktu(zaznamy_[std::size_t(zaznam)].porusena, pravidla_));
}

QString TRizeniMetrik::Popisek(std::int32_t zaznam) const
{
    if (!zobrazena_ || !Platny(zaznam)) return {};
    const TVysledekMetrik& v = *zaznamy_[std::size_t(zaznam)].vysledek;
    // A result that holds only a reason shows this text instead of a figure.
    if (!v.zmereno) return Cestina() ? QStringLiteral("nezměřeno") : QStringLiteral("not measured");
    const double h = TModelMetrik::Hodnota(v, SloupecPravidla(Metrika()));
    return panel_->Metrika()->currentText() + QLatin1Char(' ') +
           (std::isfinite(h) ? QString::fromStdString(Platne(h)) : QStringLiteral("-"));
}

void TRizeniMetrik::PresunOznacene()
{
    std::vector<int> radky;
    for (std::size_t p = 0; p < model_->PocetSouboru(); ++p)
        if (Oznaceny(model_->ZaznamPozice(int(p)))) radky.push_back(int(p));
    if (radky.empty()) return;
    ZapisDoLogu("Přesunuji označené snímky do smazaných: " + std::to_string(radky.size()));
    okno_.PresunRadky(radky);
}

std::string TRizeniMetrik::CsvTabulky() const
{
    std::string csv = "name";
    for (const char* s : kSloupceMetrik) csv += std::string(",") + s;
    csv += "\n";
    for (int r = 0; r < model_->rowCount(); ++r) {
        // Rows go in the table's current order: row, then list position, then record. Records out
        // of range are skipped.
        const std::int32_t z = model_->ZaznamPozice(model_->PoziceRadku(r));
        if (z < 0 || std::size_t(z) >= nazvy_.size()) continue;
        csv += CsvPole(nazvy_[std::size_t(z)]);
        if (!Platny(z)) {
            // A file without a result gets this fixed text after its name instead of metric
            // fields.
            csv += ",not measured: not measured yet\n";
            continue;
        }
        for (const std::string& pole : PoleMetrik(*zaznamy_[std::size_t(z)].vysledek)) {
            csv += ',';
            csv += CsvPole(pole);
        }
        csv += "\n";
    }
    return csv;
}

QString TRizeniMetrik::UlozTabulku(const QString& cesta) const
{
    const auto chyba = ZapisNahradou(cesta.toStdString(), CsvTabulky());
    // Returns an empty QString on success, otherwise the error text.
    return chyba ? QString::fromStdString(*chyba) : QString();
}

void TRizeniMetrik::UlozTabulkuDialog()
{
    // The dialog proposes metrics.csv in the current folder.
    const QString cesta = QFileDialog::getSaveFileName(
        panel_, Cestina() ? QStringLiteral("Uložit tabulku") : QStringLiteral("Save table"),
        QString::fromStdString(adresar_ + "metrics.csv"), QStringLiteral("CSV (*.csv)"));
    // Cancelling the dialog saves nothing.
    if (cesta.isEmpty()) return;
    const QString chyba = UlozTabulku(cesta);
    if (!chyba.isEmpty())
        QMessageBox::warning(panel_, Cestina() ? QStringLiteral("Uložit tabulku") : QStringLiteral("Save table"),
                             (Cestina() ? QStringLiteral("Tabulka nebyla uložena: ") : QStringLiteral("The table was not saved: ")) + chyba);
}

} // namespace kveldor
