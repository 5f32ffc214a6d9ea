/*
 * Turns the list of files into table rows and keeps them sorted. NastavSeznam stores the (record,
 * name) pairs and an index from record to list position. Preusporadej builds the view order
 * (poradi_) and its inverse (radekPozice_), and data() reads each row's figures from the
 * controller's records through those tables. A change of column, direction or arcsecond mode
 * reorders through SeradZnovu, between the layout signals. ZaznamZmenen and VseZmeneno only
 * repaint and never reorder. FWHM and HFR are kept in pixels and multiplied by the file's scale
 * only where they are shown or sorted.
 */
#include "ModelMetrik.h"

#include "formats/runlog.h"
#include "support/jazyk.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kveldor {

namespace {

// English column names, indexed by Sloupec: the English headers and the sort log line both read
// them.
const char* const kNazvySloupcu[TModelMetrik::kSloupcu] = {"Name",       "Stars", "FWHM",  "HFR",
                                                         "Eccentricity", "Background", "Noise", "Median"};

bool Cestina() { return ui::IndexJazyka == ui::kCestina; }

// Only FWHM and HFR are angular sizes; every other column keeps its unit in either mode.
bool Uhlovy(int sloupec) { return sloupec == TModelMetrik::Fwhm || sloupec == TModelMetrik::Hfr; }

} // namespace

bool TModelMetrik::VObloukovych(const TVysledekMetrik& v, int sloupec) const
{
    // A NaN scale (the file has no sky coordinates) keeps the figure in pixels even while
    // arcsecond mode is on.
    return obloukove_ && Uhlovy(sloupec) && std::isfinite(v.meritko);
}

QString TModelMetrik::Pole(const TVysledekMetrik& v, int sloupec) const
{
    const TMetrikySnimku& m = v.metriky;
    switch (sloupec) {
    case Hvezdy: return QString::number(m.Hvezd);
    case Fwhm:
    case Hfr: {
        // Hodnota returns pixels; a NaN there (missing figure) leaves the cell empty rather than
        // showing "nan".
        const double pixely = Hodnota(v, sloupec);
        if (!std::isfinite(pixely)) return {};
        // E.g. an FWHM of 2.5 px with a scale of 1.2″/pixel is shown as 3 arcseconds with two
        // decimals.
        if (VObloukovych(v, sloupec)) return QString::fromStdString(Desetinne(pixely * v.meritko, 2)) + QStringLiteral("″");
        const QString text = QString::fromStdString(Desetinne(pixely, 3));
        // The " px" mark is added only in arcsecond mode, where it sets the unconverted figures
        // apart; in pixel mode the number stands alone.
        return obloukove_ ? text + QStringLiteral(" px") : text;
    }
    case Excentricita: return QString::fromStdString(Desetinne(m.Excentricita, 3));
    case Pozadi: return QString::fromStdString(Desetinne(m.Pozadi, 1));
    case Sum: return QString::fromStdString(Desetinne(m.Sum, 2));
    // The median's text comes from PoleMetrik's field at index 6, while sorting uses the number
    // v.median[0] from Hodnota.
    case Median: return QString::fromStdString(PoleMetrik(v)[6]);
    default: return {};
    }
}

// Where an FWHM or HFR in arcseconds comes from, or why it is in pixels.
QString TModelMetrik::PopisMeritka(const TVysledekMetrik& v, int sloupec) const
{
    // An empty result adds no line to the tooltip, so pixel mode, non-angular columns and
    // unmeasured files get none.
    if (!obloukove_ || !Uhlovy(sloupec) || !v.zmereno) return {};
    if (!std::isfinite(v.meritko))
        return Cestina() ? QStringLiteral("Soubor nemá souřadnice oblohy (WCS): v pixelech")
                         : QStringLiteral("The file has no world coordinate system: in pixels");
    const std::string pixely = Desetinne(Hodnota(v, sloupec), 3);
    // An empty formatted figure leaves no line at all.
    if (pixely.empty()) return {};
    return (Cestina() ? QStringLiteral("%1 px při %2″/pixel") : QStringLiteral("%1 px at %2″/pixel"))
        .arg(QString::fromStdString(pixely), QString::fromStdString(Desetinne(v.meritko, 3)));
}

void TModelMetrik::NastavObloukove(bool obloukove)
{
    // Setting the mode it already has sends no signals and does not re-sort.
    if (obloukove == obloukove_) return;
    obloukove_ = obloukove;
    // Only the FWHM and HFR headers change, gaining or losing the ″ mark.
    emit headerDataChanged(Qt::Horizontal, Fwhm, Hfr);
    VseZmeneno();
    // Only a sort by FWHM or HFR has new keys; any other order stays valid.
    if (sloupec_ == Fwhm || sloupec_ == Hfr) SeradZnovu();
}

double TModelMetrik::HodnotaVTabulce(const TVysledekMetrik& v, int sloupec) const
{
    const double h = Hodnota(v, sloupec);
    // Sorting by this same number keeps the order consistent with the shown text: 2.5 px at
    // 1.2″/pixel sorts as 3.0.
    return VObloukovych(v, sloupec) ? h * v.meritko : h;
}

