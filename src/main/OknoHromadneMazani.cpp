/*
 * A modal dialog that runs one bulk move for each call to SpustHromadneMazani, which resets the
 * state and blocks in exec(). OK, by button or Enter, starts a QThread running Mer. Mer measures
 * the reference first, then every other file, and posts each result to the GUI thread. There
 * PrevezmiMereni lists the result, judges it against the reference with Posud and collects the
 * positions to move. When the thread ends, MereniSkonceno moves them through Presun unless the run
 * was cancelled or the reference failed. While muzeZavrit_ is false a run is under way: Cancel,
 * Escape and the close box then only set preruseno_, which the thread checks between files.
 */
#include "OknoHromadneMazani.h"
#include "PosliDoVlakna.h"

#include "engine/Posudek.h"
#include "engine/PresunSouboru.h"
#include "formats/NacteniSouboru.h"
#include "formats/pripony.h"
#include "support/UkazatelPrubehu.h"
#include "support/jazyk.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

namespace kveldor {

namespace {


// A cached entry stands for a measurement of its file.
TMereniSouboru MereniZCache(const std::string& nazev, const TStatistikySouboru& statistiky)
{
    // No file is read: the cached statistics stand in, with the kind taken from the name and every
    // other field at its default.
    TMereniSouboru mereni;
    mereni.druh = DruhPodleJmena(nazev);
    mereni.statistiky = statistiky;
    return mereni;
}

// Whether the figure is formatted as a whole number follows the file's CelaCisla flag.
QString Hodnota(double v, const TStatistikySouboru& s) { return QString::fromStdString(FormatujHodnotu(v, s.CelaCisla)); }

bool Cestina() { return ui::IndexJazyka == ui::kCestina; }

} // namespace

Tfrm_HromadneMazani::Tfrm_HromadneMazani(double meritkoUI, QWidget* rodic) : QDialog(rodic), meritkoUI_(meritkoUI)
{
    setObjectName(QStringLiteral("frm_HromadneMazani"));
    setModal(true);
    auto* sloupec = new QVBoxLayout(this);
    auto* radek = new QHBoxLayout;
    lbl_tolerance = new QLabel(this);
    lbl_tolerance->setObjectName(QStringLiteral("lbl_tolerance"));
    SpinEditEx1 = new QSpinBox(this);
    SpinEditEx1->setObjectName(QStringLiteral("SpinEditEx1"));
    // Tolerance in percent, 0 to 99, with 5 as the default.
    SpinEditEx1->setRange(0, 99);
    SpinEditEx1->setValue(5);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter is the window's own key: it starts a run only while OK is enabled.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    radek->addWidget(lbl_tolerance);
    radek->addWidget(SpinEditEx1);
    radek->addWidget(new QLabel(QStringLiteral("%"), this));
    radek->addStretch(1);
    radek->addWidget(BitBtn1);
    radek->addWidget(BitBtn2);
    sloupec->addLayout(radek);
    lbl_vysledek = new QLabel(this);
    lbl_vysledek->setObjectName(QStringLiteral("lbl_vysledek"));
    lbl_vysledek->setAlignment(Qt::AlignCenter);
    sloupec->addWidget(lbl_vysledek);
    auto* Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Height of the progress strip, scaled by the UI factor like the window sizes.
    Panel2->setFixedHeight(int(std::lround(8 * meritkoUI_)));
    auto* pruh = new QHBoxLayout(Panel2);
    pruh->setContentsMargins(0, 0, 0, 0);
    UkazatelMazani = new ui::TUkazatelPrubehu(Panel2);
    UkazatelMazani->setObjectName(QStringLiteral("UkazatelMazani"));
    UkazatelMazani->Maximum = 100;
    pruh->addWidget(UkazatelMazani);
    sloupec->addWidget(Panel2);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    sloupec->addWidget(ListBox1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_HromadneMazani::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_HromadneMazani::BitBtn2Click);
    connect(&ui::OznameniJazyka(), &ui::TOznameniJazyka::zmenen, this, &Tfrm_HromadneMazani::PrelozPopisky);
    PrelozPopisky();
    // Small at first: the result list is hidden until a run starts.
    resize(int(std::lround(460 * meritkoUI_)), int(std::lround(100 * meritkoUI_)));
}

Tfrm_HromadneMazani::~Tfrm_HromadneMazani()
{
    // Mer runs on members of this object, so the destructor asks it to stop and waits; the wait
    // lasts until the file being measured is done.
    preruseno_ = true;
    if (vlakno_) vlakno_->wait();
}

void Tfrm_HromadneMazani::PrelozPopisky()
{
    setWindowTitle(ui::Text(ui::kTextHromadneMazani));
    lbl_tolerance->setText(ui::Text(ui::kTextTolerance));
    BitBtn1->setText(QStringLiteral("OK"));
    BitBtn2->setText(ui::Text(ui::kTextZrusit));
}

TVysledekHromadnehoMazani Tfrm_HromadneMazani::SpustHromadneMazani(TVstupHromadnehoMazani vstup)
{
    vstup_ = std::move(vstup);
    vysledek_ = {};
    kPresunu_.clear();
    reference_ = {};
    UkazatelMazani->Maximum = 100;
    UkazatelMazani->NastavPozici(0);
    // OK is enabled only when the reference position lies inside the list, so BitBtn1Click never
    // indexes past nazvy; an empty list cannot be run.
    BitBtn1->setEnabled(vstup_.reference < vstup_.nazvy.size());
    SpinEditEx1->setEnabled(true);
    lbl_vysledek->clear();
    muzeZavrit_ = true;
    preruseno_ = false;
    ListBox1->clear();
    ListBox1->hide();
    resize(width(), int(std::lround(100 * meritkoUI_)));
    // Blocks until the dialog closes; the result is then moved out to the caller.
    exec();
    return std::move(vysledek_);
}

void Tfrm_HromadneMazani::BitBtn1Click()
{
    // Enter while OK is disabled or a run is under way does nothing.
    if (!BitBtn1->isEnabled() || !muzeZavrit_) return;
    muzeZavrit_ = false;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    BitBtn1->setEnabled(false);
    SpinEditEx1->setEnabled(false);
    // Read once; the spin box is disabled, so the tolerance stays fixed for the run.
    procenta_ = SpinEditEx1->value();
    // The bar counts list positions, 0 to the number of files.
    UkazatelMazani->Maximum = std::int32_t(vstup_.nazvy.size());
    lbl_vysledek->setText(QString::fromStdString(vstup_.nazvy[vstup_.reference]));
    ListBox1->show();
    resize(width(), int(std::lround(468 * meritkoUI_)));
    vlakno_ = QThread::create([this] { Mer(); });
    // finished arrives through the event queue, so MereniSkonceno runs on the GUI thread.
    connect(vlakno_, &QThread::finished, this, &Tfrm_HromadneMazani::MereniSkonceno, Qt::QueuedConnection);
    vlakno_->start();
}

void Tfrm_HromadneMazani::BitBtn2Click()
{
    // Idle: closes with reject. During a run: only asks the thread to stop.
    if (muzeZavrit_) reject();
    else preruseno_ = true;
}

void Tfrm_HromadneMazani::keyPressEvent(QKeyEvent* udalost)
{
    // Escape and Enter go through the button handlers, so they obey the same guards as the
    // buttons.
    switch (udalost->key()) {
    case Qt::Key_Escape: BitBtn2Click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: BitBtn1Click(); return;
    default: QDialog::keyPressEvent(udalost);
    }
}

void Tfrm_HromadneMazani::closeEvent(QCloseEvent* udalost)
{
    if (muzeZavrit_) {
        QDialog::closeEvent(udalost);
        return;
    }
    // The close box asks the run to stop; the window closes when it has.
    preruseno_ = true;
    udalost->ignore();
}

void Tfrm_HromadneMazani::Mer()
{
    // A pool of its own: no other thread drives it while the run measures.
    TVlaknaPrepoctu pool{"hromadne_mazani"};
    // At least one worker, even when vlaken is 0.
    for (unsigned i = 0; i < std::max(1u, vstup_.vlaken); ++i) pool.PridejNove();
    TMeric meric(pool);
    const auto zmer = [&](std::size_t i) {
        const std::string& nazev = vstup_.nazvy[i];
        // A cache entry valid for this RAW mode stands in for a measurement; SER files are always
        // read.
        if (vstup_.statistiky[i].PlatiPro(vstup_.nahledRaw, 1) && !JeSer(nazev))
            return MereniZCache(nazev, vstup_.statistiky[i]);
        return meric.Zmer((vstup_.adresar / nazev).string(), vstup_.nahledRaw);
    };
    // The reference comes first so that every later verdict has something to compare with.
    const TMereniSouboru reference = zmer(vstup_.reference);
    PosliDoVlakna(this, [this, reference] { PrevezmiMereni(vstup_.reference, reference); });
    // If the reference could not be measured, no other file is read and MereniSkonceno moves
    // nothing.
    if (!reference.Zmereno()) return;
    // The stop request is checked before each file, so a cancel waits for the file in progress;
    // the reference itself cannot be cancelled.
    for (std::size_t i = 0; i < vstup_.nazvy.size() && !preruseno_; ++i) {
        if (i == vstup_.reference) continue;
        TMereniSouboru mereni = zmer(i);
        PosliDoVlakna(this, [this, i, mereni = std::move(mereni)] { PrevezmiMereni(i, mereni); });
    }
}

void Tfrm_HromadneMazani::RadekReference(const TMereniSouboru& reference, int procenta)
{
    const TStatistikySouboru& s = reference.statistiky;
    const TVysledekMedianu& v = s.Hodnoty;
    const double mediany[3] = {v.MedianR, v.MedianG, v.MedianB};
    const char* kanaly[3] = {"R", "G", "B"};
    // Three lines per channel present: the median and its lower and upper bounds at this
    // tolerance.
    for (unsigned k = 0; k < s.Kanalu(); ++k) {
        const TMeze meze = MezeMedianu(mediany[k], procenta);
        ListBox1->addItem(ui::Text(ui::kTextHodnotaMedianu) + QStringLiteral(" %1: %2").arg(QLatin1String(kanaly[k]), Hodnota(mediany[k], s)));
        ListBox1->addItem(QStringLiteral("-%1%: %2").arg(procenta).arg(Hodnota(meze.dolni, s)));
        ListBox1->addItem(QStringLiteral("+%1%: %2").arg(procenta).arg(Hodnota(meze.horni, s)));
    }
}

void Tfrm_HromadneMazani::PrevezmiMereni(std::size_t pozice, TMereniSouboru mereni)
{
    const QString nazev = QString::fromStdString(vstup_.nazvy[pozice]);
    lbl_vysledek->setText(nazev);
    // The bar shows the list position of the latest result.
    UkazatelMazani->NastavPozici(int(pozice));
    const bool zCache = vstup_.statistiky[pozice].PlatiPro(vstup_.nahledRaw, 1);
    // Only fresh measurements go into namerene, so the caller stores just the new cache entries;
    // the cache test repeats the one in Mer.
    if (mereni.Zmereno() && !zCache) vysledek_.namerene.emplace_back(pozice, mereni.statistiky);
    if (pozice == vstup_.reference) {
        // Kept for the Posud calls on later results; Mer posts the reference's result before any
        // other.
        reference_ = mereni;
        if (mereni.Zmereno()) {
            RadekReference(mereni, procenta_);
        } else {
            // The failure line gives both the reference reason and the file's own reason.
            ListBox1->addItem(nazev + QStringLiteral(": ") +
                              QString::fromStdString(TextDuvodu(TDuvod::ReferenceNezmerena, mereni, ui::JazykJadra(ui::IndexJazyka))) +
                              QStringLiteral(" (") +
                              QString::fromStdString(TextDuvodu(mereni.duvod, mereni, ui::JazykJadra(ui::IndexJazyka))) +
                              QStringLiteral(")"));
        }
        return;
    }
    // Posud compares against the stored reference at the tolerance fixed when OK was pressed.
    const TPosudek posudek = Posud(reference_, mereni, procenta_);
    QString radek = nazev + QStringLiteral(":");
    if (mereni.Zmereno()) {
        const TStatistikySouboru& s = mereni.statistiky;
        const double mediany[3] = {s.Hodnoty.MedianR, s.Hodnoty.MedianG, s.Hodnoty.MedianB};
        const char* kanaly[3] = {"R", "G", "B"};
        for (unsigned k = 0; k < s.Kanalu(); ++k)
            radek += QStringLiteral("%1 %2 = %3").arg(k ? QStringLiteral(",") : QString(), QLatin1String(kanaly[k]), Hodnota(mediany[k], s));
    }
    // An uncompared file shows its reason and is never moved; only Presunout queues it.
    if (posudek.verdikt == TVerdikt::Neporovnano) {
        radek += QStringLiteral(" — ") +
                 QString::fromStdString(TextDuvodu(posudek.duvod, mereni, ui::JazykJadra(ui::IndexJazyka)));
    } else if (posudek.verdikt == TVerdikt::Presunout) {
        kPresunu_.push_back(pozice);
        radek += Cestina() ? QStringLiteral(" → přesunout") : QStringLiteral(" → move");
    }
    ListBox1->addItem(radek);
    ListBox1->scrollToBottom();
}

void Tfrm_HromadneMazani::MereniSkonceno()
{
    // The thread object is deleted later, and the pointer is cleared so the destructor does not
    // wait on it.
    vlakno_->deleteLater();
    vlakno_ = nullptr;
    // A cancelled run moves nothing, not even files already judged.
    if (!preruseno_ && reference_.Zmereno()) Presun();
    QGuiApplication::restoreOverrideCursor();
    muzeZavrit_ = true;
    // A cancelled run closes the window; a finished one stays open to show its results.
    if (preruseno_) reject();
}

void Tfrm_HromadneMazani::Presun()
{
    const Jazyk jazyk = ui::JazykJadra(ui::IndexJazyka);
    std::size_t nepresunuto = 0;
    // The directory is recorded for undo; every attempted file, failed ones included, is added to
    // the step.
    vysledek_.krok.adresar = vstup_.adresar;
    for (std::size_t pozice : kPresunu_) {
        const std::string& nazev = vstup_.nazvy[pozice];
        const TPresun presun = PresunDoSmazanych(vstup_.adresar, nazev, jazyk);
        vysledek_.krok.Pridej(nazev, presun);
        if (!presun.presunut) {
            ++nepresunuto;
            // Failed moves are listed with their error and counted.
            ListBox1->addItem(QString::fromStdString(nazev + ": " + presun.chyba));
            continue;
        }
        vysledek_.presunute.push_back(nazev);
        // Companion files that stayed behind are listed with their reason.
        for (const auto& [doprovodny, duvod] : presun.zustaly)
            ListBox1->addItem(QString::fromStdString(nazev + ": " + doprovodny + " — " + duvod));
    }
    vysledek_.nepresunuto = nepresunuto;
    // The bar is full once the moves are done, whatever their outcome.
    UkazatelMazani->NastavPozici(UkazatelMazani->Maximum);
    QString text = ui::Text(ui::kTextPresunuto) + QStringLiteral(": %1").arg(vysledek_.presunute.size());
    if (nepresunuto) text += (Cestina() ? QStringLiteral(", nepřesunuto: %1") : QStringLiteral(", not moved: %1")).arg(nepresunuto);
    lbl_vysledek->setText(text);
    ListBox1->scrollToBottom();
}

} // namespace kveldor
