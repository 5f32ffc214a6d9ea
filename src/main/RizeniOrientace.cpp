/*
 * Builds the rotation button and its menu, and turns the current image's samples and its sky map
 * together. Each menu item pairs an operation on the samples with the angle and mirror flag it
 * records. ZmenOrientaci runs the operation and, only when it changed the samples, folds the step
 * into orientace_ and tells the window. Proved gives every operation the same frame: nothing
 * without a file, then the hourglass, the samples first and the sky map after them. PoNacteni
 * replays orientace_ on a newly loaded file when "apply to all" is checked; otherwise it resets
 * orientace_ and may undo the EXIF turn.
 */
#include "RizeniOrientace.h"

#include "StrazPrace.h"

#include "formats/NebeSnimku.h"
#include "support/Nastaveni.h"
#include "support/Popisky.h"
#include "support/jazyk.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

namespace kveldor {

namespace {

// Hourglass for one operation on the samples, shown before the work starts.
class Hodiny {
public:
    // prace_ lives as long as the hourglass, so the work it holds spans the whole operation;
    // ZpracujUdalosti is called after the cursor is set.
    explicit Hodiny(TStrazPrace& straz) : prace_(straz)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        straz.ZpracujUdalosti();
    }
    ~Hodiny() { QApplication::restoreOverrideCursor(); }
    // Copies are deleted because each object restores the override cursor once; a copy would
    // restore it a second time.
    Hodiny(const Hodiny&) = delete;
    Hodiny& operator=(const Hodiny&) = delete;

private:
    const TStrazPrace::TPrace prace_;
};

} // namespace

TRizeniOrientace::TRizeniOrientace(TOknoOrientace& okno, TStavSnimku& snimek, TNebeSnimku& nebe, TStrazPrace& straz,
                                   RozdelovacPrace& vlakna, QWidget& rodic)
    : QObject(&rodic), okno_(okno), snimek_(snimek), nebe_(nebe), straz_(straz), vlakna_(vlakna), rodic_(rodic)
{
}

QToolButton* TRizeniOrientace::VytvorTlacitko(QWidget* rodic)
{
    tl_rotace_obrazu = new QToolButton(rodic);
    tl_rotace_obrazu->setText(QStringLiteral("\u21bb"));
    // The menu is parented to the host widget, not to the button.
    kont_rotace_obrazu = new QMenu(&rodic_);
    mi_doleva = kont_rotace_obrazu->addAction(QString());
    mi_doprava = kont_rotace_obrazu->addAction(QString());
    mi_otoc_180 = kont_rotace_obrazu->addAction(QString());
    mi_horizontalne = kont_rotace_obrazu->addAction(QString());
    mi_vertikalne = kont_rotace_obrazu->addAction(QString());
    kont_rotace_obrazu->addSeparator();
    mi_aplikuj_na_vsechny = kont_rotace_obrazu->addAction(QString());
    mi_ignoruj_otaceni_z_exifu = kont_rotace_obrazu->addAction(QString());
    // Only the two settings are checkable; the five turns are plain actions.
    mi_aplikuj_na_vsechny->setCheckable(true);
    mi_ignoruj_otaceni_z_exifu->setCheckable(true);
    for (auto [polozka, jmeno] : std::initializer_list<std::pair<QObject*, const char*>>{
             {tl_rotace_obrazu, "tl_rotace_obrazu"}, {mi_doleva, "mi_doleva"}, {mi_doprava, "mi_doprava"},
             {mi_otoc_180, "mi_otoc_180"}, {mi_horizontalne, "mi_horizontalne"}, {mi_vertikalne, "mi_vertikalne"},
             {mi_aplikuj_na_vsechny, "mi_aplikuj_na_vsechny"},
             {mi_ignoruj_otaceni_z_exifu, "mi_ignoruj_otaceni_z_exifu"}})
        polozka->setObjectName(QLatin1String(jmeno));

    // The menu opens just under the button's lower-left corner.
    connect(tl_rotace_obrazu, &QToolButton::clicked, this, [this] {
        kont_rotace_obrazu->popup(tl_rotace_obrazu->mapToGlobal(QPoint(0, tl_rotace_obrazu->height())));
    });
    // Each item goes through ZmenOrientaci with the step it records: the mirrors record angle 0
    // with a mirror flag, and the turns record no mirror.
    const auto pripoj = [this](QAction* polozka, std::function<bool()> operace, std::int16_t uhel,
                               std::uint8_t zrcadleni) {
        connect(polozka, &QAction::triggered, this,
                [this, operace, uhel, zrcadleni] { ZmenOrientaci(operace, uhel, zrcadleni); });
    };
    // Rotuj(0) is the left turn (-90) and Rotuj(1) the right one (90); PoNacteni relies on the
    // same pairing.
    pripoj(mi_doleva, [this] { return Rotuj(0); }, -90, kBezZrcadleni);
    pripoj(mi_doprava, [this] { return Rotuj(1); }, 90, kBezZrcadleni);
    pripoj(mi_otoc_180, [this] { return Rotuj180(); }, 180, kBezZrcadleni);
    pripoj(mi_horizontalne, [this] { return PrevratHorizontalne(); }, 0, kZrcadleniHorizontalni);
    pripoj(mi_vertikalne, [this] { return PrevratVertikalne(); }, 0, kZrcadleniVertikalni);
    // While "apply to all" is on, the EXIF setting is disabled, because PoNacteni then replays the
    // remembered steps and never reaches the EXIF branch.
    connect(mi_aplikuj_na_vsechny, &QAction::triggered, this,
            [this] { mi_ignoruj_otaceni_z_exifu->setEnabled(!mi_aplikuj_na_vsechny->isChecked()); });
    return tl_rotace_obrazu;
}