TModelMetrik::TModelMetrik(const std::vector<TZaznamTabulky>& zaznamy, const TPravidlaVyrazeni& pravidla,
                           QObject* rodic)
    : QAbstractTableModel(rodic), zaznamy_(zaznamy), pravidla_(pravidla)
{
}

// Static, so it ignores the mode: NaN for an unmeasured record or an unknown column, and the
// median is the first channel's.
double TModelMetrik::Hodnota(const TVysledekMetrik& v, int sloupec)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!v.zmereno) return nan;
    const TMetrikySnimku& m = v.metriky;
    switch (sloupec) {
    case Hvezdy: return m.Hvezd;
    case Fwhm: return m.Fwhm;
    case Hfr: return m.Hfr;
    case Excentricita: return m.Excentricita;
    case Pozadi: return m.Pozadi;
    case Sum: return m.Sum;
    case Median: return v.median[0];
    default: return nan;
    }
}

void TModelMetrik::NastavSeznam(std::vector<std::pair<std::int32_t, QString>> soubory)
{
    beginResetModel();
    soubory_ = std::move(soubory);
    // Sized to the controller's records, with -1 for unlisted ones; entries whose record is out of
    // range are skipped, and if two entries share a record the later position wins.
    poziceZaznamu_.assign(zaznamy_.size(), -1);
    for (std::size_t i = 0; i < soubory_.size(); ++i)
        if (soubory_[i].first >= 0 && std::size_t(soubory_[i].first) < poziceZaznamu_.size())
            poziceZaznamu_[std::size_t(soubory_[i].first)] = int(i);
    // Ordered with the current sort column before the reset ends, so views see the sorted rows at
    // once.
    Preusporadej();
    endResetModel();
}

void TModelMetrik::ZaznamZmenen(std::int32_t zaznam)
{
    // Records out of range or not in the list are ignored.
    if (zaznam < 0 || std::size_t(zaznam) >= poziceZaznamu_.size() || poziceZaznamu_[std::size_t(zaznam)] < 0) return;
    // Record to list position to view row; the whole row is repainted but its place is not
    // changed.
    const int radek = radekPozice_[std::size_t(poziceZaznamu_[std::size_t(zaznam)])];
    emit dataChanged(index(radek, 0), index(radek, kSloupcu - 1));
}

void TModelMetrik::VseZmeneno()
{
    // An empty list emits nothing, since there is no last row to name.
    if (!soubory_.empty()) emit dataChanged(index(0, 0), index(int(soubory_.size()) - 1, kSloupcu - 1));
}

void TModelMetrik::Serad(int sloupec)
{
    // A second click on the same column flips the direction; a new column always starts ascending.
    sestupne_ = sloupec == sloupec_ ? !sestupne_ : false;
    sloupec_ = sloupec;
    SeradZnovu();
}

void TModelMetrik::PoradiSeznamu()
{
    sloupec_ = kPoradiSeznamu;
    sestupne_ = false;
    SeradZnovu();
}

void TModelMetrik::SeradZnovu()
{
    const auto zacatek = std::chrono::steady_clock::now();
    emit layoutAboutToBeChanged();
    Preusporadej();
    emit layoutChanged();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - zacatek).count();
    // The list order has no column name (kPoradiSeznamu is -1), so only real sorts are logged.
    if (sloupec_ != kPoradiSeznamu)
        ZapisDoLogu("Tabulka metrik seřazena podle sloupce " + std::string(kNazvySloupcu[sloupec_]) + " (" +
                    std::to_string(soubory_.size()) + " řádků): " + Desetinne(ms, 2) + " ms");
}

void TModelMetrik::Preusporadej()
{
    const std::size_t n = soubory_.size();
    poradi_.resize(n);
    // The identity is the list order, which is also the result for kPoradiSeznamu.
    for (std::size_t i = 0; i < n; ++i) poradi_[i] = int(i);
    if (sloupec_ == Nazev) {
        // stable_sort keeps list order among equal names.
        std::stable_sort(poradi_.begin(), poradi_.end(), [&](int a, int b) {
            return sestupne_ ? soubory_[std::size_t(b)].second < soubory_[std::size_t(a)].second
                             : soubory_[std::size_t(a)].second < soubory_[std::size_t(b)].second;
        });
    } else if (sloupec_ != kPoradiSeznamu) {
        // The keys once, then a sort of plain numbers, whichever the
        // direction: figures in arcseconds, then those left in pixels (no
        // scale to compare them by), then the rows without one.
        std::vector<double> klic(n);
        // Group 2 means no figure; it stays 2 for missing results and NaN keys.
        std::vector<std::uint8_t> skupina(n, 2);
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t z = soubory_[i].first;
            // A record index outside the controller's records counts as having no result.
            const auto& v = z >= 0 && std::size_t(z) < zaznamy_.size() ? zaznamy_[std::size_t(z)].vysledek
                                                                       : std::optional<TVysledekMetrik>();
            klic[i] = v ? HodnotaVTabulce(*v, sloupec_) : std::numeric_limits<double>::quiet_NaN();
            // The bool gives group 0 for figures shown in arcseconds or in columns never
            // converted, and 1 for FWHM/HFR left in pixels in arcsecond mode. E.g. FWHM sorted
            // descending: a file with scale 1.2 (group 0) comes before one without WCS (1), then
            // an unmeasured one (2).
            if (!std::isnan(klic[i])) skupina[i] = obloukove_ && Uhlovy(sloupec_) && !VObloukovych(*v, sloupec_);
        }
        std::stable_sort(poradi_.begin(), poradi_.end(), [&](int a, int b) {
            // The group is compared before the direction, so groups 1 and 2 stay last in both
            // directions.
            if (skupina[std::size_t(a)] != skupina[std::size_t(b)]) return skupina[std::size_t(a)] < skupina[std::size_t(b)];
            const double x = klic[std::size_t(a)], y = klic[std::size_t(b)];
            return sestupne_ ? y < x : x < y;
        });
    }
    radekPozice_.assign(n, 0);
    // Inverse of poradi_: list position to view row.
    for (std::size_t r = 0; r < n; ++r) radekPozice_[std::size_t(poradi_[r])] = int(r);
}

