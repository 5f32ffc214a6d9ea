/*
 * Keeps one record per folder entry and fills the records with thumbnails made by runs handed to
 * TPredavaniNahledu. ObnovNahledy builds a run from a snapshot of the files and settings. The
 * nested receiver packs each result and posts it to the owner, and Prevezmi files it into its
 * record. Two counters guard the records: slozka_ drops results of a folder read earlier, and the
 * per-record run numbers drop results read before a rewrite or older than the picture held.
 * NovaSlozka sizes the records, so it comes before any run whose Zaznam indices refer to them.
 */
#include "RizeniNahledu.h"

#include "PosliDoVlakna.h"
#include "hlavni.h"

#include "formats/NacteniSouboru.h"
#include "support/jazyk.h"

#include <QStringList>

namespace kveldor {

// Runs on the worker and controller threads: it only posts to the GUI
// thread. The owner stops every run before it goes, so no post outlives it.
class TRizeniNahledu::Prijem final : public PrijemceNahledu {
public:
    // `slozka` is the folder count when the run was built; Prevezmi compares it with the current
    // count.
    Prijem(TRizeniNahledu* rizeni, std::uint64_t slozka) : rizeni_(rizeni), slozka_(slozka) {}
    // The picture is copied into an image of its own here, on the worker,
    // which keeps its bitmap for the next thumbnail.
    void Hotov(TVysledekNahledu& vysledek) override
    {
        // Null samples mark a file that gave no thumbnail: no picture is copied then, and Prevezmi
        // derives Chybny from the same null.
        THotovyNahled n{vysledek.Beh, vysledek.Zaznam, vysledek.Vzorky, vysledek.Selhani,
                        vysledek.Vzorky ? ObrazBitmapy(vysledek.Obrazek).copy() : QImage()};
        // The packed result is moved into the posted lambda, so the copied picture travels with
        // the post.
        PosliDoVlakna(rizeni_, [r = rizeni_, s = slozka_, n = std::move(n)] { r->Prevezmi(s, n); });
    }
    void Konec(std::uint64_t beh, bool) override
    {
        // The second argument is ignored; KonecBehu only asks whether this is the latest run.
        PosliDoVlakna(rizeni_, [r = rizeni_, beh] { r->KonecBehu(beh); });
    }

private:
    TRizeniNahledu* rizeni_;
    std::uint64_t slozka_;
};

TRizeniNahledu::TRizeniNahledu(TPredavaniNahledu& predavani, QObject* rodic) : QObject(rodic), predavani_(predavani)
{
}

TRizeniNahledu::~TRizeniNahledu() { predavani_.Zastav(); }

void TRizeniNahledu::NovaSlozka(std::size_t zaznamu)
{
    // Stopping comes before the count changes. Results already posted for the old folder still
    // arrive, but the slozka check in Prevezmi drops them.
    predavani_.Zastav();
    ++slozka_;
    // Each record starts empty with both run numbers at 0, so a result from any run may fill it.
    zaznamy_.assign(zaznamu, TZaznam{});
    hotovo_ = celkem_ = 0;
}

void TRizeniNahledu::ObnovNahledy(const std::vector<TSoubor>& soubory, int prvni, TNastaveniNahledu nastaveni)
{
    auto beh = std::make_shared<TBehNahledu>();
    beh->Ulohy.reserve(soubory.size());
    auto pridej = [&](const TSoubor& s) {
        // Files whose Zaznam lies outside the records are skipped, so celkem_ counts only jobs
        // that can land in a record.
        if (s.Zaznam < 0 || std::size_t(s.Zaznam) >= zaznamy_.size()) return;
        beh->Ulohy.push_back({s.Zaznam, s.Cesta, zaznamy_[std::size_t(s.Zaznam)].Vzorky});
    };
    // Position `prvni` is queued first, and the loop skips it so it is not queued twice. Example:
    // three files with prvni 1 give the order 1, 0, 2.
    if (prvni >= 0 && std::size_t(prvni) < soubory.size()) pridej(soubory[std::size_t(prvni)]);
    for (std::size_t i = 0; i < soubory.size(); ++i)
        if (int(i) != prvni) pridej(soubory[i]);
    beh->Nastaveni = std::move(nastaveni);
    beh->Prijemce = std::make_shared<Prijem>(this, slozka_);
    hotovo_ = 0;
    celkem_ = int(beh->Ulohy.size());
    // Spust's return value becomes the latest run's number; progress and the end signal are
    // reported only for that number.
    posledniBeh_ = predavani_.Spust(std::move(beh));
    emit Prubeh(hotovo_, celkem_);
}

void TRizeniNahledu::ZastavNahledy() { predavani_.Zastav(); }

void TRizeniNahledu::Zapomen(std::int32_t zaznam)
{
    if (zaznam < 0 || std::size_t(zaznam) >= zaznamy_.size()) return;
    TZaznam& z = zaznamy_[std::size_t(zaznam)];
    z = TZaznam{};
    // Any result from a run up to the latest one is now refused. Example: with latest run 7 this
    // stores 8, so late results of run 7 are dropped.
    z.PlatiOdBehu = posledniBeh_ + 1; // this controller alone numbers the runs
}

const QImage* TRizeniNahledu::Obrazek(std::int32_t zaznam) const
{
    if (zaznam < 0 || std::size_t(zaznam) >= zaznamy_.size()) return nullptr;
    const QImage& obrazek = zaznamy_[std::size_t(zaznam)].Obrazek;
    // A record without a picture holds a null QImage, and the caller gets nullptr instead.
    return obrazek.isNull() ? nullptr : &obrazek;
}

bool TRizeniNahledu::Chybny(std::int32_t zaznam) const
{
    return zaznam >= 0 && std::size_t(zaznam) < zaznamy_.size() && zaznamy_[std::size_t(zaznam)].Chybny;
}

QString TRizeniNahledu::PopisChyby(std::int32_t zaznam) const
{
    if (!Chybny(zaznam)) return {};
    const TSelhaniNahledu& selhani = zaznamy_[std::size_t(zaznam)].Selhani;
    const Jazyk jazyk = ui::JazykJadra(ui::IndexJazyka);
    QStringList radky;
    // Each part adds a line only when it is non-empty, so a broken record can still give an empty
    // text.
    if (const std::string_view zprava = ZpravaStavu(selhani.Stav, jazyk); !zprava.empty())
        radky << QString::fromUtf8(zprava.data(), qsizetype(zprava.size()));
    if (!selhani.Chyba.empty()) radky << QString::fromStdString(PopisDuvodu(selhani.Chyba, jazyk));
    return radky.join(QLatin1Char('\n'));
}

void TRizeniNahledu::Prevezmi(std::uint64_t slozka, const THotovyNahled& vysledek)
{
    if (slozka != slozka_ || vysledek.Zaznam < 0 || std::size_t(vysledek.Zaznam) >= zaznamy_.size()) return;
    TZaznam& z = zaznamy_[std::size_t(vysledek.Zaznam)];
    // Results of runs started before the rewrite are dropped whole, samples included.
    if (vysledek.Beh < z.PlatiOdBehu) return;
    // Samples do not depend on the settings: the newest kept whatever run made them.
    if (vysledek.Vzorky) z.Vzorky = vysledek.Vzorky;
    // An older run than the picture's may still refresh the samples above, but it never replaces a
    // newer picture.
    if (vysledek.Beh < z.BehObrazku) return;
    z.BehObrazku = vysledek.Beh;
    // Chybny follows the latest accepted result, so a later successful run clears it.
    z.Chybny = !vysledek.Vzorky;
    z.Selhani = vysledek.Selhani;
    z.Obrazek = vysledek.Obrazek;
    // Results of older runs still update the cell, but only the latest run's results advance the
    // count.
    if (vysledek.Beh == posledniBeh_) emit Prubeh(++hotovo_, celkem_);
    emit NahledHotov(vysledek.Zaznam);
}

void TRizeniNahledu::KonecBehu(std::uint64_t beh)
{
    // The end of a replaced run is ignored.
    if (beh == posledniBeh_) emit Konec();
}

} // namespace kveldor