void TRizeniOrientace::NastavPopisky()
{
    ui::PouzijPopisky({
        {mi_doprava, ui::kTextOtocDoprava},
        {mi_doleva, ui::kTextOtocDoleva},
        {mi_horizontalne, ui::kTextPrevratHorizontalne},
        {mi_vertikalne, ui::kTextPrevratVertikalne},
        {mi_otoc_180, ui::kTextOtocO180},
        {mi_aplikuj_na_vsechny, ui::kTextAplikovatNaVsechnySnimky},
        {mi_ignoruj_otaceni_z_exifu, ui::kTextIgnorovatOtoceniZExifu},
    });
}

void TRizeniOrientace::NastavIkony()
{
    // Icons come from the resource path :/ikony/<name>.png.
    for (auto [polozka, jmeno] : std::initializer_list<std::pair<QAction*, const char*>>{
             {mi_ignoruj_otaceni_z_exifu, "SKRYJ"}, {mi_doleva, "ROT_VLEVO"}, {mi_doprava, "ROT_VPRAVO"},
             {mi_otoc_180, "ROT_180"}, {mi_horizontalne, "ZRCADLO_H"}, {mi_vertikalne, "ZRCADLO_V"},
             {mi_aplikuj_na_vsechny, "VSEM"}})
        polozka->setIcon(QIcon(QStringLiteral(":/ikony/%1.png").arg(QLatin1String(jmeno))));
}

void TRizeniOrientace::PouzijNastaveni(const ui::TNastaveni& nastaveni)
{
    // The stored flag exif_rotace is the "ignore EXIF turn" check state.
    mi_ignoruj_otaceni_z_exifu->setChecked(nastaveni.exif_rotace);
}

void TRizeniOrientace::UlozNastaveni(ui::TNastaveni& nastaveni) const
{
    nastaveni.exif_rotace = mi_ignoruj_otaceni_z_exifu->isChecked();
}

void TRizeniOrientace::ZmenOrientaci(const std::function<bool()>& operace, std::int16_t uhel, std::uint8_t zrcadleni)
{
    // When the operation made no change, orientace_ and the window are left as they were.
    if (!operace()) return;
    AktualizujOrientaci(orientace_, uhel, zrcadleni);
    okno_.OrientaceZmenena(uhel, zrcadleni);
}

bool TRizeniOrientace::Proved(const std::function<bool()>& vzorky, const std::function<void()>& nebe)
{
    // With no file loaded nothing turns and no hourglass shows.
    if (snimek_.DruhSouboru == kDruhZadny) return false;
    const Hodiny hodiny(straz_);
    // If the samples did not turn, the sky map is left alone, so the two stay in step.
    if (!vzorky()) return false;
    nebe();
    return true;
}

bool TRizeniOrientace::Rotuj(int smer)
{
    // The size is taken before the samples turn, and the sky lambda runs afterwards with the size
    // from before the turn.
    const std::uint32_t w = snimek_.SirkaSnimku, h = snimek_.VyskaSnimku;
    return Proved([&] { return RotujObraz(snimek_, smer, vlakna_); },
                  [&] {
                      nebe_.Mapa().PoOtoceni(smer, w, h);
                      okno_.RozmeryZmeneny();
                  });
}

bool TRizeniOrientace::Rotuj180()
{
    return Proved([&] { return RotujObraz180(snimek_, vlakna_); },
                  [&] { nebe_.Mapa().PoOtoceni180(snimek_.SirkaSnimku, snimek_.VyskaSnimku); });
}

bool TRizeniOrientace::PrevratHorizontalne()
{
    return Proved([&] { return kveldor::PrevratHorizontalne(snimek_, vlakna_); },
                  [&] { nebe_.Mapa().PoPrevraceniHorizontalne(snimek_.SirkaSnimku); });
}

bool TRizeniOrientace::PrevratVertikalne()
{
    return Proved([&] { return kveldor::PrevratVertikalne(snimek_, vlakna_); },
                  [&] { nebe_.Mapa().PoPrevraceniVertikalne(snimek_.VyskaSnimku); });
}

void TRizeniOrientace::PoNacteni()
{
    // A kDruhSer file takes the reset path below, even with "apply to all" on.
    if (mi_aplikuj_na_vsechny->isChecked() && snimek_.DruhSouboru != kDruhSer) {
        // Angle 90 replays as a right turn and 270 as a left one; any other angle, 0 included,
        // adds no turn.
        switch (orientace_.UhelOtoceni) {
        case 90: Rotuj(1); break;
        case 180: Rotuj180(); break;
        case 270: Rotuj(0); break;
        default: break;
        }
        // These calls bypass ZmenOrientaci, so orientace_ keeps the remembered steps and the
        // window is not told. Only one mirror is replayed, the horizontal one if both flags are
        // set.
        if (orientace_.PrevracenoHorizontalne)
            PrevratHorizontalne();
        else if (orientace_.PrevracenoVertikalne)
            PrevratVertikalne();
        return;
    }
    // The new samples carry no turn of ours: a remembered angle would turn
    // the colour-filter pattern of a file that was never turned.
    orientace_ = TOrientace{};
    if (!mi_ignoruj_otaceni_z_exifu->isChecked()) return;
    // LibRaw turns by the camera's orientation; turning back gives the
    // sensor's own. The embedded preview is turned the same way.
    if (snimek_.OrientaceExif == 6) Rotuj(0);
    if (snimek_.OrientaceExif == 8) Rotuj(1);
}

} // namespace kveldor
