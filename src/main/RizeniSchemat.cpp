/*
 * Builds the colour-scheme submenu and ties it to the shared TBarevneSchema instance. The two
 * exclusive choices switch the instance's scheme, the edit item opens the dialog, and the
 * instance's zmeneno signal runs PoZmene, which checks the matching item and tells the window.
 * Settings load the four custom colours and then the scheme choice into the instance, and saving
 * reads both back in the same order. NastavPopisky and PoZmene use the items that PridejDoNabidky
 * creates.
 */
#include "RizeniSchemat.h"

#include "support/BarevneSchema.h"
#include "support/Nastaveni.h"
#include "support/OknoBarevnaSchemata.h"
#include "support/Popisky.h"
#include "support/jazyk.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kveldor {

TRizeniSchemat::TRizeniSchemat(TOknoSchemat& okno, QWidget& rodic) : QObject(&rodic), okno_(okno), rodic_(rodic) {}

void TRizeniSchemat::PridejDoNabidky(QMenu& nabidka)
{
    mi_BarevnaSchemata = nabidka.addMenu(QString());
    mi_VychoziBarevneSchema = mi_BarevnaSchemata->addAction(QString());
    mi_VlastniBarevneSchema = mi_BarevnaSchemata->addAction(QString());
    // The group makes the default and custom choices exclusive; the edit item is left outside it
    // and is not checkable.
    auto* skupina = new QActionGroup(this);
    for (QAction* schema : {mi_VychoziBarevneSchema, mi_VlastniBarevneSchema}) {
        schema->setCheckable(true);
        skupina->addAction(schema);
    }
    // This is only a start value; the PoZmene call at the end checks the item of the scheme
    // actually in force.
    mi_VychoziBarevneSchema->setChecked(true);
    mi_Upravit_vlastni = mi_BarevnaSchemata->addAction(QString());
    for (auto [polozka, jmeno] : std::initializer_list<std::pair<QObject*, const char*>>{
             {mi_BarevnaSchemata, "mi_BarevnaSchemata"}, {mi_VychoziBarevneSchema, "mi_VychoziBarevneSchema"},
             {mi_VlastniBarevneSchema, "mi_VlastniBarevneSchema"}, {mi_Upravit_vlastni, "mi_Upravit_vlastni"}})
        polozka->setObjectName(QLatin1String(jmeno));

    ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    connect(mi_VychoziBarevneSchema, &QAction::triggered, this, [] { ui::TBarevneSchema::Instance().PouzijVychoziSchema(); });
    connect(mi_VlastniBarevneSchema, &QAction::triggered, this, [] { ui::TBarevneSchema::Instance().PouzijVlastniSchema(); });
    connect(mi_Upravit_vlastni, &QAction::triggered, this, [this] { UpravVlastni(); });
    // Changes the instance announces through zmeneno reach PoZmene here, so the checked item and
    // the window follow them in one place.
    connect(&schema, &ui::TBarevneSchema::zmeneno, this, [this] { PoZmene(); });
    // Called once directly so the menu and the window match the current scheme before any change
    // is signalled.
    PoZmene();
}

void TRizeniSchemat::NastavPopisky()
{
    ui::PouzijPopisky({
        {mi_BarevnaSchemata, ui::kTextBarevnaSchemata},
        {mi_VychoziBarevneSchema, ui::kTextVychozi},
        {mi_VlastniBarevneSchema, ui::kTextVlastniSchema},
        {mi_Upravit_vlastni, ui::kTextUpravitVlastniSchema},
    });
}

void TRizeniSchemat::PouzijNastaveni(const ui::TNastaveni& n)
{
    ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    // The custom colours are set before the scheme is chosen, so choosing the custom scheme below
    // already uses them.
    schema.NastavVlastniBarvy({ui::BarvaZHodnoty(n.b1), ui::BarvaZHodnoty(n.b2), ui::BarvaZHodnoty(n.b3),
                               ui::BarvaZHodnoty(n.b4)});
    // Only the value 1 selects the custom scheme; any other stored value gives the default.
    if (n.barevne_schema == 1) schema.PouzijVlastniSchema();
    else schema.PouzijVychoziSchema();
}

void TRizeniSchemat::UlozNastaveni(ui::TNastaveni& n) const
{
    const ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    n.barevne_schema = schema.BarevneSchema();
    int* const barvy[] = {&n.b1, &n.b2, &n.b3, &n.b4};
    // Written in the same b1..b4 order in which PouzijNastaveni reads them, each converted to an
    // int through HodnotaBarvy.
    for (std::size_t i = 0; i < 4; ++i) *barvy[i] = int(ui::HodnotaBarvy(schema.VlastniBarvy()[i]));
}

void TRizeniSchemat::PoZmene()
{
    const ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    (schema.BarevneSchema() == 1 ? mi_VlastniBarevneSchema : mi_VychoziBarevneSchema)->setChecked(true);
    okno_.SchemaZmeneno(schema);
}

void TRizeniSchemat::UpravVlastni()
{
    ui::TBarevneSchema& schema = ui::TBarevneSchema::Instance();
    // The dialog is created on first use, parented to the window, and reused on later openings.
    if (!oknoSchemat_) oknoSchemat_ = new ui::Tfrm_barevna_schemata(schema, &rodic_);
    // When the dialog returns true the custom scheme goes into force; otherwise
    // PouzijAktualniSchema is applied.
    if (oknoSchemat_->UpravVlastniSchema()) schema.PouzijVlastniSchema();
    else schema.PouzijAktualniSchema();
}

} // namespace kveldor