int TModelMetrik::PoziceRadku(int radek) const
{
    // Out-of-range rows give -1, which data() treats as no row.
    return radek >= 0 && std::size_t(radek) < poradi_.size() ? poradi_[std::size_t(radek)] : -1;
}

int TModelMetrik::RadekPozice(int pozice) const
{
    return pozice >= 0 && std::size_t(pozice) < radekPozice_.size() ? radekPozice_[std::size_t(pozice)] : -1;
}

std::int32_t TModelMetrik::ZaznamPozice(int pozice) const
{
    // -1 for a position outside the list.
    return pozice >= 0 && std::size_t(pozice) < soubory_.size() ? soubory_[std::size_t(pozice)].first : -1;
}

// A flat table: any valid parent has no children.
int TModelMetrik::rowCount(const QModelIndex& rodic) const { return rodic.isValid() ? 0 : int(soubory_.size()); }

int TModelMetrik::columnCount(const QModelIndex& rodic) const { return rodic.isValid() ? 0 : kSloupcu; }

QVariant TModelMetrik::data(const QModelIndex& index, int role) const
{
    const int pozice = PoziceRadku(index.row());
    if (pozice < 0) return {};
    const auto& [zaznam, nazev] = soubory_[std::size_t(pozice)];
    const TZaznamTabulky* z =
        zaznam >= 0 && std::size_t(zaznam) < zaznamy_.size() ? &zaznamy_[std::size_t(zaznam)] : nullptr;
    // Null until the record has a result.
    const TVysledekMetrik* v = z && z->vysledek ? &*z->vysledek : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == Nazev) return nazev;
        // Figures are blank until measured; the name column always shows.
        if (!v || !v->zmereno) return {};
        return Pole(*v, index.column());
    case Qt::TextAlignmentRole:
        return index.column() == Nazev ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                       : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::ToolTipRole: {
        if (!v) return Cestina() ? QStringLiteral("Dosud nezměřeno") : QStringLiteral("Not measured yet");
        if (!v->zmereno)
            return (Cestina() ? QStringLiteral("Nezměřeno: ") : QStringLiteral("Not measured: ")) +
                   QString::fromStdString(v->duvod);
        QStringList radky;
        if (!z->porusena.empty())
            radky << (Cestina() ? QStringLiteral("Porušuje: ") : QStringLiteral("Breaks: ")) +
                         QString::fromStdString(TextVerdiktu(z->porusena, pravidla_));
        if (const QString meritko = PopisMeritka(*v, index.column()); !meritko.isEmpty()) radky << meritko;
        // No lines means no tooltip at all.
        return radky.isEmpty() ? QVariant() : QVariant(radky.join(QLatin1Char('\n')));
    }
    case Qt::BackgroundRole:
        // Rows that break a rule get a light red background; in the foreground their dark red wins
        // over the grey of unmeasured rows.
        if (z && !z->porusena.empty()) return QBrush(QColor(255, 205, 205));
        return {};
    case Qt::ForegroundRole:
        if (z && !z->porusena.empty()) return QBrush(QColor(150, 0, 0));
        if (v && !v->zmereno) return QBrush(QColor(130, 130, 130));
        return {};
    default: return {};
    }
}

QVariant TModelMetrik::headerData(int sekce, Qt::Orientation smer, int role) const
{
    if (smer != Qt::Horizontal || role != Qt::DisplayRole || sekce < 0 || sekce >= kSloupcu) return {};
    static const char* const kCesky[kSloupcu] = {"Název", "Hvězdy", "FWHM", "HFR",
                                                 "Excentricita", "Pozadí", "Šum", "Medián"};
    const QString nazev = Cestina() ? QString::fromUtf8(kCesky[sekce]) : QString::fromLatin1(kNazvySloupcu[sekce]);
    // The ″ mark shows which headers are in arcseconds.
    return obloukove_ && Uhlovy(sekce) ? nazev + QStringLiteral(" (″)") : nazev;
}

} // namespace kveldor
