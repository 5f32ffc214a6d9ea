// The support dialogs the main window opens and the colour schemes it
// follows: the custom sort order of the header table, the areas no scheme
// recolours, and the colours of the view and the arrows.
#include "hlavni.h"

#include "PanelNahledu.h"
#include "PlochaObrazu.h"

#include "support/BarevneSchema.h"
#include "support/OknoRazeni.h"

#include <QStatusBar>

namespace kveldor {

void Tfrm_hlavni::tl_VlastniRazeniClick()
{
    // Work lets events run; the dialog would change the table in its middle.
    if (straz_->Bezi()) return;
    if (!oknoRazeni_) oknoRazeni_ = new ui::Tfrm_razeni(this);
    std::vector<std::string> klice;
    for (const RadekTabulky& radek : ZobrazeneParametry()) klice.push_back(radek.Klic);
    oknoRazeni_->ZobrazRazeni(klice, cestaNastaveni_);
    // The order the file holds now, whether or not the user saved.
    poradiKlicu_ = oknoRazeni_->PoradiKlicu();
    VyplnTabulkuParametru();
}

void Tfrm_hlavni::PripojBarevneSchema()
{
    ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    // The image areas and the progress strip are never recoloured.
    schema.Chran(pohled_->ScrollBox());
    schema.Chran(urovne_->PanelHistogramu());
    schema.Chran(nahledy_->Panel(), nahledy_->Panel()->palette());
    schema.Chran(pnl_ukazatel, pnl_ukazatel->palette());
    statusBar()->setAutoFillBackground(true); // the status bar shows the buttons' colour
}

void Tfrm_hlavni::SchemaZmeneno(const ui::TBarevneSchema& schema)
{
    pohled_->NastavBarvuPozadi(schema.BarevneSchema() == 1 ? schema.VlastniBarvy()[0] : QColor(Qt::black));
    urovne_->NastavBarvySipek(schema.BarvaSipky(), schema.BarvaSipkyPodMysi());
}

} // namespace kveldor
