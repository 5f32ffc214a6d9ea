// The support dialogs the main window opens and the colour schemes it
// follows: the custom sort order of the header table, the scheme menu, the
// arrows' colours and the scheme kept in the settings.
#include "hlavni.h"

#include "PanelNahledu.h"
#include "PlochaObrazu.h"

#include "support/BarevneSchema.h"
#include "support/OknoBarevnaSchemata.h"
#include "support/OknoRazeni.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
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

void Tfrm_hlavni::VytvorNabidkuSchemat()
{
    mi_BarevnaSchemata = kont_nastaveni->addMenu(QString());
    mi_VychoziBarevneSchema = PridejPolozku(mi_BarevnaSchemata, true);
    mi_VlastniBarevneSchema = PridejPolozku(mi_BarevnaSchemata, true);
    auto* skupina = new QActionGroup(this);
    skupina->addAction(mi_VychoziBarevneSchema);
    skupina->addAction(mi_VlastniBarevneSchema);
    mi_VychoziBarevneSchema->setChecked(true);
    mi_Upravit_vlastni = PridejPolozku(mi_BarevnaSchemata);
    for (auto [polozka, jmeno] : std::initializer_list<std::pair<QObject*, const char*>>{
             {mi_BarevnaSchemata, "mi_BarevnaSchemata"}, {mi_VychoziBarevneSchema, "mi_VychoziBarevneSchema"},
             {mi_VlastniBarevneSchema, "mi_VlastniBarevneSchema"}, {mi_Upravit_vlastni, "mi_Upravit_vlastni"}})
        polozka->setObjectName(QLatin1String(jmeno));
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
    connect(mi_VychoziBarevneSchema, &QAction::triggered, this, [] { ui::TBarevneSchema::Instance().PouzijVychoziSchema(); });
    connect(mi_VlastniBarevneSchema, &QAction::triggered, this, [] { ui::TBarevneSchema::Instance().PouzijVlastniSchema(); });
    connect(mi_Upravit_vlastni, &QAction::triggered, this, [this] { mi_Upravit_vlastniClick(); });
    connect(&schema, &ui::TBarevneSchema::zmeneno, this, [this] { PoZmeneSchematu(); });
    PoZmeneSchematu();
}

void Tfrm_hlavni::PouzijUlozeneSchema()
{
    const ui::TNastaveni& n = nastaveni_;
    ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    schema.NastavVlastniBarvy({ui::BarvaZHodnoty(n.b1), ui::BarvaZHodnoty(n.b2), ui::BarvaZHodnoty(n.b3),
                               ui::BarvaZHodnoty(n.b4)});
    if (n.barevne_schema == 1) schema.PouzijVlastniSchema();
    else schema.PouzijVychoziSchema();
}

void Tfrm_hlavni::UlozBarevneSchema()
{
    const ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    ui::TNastaveni& n = nastaveni_;
    n.barevne_schema = schema.BarevneSchema();
    int* const barvy[] = {&n.b1, &n.b2, &n.b3, &n.b4};
    for (std::size_t i = 0; i < 4; ++i) *barvy[i] = int(ui::HodnotaBarvy(schema.VlastniBarvy()[i]));
}

void Tfrm_hlavni::PoZmeneSchematu()
{
    const ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    (schema.BarevneSchema() == 1 ? mi_VlastniBarevneSchema : mi_VychoziBarevneSchema)->setChecked(true);
    pohled_->NastavBarvuPozadi(schema.BarevneSchema() == 1 ? schema.VlastniBarvy()[0] : QColor(Qt::black));
    urovne_->NastavBarvySipek(schema.BarvaSipky(), schema.BarvaSipkyPodMysi());
}

void Tfrm_hlavni::mi_Upravit_vlastniClick()
{
    ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    if (!oknoSchemat_) oknoSchemat_ = new ui::Tfrm_barevna_schemata(schema, this);
    if (oknoSchemat_->UpravVlastniSchema()) schema.PouzijVlastniSchema();
    else schema.PouzijAktualniSchema();
}

} // namespace kveldor
