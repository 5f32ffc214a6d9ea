// The window's side of the information panel and of the exports: the
// panel's signals, and what the view, the whole image, the checkerboard and
// a picked point hand to the saving (TUkladaniJpeg).
#include "hlavni.h"

#include "PanelInformaci.h"
#include "PlochaObrazu.h"
#include "UkladaniJpeg.h"

#include "formats/ZapisExportu.h"
#include "support/jazyk.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>

namespace kveldor {

namespace {

// Tag for saving only the visible cut-out of the view; any other tag saves the whole image, and
// the two save items in VytvorNabidky carry data 0 and 1 to match.
constexpr int kUlozitVyrez = 0;

} // namespace

void Tfrm_hlavni::PripojPanelInformaci()
{
    // Needs VytvorNabidky to have run first, as it reads the quality items in miKvalita_ and the
    // two save items created there.
    ukladani_ = new TUkladaniJpeg(miKvalita_, this);
    for (QAction* polozka : {mi_UlozVyrez, mi_UlozCelySnimek})
        connect(polozka, &QAction::triggered, this, [this, polozka] { mi_UlozZobrazeniDoJpg(polozka->data().toInt()); });

    // The panel asks for the view's geometry through this callback each time it needs it, rather
    // than keeping its own copy.
    pnl_Informace->Geometrie = [this] { return pohled_->Geometrie(); };
    THlavniScrollBox* box = pohled_->ScrollBox();
    for (QScrollBar* posuvnik : {box->horizontalScrollBar(), box->verticalScrollBar()})
        connect(posuvnik, &QScrollBar::valueChanged, pnl_Informace, &TPanelInformaci::ObnovNavigaci);
    // Scrolling runs both ways: the scrollbars refresh the panel's navigation, and the panel's
    // Posunout sets both scrollbars, which in turn refresh the navigation.
    connect(pnl_Informace, &TPanelInformaci::Posunout, this, [box](int vodorovne, int svisle) {
        box->horizontalScrollBar()->setValue(vodorovne);
        box->verticalScrollBar()->setValue(svisle);
    });
    // One handler for mode, size and zoom changes: the loupe is rebuilt only in loupe mode, and
    // the view is repainted in every mode.
    const auto lupaZnovu = [this] {
        if (pnl_Informace->RezimSachovnice() == kLupa) pohled_->ObnovLupu();
        pohled_->Prekresli();
    };
    connect(pnl_Informace, &TPanelInformaci::RezimZmenen, this, lupaZnovu);
    connect(pnl_Informace, &TPanelInformaci::VelikostZmenena, this, lupaZnovu);
    connect(pnl_Informace, &TPanelInformaci::ZvetseniZmeneno, this, lupaZnovu);
    connect(pnl_Informace, &TPanelInformaci::UlozitSachovnici, this, [this] { mi_UlozSachovniciClick(); });
    connect(pnl_Informace, &TPanelInformaci::Vybrano, this, [this](float x, float y) { UlozSouradniceZLupy(x, y); });
    PovolUlozeni();
}

// Delegates to ukladani_, so it can be called only after PripojPanelInformaci has created it.
int Tfrm_hlavni::KvalitaJpeg() const { return ukladani_->Kvalita(); }

void Tfrm_hlavni::PovolUlozeni()
{
    // Saving is offered only when an output bitmap exists and the file loaded with no error
    // (ChybaSouboru 0); the same check guards both save paths below.
    const bool zobrazen = !zobrazeni_.VystupniBitmapa.Prazdna() && snimek_.ChybaSouboru == 0;
    MenuItem8->setEnabled(zobrazen);
    pnl_Informace->PolozkaUlozSachovnici()->setEnabled(zobrazen);
}

void Tfrm_hlavni::mi_UlozZobrazeniDoJpg(int tag)
{
    // Mid-load the bitmaps are not what will be shown: the save runs when
    // the work ends.
    if (straz_->Bezi()) {
        // Deferred under the name "ulozeni" and rerun with the same tag once the work ends.
        straz_->Odloz(QStringLiteral("ulozeni"), [this, tag] { mi_UlozZobrazeniDoJpg(tag); });
        return;
    }
    if (zobrazeni_.VystupniBitmapa.Prazdna() || snimek_.ChybaSouboru != 0) return;
    if (tag != kUlozitVyrez) {
        // Always the full-resolution bitmap, also with superpixel.
        const TBitmapa& cely = zobrazeni_.VystupniBitmapa;
        ZapisJpeg(cely.Pixely.data(), cely.Sirka, cely.Vyska, kPriponaSnimku);
        return;
    }
    // The cut-out is the image as currently shown in the view; a null image means nothing is shown
    // and nothing is written.
    const QImage& pohled = pohled_->ZobrazenyObraz();
    if (pohled.isNull()) return;
    ZapisJpeg(pohled.constBits(), std::uint32_t(pohled.width()), std::uint32_t(pohled.height()), kPriponaSnimku);
}

void Tfrm_hlavni::mi_UlozSachovniciClick()
{
    if (straz_->Bezi()) {
        straz_->Odloz(QStringLiteral("ulozeni"), [this] { mi_UlozSachovniciClick(); });
        return;
    }
    // Composed in the box's own size, whatever the screen's pixel ratio.
    TBitmapa obsah;
    // Nothing is written if the panel cannot compose its content.
    if (!pnl_Informace->SlozObsah(obsah)) return;
    ZapisJpeg(obsah.Pixely.data(), obsah.Sirka, obsah.Vyska, kPriponaSachovnice);
}

void Tfrm_hlavni::ZapisJpeg(const std::uint8_t* pixely, std::uint32_t sirka, std::uint32_t vyska,
                            std::string_view pripona)
{
    // The output file name is derived from the current list row, so with no current row nothing is
    // saved.
    const QListWidgetItem* radek = SeznamSouboru()->currentItem();
    if (!radek) return;
    // Zapis returns the written path; an empty result means nothing was written, and then no
    // message is shown.
    const std::string zapsano = ukladani_->Zapis(pixely, sirka, vyska, pripona, Adresar(), radek->text().toStdString());
    if (!zapsano.empty())
        OznamAkci((ui::IndexJazyka == ui::kCestina ? QStringLiteral("Uloženo %1") : QStringLiteral("Saved %1"))
                      .arg(QString::fromStdString(zapsano)));
}

void Tfrm_hlavni::UlozSouradniceZLupy(float x, float y)
{
    // The picked point is stored against the current file; with no current row it is dropped.
    if (const QListWidgetItem* radek = SeznamSouboru()->currentItem())
        ukladani_->UlozSouradnice(Adresar(), radek->text().toStdString(), x, y);
}

} // namespace kveldor
