// Turning and mirroring the current image from the rotation pop-up menu, the
// orientation state that records it, and the turns the loading pipeline
// applies to a new file (the remembered orientation or the EXIF turn).
#include "hlavni.h"

#include "PlochaObrazu.h"

#include "engine/Rotace.h"
#include "engine/Vlakna.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace kveldor {

namespace {

// Hourglass for one operation on the samples, shown before the work starts.
class Hodiny {
public:
    explicit Hodiny(TStrazPrace& straz) : prace_(straz)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        straz.ZpracujUdalosti();
    }
    ~Hodiny() { QApplication::restoreOverrideCursor(); }
    Hodiny(const Hodiny&) = delete;
    Hodiny& operator=(const Hodiny&) = delete;

private:
    const TStrazPrace::TPrace prace_;
};

} // namespace

QToolButton* Tfrm_hlavni::VytvorTlacitkoRotace(QWidget* rodic)
{
    tl_rotace_obrazu = new QToolButton(rodic);
    tl_rotace_obrazu->setText(QStringLiteral("\u21bb"));
    kont_rotace_obrazu = new QMenu(this);
    mi_doleva = kont_rotace_obrazu->addAction(QString());
    mi_doprava = kont_rotace_obrazu->addAction(QString());
    mi_otoc_180 = kont_rotace_obrazu->addAction(QString());
    mi_horizontalne = kont_rotace_obrazu->addAction(QString());
    mi_vertikalne = kont_rotace_obrazu->addAction(QString());
    kont_rotace_obrazu->addSeparator();
    mi_aplikuj_na_vsechny = PridejPolozku(kont_rotace_obrazu, true);
    mi_ignoruj_otaceni_z_exifu = PridejPolozku(kont_rotace_obrazu, true);
    for (auto [polozka, jmeno] : std::initializer_list<std::pair<QObject*, const char*>>{
             {tl_rotace_obrazu, "tl_rotace_obrazu"}, {mi_doleva, "mi_doleva"}, {mi_doprava, "mi_doprava"},
             {mi_otoc_180, "mi_otoc_180"}, {mi_horizontalne, "mi_horizontalne"}, {mi_vertikalne, "mi_vertikalne"},
             {mi_aplikuj_na_vsechny, "mi_aplikuj_na_vsechny"},
             {mi_ignoruj_otaceni_z_exifu, "mi_ignoruj_otaceni_z_exifu"}})
        polozka->setObjectName(QLatin1String(jmeno));

    connect(tl_rotace_obrazu, &QToolButton::clicked, this, [this] {
        kont_rotace_obrazu->popup(tl_rotace_obrazu->mapToGlobal(QPoint(0, tl_rotace_obrazu->height())));
    });
    const auto pripoj = [this](QAction* polozka, std::function<bool()> operace, std::int16_t uhel,
                               std::uint8_t zrcadleni) {
        connect(polozka, &QAction::triggered, this,
                [this, operace, uhel, zrcadleni] { ZmenOrientaci(operace, uhel, zrcadleni); });
    };
    pripoj(mi_doleva, [this] { return RotujObraz(0); }, -90, kBezZrcadleni);
    pripoj(mi_doprava, [this] { return RotujObraz(1); }, 90, kBezZrcadleni);
    pripoj(mi_otoc_180, [this] { return RotujObraz180(); }, 180, kBezZrcadleni);
    pripoj(mi_horizontalne, [this] { return PrevratHorizontalne(); }, 0, kZrcadleniHorizontalni);
    pripoj(mi_vertikalne, [this] { return PrevratVertikalne(); }, 0, kZrcadleniVertikalni);
    connect(mi_aplikuj_na_vsechny, &QAction::triggered, this,
            [this] { mi_ignoruj_otaceni_z_exifu->setEnabled(!mi_aplikuj_na_vsechny->isChecked()); });
    return tl_rotace_obrazu;
}

void Tfrm_hlavni::ZmenOrientaci(const std::function<bool()>& operace, std::int16_t uhel, std::uint8_t zrcadleni)
{
    if (!operace()) return;
    AktualizujOrientaci(orientace_, uhel, zrcadleni);
    if (snimek_.DruhSouboru == kDruhSer) prehravacSer_.Otoc(uhel, zrcadleni); // later frames turn alike
    PrekresliObraz();
    pohled_->Prekresli();
}

bool Tfrm_hlavni::RotujObraz(int smer)
{
    if (snimek_.DruhSouboru == kDruhZadny) return false;
    const Hodiny hodiny(*straz_);
    const std::uint32_t w = snimek_.SirkaSnimku, h = snimek_.VyskaSnimku;
    if (!kveldor::RotujObraz(snimek_, smer, vlakna_.VlaknaPrepoctu)) return false;
    nebe_.Mapa().PoOtoceni(smer, w, h);
    // The bitmap takes the turned size; a failure here leaves it empty, and
    // every drawing routine then does nothing.
    zobrazeni_.VystupniBitmapa.NastavVelikost(snimek_.SirkaSnimku, snimek_.VyskaSnimku);
    ZobrazRozliseni();
    return true;
}

bool Tfrm_hlavni::RotujObraz180()
{
    if (snimek_.DruhSouboru == kDruhZadny) return false;
    const Hodiny hodiny(*straz_);
    if (!kveldor::RotujObraz180(snimek_, vlakna_.VlaknaPrepoctu)) return false;
    nebe_.Mapa().PoOtoceni180(snimek_.SirkaSnimku, snimek_.VyskaSnimku);
    return true;
}

bool Tfrm_hlavni::PrevratHorizontalne()
{
    if (snimek_.DruhSouboru == kDruhZadny) return false;
    const Hodiny hodiny(*straz_);
    if (!kveldor::PrevratHorizontalne(snimek_, vlakna_.VlaknaPrepoctu)) return false;
    nebe_.Mapa().PoPrevraceniHorizontalne(snimek_.SirkaSnimku);
    return true;
}

bool Tfrm_hlavni::PrevratVertikalne()
{
    if (snimek_.DruhSouboru == kDruhZadny) return false;
    const Hodiny hodiny(*straz_);
    if (!kveldor::PrevratVertikalne(snimek_, vlakna_.VlaknaPrepoctu)) return false;
    nebe_.Mapa().PoPrevraceniVertikalne(snimek_.VyskaSnimku);
    return true;
}

void Tfrm_hlavni::OtocPoNacteni()
{
    if (mi_aplikuj_na_vsechny->isChecked() && snimek_.DruhSouboru != kDruhSer) {
        switch (orientace_.UhelOtoceni) {
        case 90: RotujObraz(1); break;
        case 180: RotujObraz180(); break;
        case 270: RotujObraz(0); break;
        default: break;
        }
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
    if (snimek_.OrientaceExif == 6) RotujObraz(0);
    if (snimek_.OrientaceExif == 8) RotujObraz(1);
}

} // namespace kveldor
