// The histogram panel and the level controls: the two level sliders with
// their arrows and keys, the range button with its limit and step menu, the
// level modes and percentages of the automatic stretch, inversion,
// superpixel, gamma and the colour-filter pattern.
#include "RizeniUrovni.h"

#include "PlochaObrazu.h"
#include "RizeniPohledu.h"

#include "engine/BitmapaNahledu.h"
#include "engine/StatistikySouboru.h"
#include "engine/UrovneSouboru.h"
#include "engine/Zobrazeni.h"
#include "formats/definice.h"
#include "support/Nastaveni.h"
#include "support/OknoLimit.h"
#include "support/Popisky.h"
#include "support/Posuvnik.h"
#include "support/Sipka.h"
#include "support/jazyk.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace kveldor {

namespace {

// Steps of the step menu.
constexpr double kKroky[] = {1, 5, 10, 50, 100, 500, 1000, 10000, 100000, 1000000};
// Indexes into kKroky: kKroky[3] is 50 and kKroky[6] is 1000. They are the step caps that
// PoNacteni and ZmenVelikostKroku apply to the narrower data classes.
constexpr std::size_t kKrok50 = 3, kKrok1000 = 6;
// Tags for NastavLimitHistogramu: kLimitMaximum takes the class's full range, and any other tag
// asks the user for a limit.
constexpr int kLimitMaximum = 10, kLimitZadany = 20;

// The word of the histogram currently drawn is bright; the other is dark green.
const QColor kLimetkova(0, 255, 0);
const QColor kTmaveZelena(0, 128, 0);

// Enter in a percentage field: the field's text is taken first, as leaving
// the field would.
class TEnterVPoli : public QObject {
public:
    // The filter is parented to the field, so it is destroyed with it.
    TEnterVPoli(QDoubleSpinBox* pole, std::function<void()> priEnteru)
        : QObject(pole), pole_(pole), priEnteru_(std::move(priEnteru))
    {
        pole->installEventFilter(this);
    }

protected:
    // Always returns false, so the key still reaches the spin box after the action has run.
    bool eventFilter(QObject*, QEvent* udalost) override
    {
        if (udalost->type() != QEvent::KeyPress) return false;
        const int klavesa = static_cast<QKeyEvent*>(udalost)->key();
        if (klavesa != Qt::Key_Return && klavesa != Qt::Key_Enter) return false;
        // interpretText commits the typed text first, so priEnteru_ reads the number just typed
        // rather than the last committed value.
        pole_->interpretText();
        priEnteru_();
        return false;
    }

private:
    QDoubleSpinBox* pole_;
    std::function<void()> priEnteru_;
};

QHBoxLayout* Radek(QVBoxLayout& sloupec)
{
    auto* radek = new QHBoxLayout;
    radek->setContentsMargins(0, 0, 0, 0);
    sloupec.addLayout(radek);
    return radek;
}

// One decimal with a 0.1 step; Qt clamps the start value into the range.
QDoubleSpinBox* DesetinnePole(QWidget* rodic, double od, double po, double hodnota)
{
    auto* pole = new QDoubleSpinBox(rodic);
    pole->setDecimals(1);
    pole->setSingleStep(0.1);
    pole->setRange(od, po);
    pole->setValue(hodnota);
    return pole;
}

} // namespace

TRizeniUrovni::TRizeniUrovni(TOknoUrovni& okno, QWidget& rodic) : QObject(&rodic), okno_(okno), rodic_(rodic)
{
    // Prepared once here and reused by each Roztahni.
    kumulativni_.Priprav();
    // The hover colour comes from the palette until NastavBarvySipek sets both colours.
    barvaSipkyPodMysi_ = rodic.palette().color(QPalette::Highlight);
}

// --- Construction ---------------------------------------------------------

QHBoxLayout* TRizeniUrovni::RadekPosuvniku(ui::TPosuvnik* posuvnik, QWidget* rodic)
{
    using Smer = ui::TSipka::Smer;
    auto* vlevo = new ui::TSipka(Smer::Vlevo, rodic);
    auto* vpravo = new ui::TSipka(Smer::Vpravo, rodic);
    // The slider passed in decides which pair of arrows is created: the lower slider gets Arrow2
    // on its left and Arrow1 on its right, the upper slider Arrow3 and Arrow4. Pripoj relies on
    // this pairing.
    const bool spodni = posuvnik == SpodniHranice;
    (spodni ? Arrow2 : Arrow3) = vlevo;
    (spodni ? Arrow1 : Arrow4) = vpravo;
    auto* radek = new QHBoxLayout;
    radek->setContentsMargins(0, 0, 0, 0);
    radek->addWidget(vlevo, 0, Qt::AlignTop);
    radek->addWidget(posuvnik, 1);
    radek->addWidget(vpravo, 0, Qt::AlignTop);
    for (ui::TSipka* sipka : {vlevo, vpravo}) {
        sipka->setFixedSize(20, 20);
        sipka->NastavBarvuSipky(barvaSipky_);
    }
    return radek;
}

void TRizeniUrovni::VytvorSloupec(QVBoxLayout& sloupec, QWidget* rodic)
{
    pnl_histogram = new TPlochaObrazu(rodic);
    // The bitmaps are 255×100, and drawImage scales them into this panel.
    pnl_histogram->setFixedSize(258, 100);
    sloupec.addWidget(pnl_histogram, 0, Qt::AlignHCenter);

    auto* radekHodnot = Radek(sloupec);
    lbl_Spodni = new QLabel(QStringLiteral("0"), rodic);
    // The start texts are replaced by NastavPosuvniky and ZobrazPozice.
    tl_Limity = new QPushButton(QStringLiteral("65535"), rodic);
    lbl_Horni = new QLabel(QStringLiteral("65535"), rodic);
    radekHodnot->addWidget(lbl_Spodni);
    radekHodnot->addStretch(1);
    radekHodnot->addWidget(tl_Limity);
    radekHodnot->addStretch(1);
    radekHodnot->addWidget(lbl_Horni);

    SpodniHranice = new ui::TPosuvnik(rodic);
    HorniHranice = new ui::TPosuvnik(rodic);
    for (ui::TPosuvnik* posuvnik : {SpodniHranice, HorniHranice}) {
        // Page size 10 matches the step item checked at the end of VytvorSloupec.
        posuvnik->NastavVelikostStranky(10);
        sloupec.addLayout(RadekPosuvniku(posuvnik, rodic));
    }
    // Set from the default limity_ here; PouzijNastaveni sets them again later through
    // NastavPosuvniky.
    HorniHranice->NastavMaximum(limity_.HorniMaximum);
    HorniHranice->NastavPozici(limity_.HorniPozice);
    SpodniHranice->NastavMaximum(limity_.SpodniMaximum);
    SpodniHranice->NastavPozici(limity_.SpodniPozice);

    rbNepamatovat = new QRadioButton(rodic);
    rbPamatovat = new QRadioButton(rodic);
    rbAutomaticky = new QRadioButton(rodic);
    // Remembering the levels is the default until the settings are loaded.
    rbPamatovat->setChecked(true);
    auto* rezimUrovni = new QButtonGroup(rodic);
    for (QRadioButton* volba : {rbNepamatovat, rbPamatovat, rbAutomaticky}) {
        rezimUrovni->addButton(volba);
        sloupec.addWidget(volba); // one below the other: the column stays narrow
    }

    auto* radekProcent = Radek(sloupec);
    // The minimum field runs 0 to 99.9 and the maximum field 0.1 to 100, leaving the 0.1 gap that
    // proZkontrolujMinimum and proZkontrolujMaximum keep between them.
    proMinimum = DesetinnePole(rodic, 0, 99.9, 1.0);
    proMaximum = DesetinnePole(rodic, 0.1, 100, 99.9);
    tl_AutoHist = new QPushButton(rodic);
    radekProcent->addWidget(new QLabel(QStringLiteral("Min %"), rodic));
    radekProcent->addWidget(proMinimum);
    radekProcent->addWidget(new QLabel(QStringLiteral("Max %"), rodic));
    radekProcent->addWidget(proMaximum);
    sloupec.addWidget(tl_AutoHist);

    cbInverze = new QCheckBox(rodic);
    cbSuperpixel = new QCheckBox(QStringLiteral("Superpixel CFA (q)"), rodic);
    sloupec.addWidget(cbInverze);
    sloupec.addWidget(cbSuperpixel);

    kont_limit = new QMenu(&rodic_);
    mi_Maximum = kont_limit->addAction(QStringLiteral("Maximum"));
    mi_ZadejLimit = kont_limit->addAction(QString());
    mi_Kroky = kont_limit->addMenu(QString());
    auto* kroky = new QActionGroup(&rodic_);
    for (double krok : kKroky) {
        QAction* polozka = mi_Kroky->addAction(QString::number(krok, 'f', 0));
        polozka->setCheckable(true);
        // For example, step 50 gets the name "mi_Krok50".
        polozka->setObjectName(QStringLiteral("mi_Krok%1").arg(krok, 0, 'f', 0));
        kroky->addAction(polozka);
        miKroky_.push_back(polozka);
    }
    // Index 2 is step 10, matching the page size set on the sliders.
    miKroky_[2]->setChecked(true);
}

void TRizeniUrovni::VytvorGammu(QBoxLayout& radek, QWidget* rodic)
{
    cbGammaKorekce = new QCheckBox(QStringLiteral("Gamma"), rodic);
    // Gamma ranges from 0.1 to 9.9 and starts at 2.2.
    fseGamma = DesetinnePole(rodic, 0.1, 9.9, 2.2);
    radek.addWidget(cbGammaKorekce);
    radek.addWidget(fseGamma);
}

void TRizeniUrovni::PridejDoNabidky(QMenu& nabidka)
{
    mi_Inverze = nabidka.addAction(QString());
    mi_Inverze->setCheckable(true);
    mi_SuperpixelCFA = nabidka.addAction(QStringLiteral("Superpixel CFA (q)"));
    mi_SuperpixelCFA->setCheckable(true);
    mi_Autohist = nabidka.addAction(QString());
    MenuItem10 = nabidka.addMenu(QStringLiteral("Bayer"));
    auto* skupina = new QActionGroup(&rodic_);
    // The position in this list is the mask index: 0 none, 1 RGGB, 2 GRBG, 3 GBRG, 4 BGGR. Pripoj
    // names them and NastavVzor selects them in the same order.
    const std::pair<const char*, const char*> vzory[] = {{"-", "SKRYJ"},
                                                         {"RGGB", "B_RGGB"},
                                                         {"GRBG", "B_GRBG"},
                                                         {"GBRG", "B_GBRG"},
                                                         {"BGGR", "B_BGGR"}};
    for (const auto& [text, ikona] : vzory) {
        QAction* vzor = MenuItem10->addAction(QLatin1String(text));
        vzor->setCheckable(true);
        vzor->setIcon(QIcon(QStringLiteral(":/ikony/%1.png").arg(QLatin1String(ikona))));
        skupina->addAction(vzor);
        const auto index = std::int32_t(miVzory_.size());
        // The index is captured by value. The mapping is redone with false here, while gamma
        // changes pass true.
        connect(vzor, &QAction::triggered, this, [this, index] {
            vzorMasky_ = index;
            okno_.MapovaniZmeneno(false);
        });
        miVzory_.push_back(vzor);
    }
    miVzory_.front()->setChecked(true);
    // Pripoj names and connects every control, so VytvorSloupec and VytvorGammu must have run
    // before this call.
    Pripoj();
}

void TRizeniUrovni::Pripoj()
{
    // Named for whoever looks the controls up (tests, style sheets).
    for (auto [ovladac, jmeno] : std::initializer_list<std::pair<QObject*, const char*>>{
             {HorniHranice, "HorniHranice"}, {SpodniHranice, "SpodniHranice"}, {Arrow1, "Arrow1"},
             {Arrow2, "Arrow2"}, {Arrow3, "Arrow3"}, {Arrow4, "Arrow4"}, {pnl_histogram, "pnl_histogram"},
             {tl_Limity, "tl_Limity"}, {mi_Maximum, "mi_Maximum"}, {mi_ZadejLimit, "mi_ZadejLimit"},
             {rbNepamatovat, "rbNepamatovat"}, {rbPamatovat, "rbPamatovat"}, {rbAutomaticky, "rbAutomaticky"},
             {proMinimum, "proMinimum"}, {proMaximum, "proMaximum"}, {tl_AutoHist, "tl_AutoHist"},
             {cbInverze, "cbInverze"}, {cbSuperpixel, "cbSuperpixel"}, {cbGammaKorekce, "cbGammaKorekce"},
             {fseGamma, "fseGamma"}, {mi_Inverze, "mi_Inverze"}, {mi_SuperpixelCFA, "mi_SuperpixelCFA"},
             {miVzory_[0], "mi_b_zadny"}, {miVzory_[1], "mi_b_rggb"}, {miVzory_[2], "mi_b_grbg"},
             {miVzory_[3], "mi_b_gbrg"}, {miVzory_[4], "mi_b_bggr"}, {lbl_Horni, "lbl_Horni"},
             {lbl_Spodni, "lbl_Spodni"}})
        ovladac->setObjectName(QLatin1String(jmeno));

    // ZmenaRozsahu receives true for the upper slider and false for the lower.
    connect(HorniHranice, &ui::TPosuvnik::zmena, this, [this] { ZmenaRozsahu(true); });
    connect(SpodniHranice, &ui::TPosuvnik::zmena, this, [this] { ZmenaRozsahu(false); });
    for (ui::TPosuvnik* posuvnik : {SpodniHranice, HorniHranice}) {
        connect(posuvnik, &ui::TPosuvnik::stiskKlavesy, this,
                [this, posuvnik](QKeyEvent* udalost) { HraniceKeyDown(posuvnik, udalost); });
        // The press and release mark a drag, so UrovneZmeneny learns whether a drag is still in
        // progress and TazeniSkonceno follows the release.
        connect(posuvnik, &ui::TPosuvnik::stiskMysi, this, [this] { tazeniPosuvniku_ = true; });
        connect(posuvnik, &ui::TPosuvnik::uvolneniMysi, this, [this] { PrestalJsem(); });
    }
    // Each arrow moves its slider by one page size: Arrow1 raises the lower level, Arrow2 lowers
    // it, Arrow3 lowers the upper level and Arrow4 raises it. With step 10 and the lower level at
    // 100, Arrow1 gives 110.
    const std::pair<ui::TSipka*, std::pair<ui::TPosuvnik*, double>> sipky[] = {
        {Arrow1, {SpodniHranice, 1}}, {Arrow2, {SpodniHranice, -1}},
        {Arrow3, {HorniHranice, -1}}, {Arrow4, {HorniHranice, 1}}};
    for (const auto& [sipka, cil] : sipky) {
        // Captures only the slider and the sign, not this.
        connect(sipka, &ui::TSipka::klik, this, [posuvnik = cil.first, smer = cil.second] {
            posuvnik->NastavPozici(posuvnik->Pozice() + smer * posuvnik->VelikostStranky());
        });
        connect(sipka, &ui::TSipka::vstup, this, [this, sipka] { sipka->NastavBarvuSipky(barvaSipkyPodMysi_); });
        connect(sipka, &ui::TSipka::odchod, this, [this, sipka] { sipka->NastavBarvuSipky(barvaSipky_); });
    }

    pnl_histogram->PriKresleni = [this](QPainter& malir) { pnl_histogramPaint(malir); };
    // Only a left-button release inside the panel switches between the stretched and the original
    // histogram, so releasing outside cancels the click.
    pnl_histogram->PriUvolneni = [this](QMouseEvent* udalost) {
        if (udalost->button() != Qt::LeftButton || !pnl_histogram->rect().contains(udalost->position().toPoint()))
            return;
        zobrazitUpravenyHistogram_ = !zobrazitUpravenyHistogram_;
        pnl_histogram->update();
    };

    // The limit menu pops up just below the button.
    connect(tl_Limity, &QPushButton::clicked, this,
            [this] { kont_limit->popup(tl_Limity->mapToGlobal(QPoint(0, tl_Limity->height()))); });
    connect(mi_Maximum, &QAction::triggered, this, [this] { NastavLimitHistogramu(kLimitMaximum); });
    connect(mi_ZadejLimit, &QAction::triggered, this, [this] { NastavLimitHistogramu(kLimitZadany); });
    for (std::size_t i = 0; i < miKroky_.size(); ++i)
        connect(miKroky_[i], &QAction::triggered, this, [this, i] { ZmenVelikostKroku(i); });

    connect(tl_AutoHist, &QPushButton::clicked, this, [this] { okno_.AutomatickeRoztazeni(); });
    connect(mi_Autohist, &QAction::triggered, this, [this] { okno_.AutomatickeRoztazeni(); });
    const std::pair<QRadioButton*, TRezim> rezimy[] = {
        {rbNepamatovat, kNepamatovat}, {rbPamatovat, kPamatovat}, {rbAutomaticky, kAutomaticky}};
    // Only the button being switched on writes rezim_, so the mode follows setChecked from
    // settings and keys as well as clicks.
    for (const auto& [volba, rezim] : rezimy)
        connect(volba, &QRadioButton::toggled, this, [this, rezim](bool zapnuto) {
            if (zapnuto) rezim_ = rezim;
        });
    // setChecked does not emit clicked, so only a real click starts the stretch here;
    // KlavesaRezimu starts it itself.
    connect(rbAutomaticky, &QRadioButton::clicked, this, [this] { okno_.AutomatickeRoztazeni(); });
    // editingFinished fires on Enter or when focus leaves the field, and enforces the 0.1 gap each
    // time.
    connect(proMinimum, &QDoubleSpinBox::editingFinished, this, [this] { proZkontrolujMinimum(); });
    connect(proMaximum, &QDoubleSpinBox::editingFinished, this, [this] { proZkontrolujMaximum(); });
    // Owned by the fields they watch, through the QObject parent set in TEnterVPoli.
    new TEnterVPoli(proMinimum, [this] { PotvrdProcenta(true); });
    new TEnterVPoli(proMaximum, [this] { PotvrdProcenta(false); });

    // The menu item only toggles the checkbox, so the state, the menu check and the remap are all
    // handled here. Setting the same state emits no toggled, so the two never loop.
    connect(cbInverze, &QCheckBox::toggled, this, [this](bool zapnuto) {
        inverze_ = zapnuto;
        mi_Inverze->setChecked(zapnuto);
        okno_.MapovaniZmeneno(false);
    });
    connect(mi_Inverze, &QAction::triggered, this, [this](bool zapnuto) { cbInverze->setChecked(zapnuto); });
    connect(cbSuperpixel, &QCheckBox::toggled, this, [this](bool zapnuto) {
        superpixel_ = zapnuto;
        mi_SuperpixelCFA->setChecked(zapnuto);
        okno_.MapovaniZmeneno(false);
    });
    connect(mi_SuperpixelCFA, &QAction::triggered, this, [this](bool zapnuto) { cbSuperpixel->setChecked(zapnuto); });
    connect(cbGammaKorekce, &QCheckBox::toggled, this, [this](bool zapnuto) {
        // The table is rebuilt before the remap, and true is passed because gamma changed.
        gamma_ = zapnuto;
        PostavGammu();
        okno_.MapovaniZmeneno(true);
    });
    // The table is rebuilt on every value change, but the image is remapped only while gamma is
    // on.
    connect(fseGamma, &QDoubleSpinBox::valueChanged, this, [this] {
        PostavGammu();
        if (gamma_) okno_.MapovaniZmeneno(true);
    });
}

void TRizeniUrovni::NastavPopisky()
{
    ui::PouzijPopisky({
        {rbNepamatovat, ui::kTextNepamatovat},
        {rbPamatovat, ui::kTextPamatovat},
        {rbAutomaticky, ui::kTextRezimAutomaticky},
        {tl_AutoHist, ui::kTextRoztahniHistogram},
        {cbInverze, ui::kTextInverzniZobrazeni},
        {mi_Inverze, ui::kTextInverzniZobrazeni},
        {mi_ZadejLimit, ui::kTextZadatLimit},
        {mi_Kroky, ui::kTextVelikostKroku},
        {mi_Autohist, ui::kTextAutomatickyRoztahnout},
    });
    pnl_histogram->update(); // its two words are drawn in the current language
}

void TRizeniUrovni::NastavBarvySipek(const QColor& barva, const QColor& podMysi)
{
    barvaSipky_ = barva;
    barvaSipkyPodMysi_ = podMysi;
    for (ui::TSipka* sipka : {Arrow1, Arrow2, Arrow3, Arrow4})
        sipka->NastavBarvuSipky(sipka->underMouse() ? barvaSipkyPodMysi_ : barvaSipky_);
}

void TRizeniUrovni::PouzijNastaveni(const ui::TNastaveni& n)
{
    uzivatelskyLimit_ = n.vlastnilimit;
    // The positions are on the scale of the last image shown; the first
    // load carries them from there.
    tridaLimitu_ = n.tridalimitu;
    // A positive limitA marks the stored value map as known. Otherwise A=1 and B=0 fill the map,
    // and the first PrevedNaTridu converts the positions with PrevedLimity instead of carrying the
    // values over.
    mapaLimituZnama_ = n.limitA > 0;
    hodnotyLimitu_.A = mapaLimituZnama_ ? n.limitA : 1;
    hodnotyLimitu_.B = mapaLimituZnama_ ? n.limitB : 0;
    // With a user limit the stored maximum is used, otherwise the full range of the stored class.
    limity_.HorniMaximum = n.vlastnilimit ? double(n.limit1max) : PlnyRozsahTridy(tridaLimitu_);
    // The lower maximum stays one below the upper, so the lower level can stay below the upper
    // one.
    limity_.SpodniMaximum = limity_.HorniMaximum - 1;
    // The positions are clamped to the maxima. For example, limit1max 4000 with limit1pozice 5000
    // gives an upper position of 4000, and the lower maximum is 3999.
    limity_.HorniPozice = std::min(double(n.limit1pozice), limity_.HorniMaximum);
    limity_.SpodniPozice = std::min(double(n.limit2pozice), limity_.SpodniMaximum);
    NastavPosuvniky();

    // These signals are blocked so that loading settings does not remap the image; gamma_,
    // inverze_ and mi_Inverze are therefore set by hand. The radio buttons are not blocked: their
    // toggled handler sets rezim_, and setChecked does not emit clicked, so no stretch starts.
    const QSignalBlocker gama(fseGamma), korekce(cbGammaKorekce), inverze(cbInverze);
    fseGamma->setValue(n.gamma);
    PostavGammu();
    cbGammaKorekce->setChecked(n.gamma_korekce);
    gamma_ = n.gamma_korekce;
    // A stored value other than the three modes leaves the current mode checked.
    if (n.pamatovat == kNepamatovat) rbNepamatovat->setChecked(true);
    if (n.pamatovat == kPamatovat) rbPamatovat->setChecked(true);
    if (n.pamatovat == kAutomaticky) rbAutomaticky->setChecked(true);
    proMinimum->setValue(n.proMinimum);
    proMaximum->setValue(n.proMaximum);
    cbInverze->setChecked(n.inverzne);
    mi_Inverze->setChecked(n.inverzne);
    inverze_ = n.inverzne;
}

void TRizeniUrovni::UlozNastaveni(ui::TNastaveni& n) const
{
    // Positions and maximum are stored truncated to integers.
    n.limit1max = std::int64_t(std::trunc(HorniHranice->Maximum()));
    n.limit1pozice = std::int64_t(std::trunc(HorniHranice->Pozice()));
    n.limit2pozice = std::int64_t(std::trunc(SpodniHranice->Pozice()));
    n.tridalimitu = tridaLimitu_;
    // Both values are stored as zero while the map is unknown, which PouzijNastaveni reads back as
    // unknown because it tests limitA > 0.
    n.limitA = mapaLimituZnama_ ? hodnotyLimitu_.A : 0;
    n.limitB = mapaLimituZnama_ ? hodnotyLimitu_.B : 0;
    n.vlastnilimit = uzivatelskyLimit_;
    n.gamma_korekce = gamma_;
    n.gamma = fseGamma->value();
    n.pamatovat = rezim_;
    n.proMinimum = proMinimum->value();
    n.proMaximum = proMaximum->value();
    n.inverzne = inverze_;
}

// --- What the mapping takes -----------------------------------------------

void TRizeniUrovni::PostavGammu() { PostavTabulkuGamma(tabulkaGamma_, ExponentGammy(fseGamma->value())); }

void TRizeniUrovni::VyplnNastaveni(TNastaveniZobrazeni& nastaveni) const
{
    nastaveni.SpodniMez = std::uint64_t(std::trunc(SpodniHranice->Pozice()));
    nastaveni.HorniMez = std::uint64_t(std::trunc(HorniHranice->Pozice()));
    nastaveni.Inverze = inverze_;
    nastaveni.TypMasky = vzorMasky_;
    // Points at this controller's own table, so a later PostavGammu changes what the mapping
    // reads.
    nastaveni.Gamma = gamma_ ? &tabulkaGamma_ : nullptr;
    nastaveni.Superpixel = superpixel_;
}

void TRizeniUrovni::VyplnNastaveniNahledu(TNastaveniNahledu& nastaveni) const
{
    // The class is derived from the lower maximum: above 65535 gives 2, above 255 gives 1,
    // otherwise 0. For example, 65534 gives 1 and 254 gives 0.
    const std::int32_t trida = limity_.SpodniMaximum > 65535 ? 2 : limity_.SpodniMaximum > 255 ? 1 : 0;
    nastaveni.Spolecne = SpolecneUrovneNahledu(limity_.SpodniPozice, limity_.HorniPozice, trida);
    nastaveni.ProMinimum = proMinimum->value();
    nastaveni.ProMaximum = proMaximum->value();
    // The preview gets its own shared copy, which a later PostavGammu does not change. With gamma
    // off, the field is left as it was.
    if (gamma_) nastaveni.Gamma = std::make_shared<const TTabulkaGamma>(tabulkaGamma_);
}

void TRizeniUrovni::PripravHistogramy(bool pripravit)
{
    // The bitmaps are 255×100 when prepared and 0×0 otherwise.
    const std::uint32_t sirka = pripravit ? 255 : 0, vyska = pripravit ? 100 : 0;
    bmpHst_.NastavVelikost(sirka, vyska);
    bmpHstPuvodni_.NastavVelikost(sirka, vyska);
}

void TRizeniUrovni::VycistiHistogramy()
{
    for (TBitmapa* histogram : {&bmpHst_, &bmpHstPuvodni_})
        for (std::uint32_t y = 0; y < histogram->Vyska; ++y)
            std::fill_n(histogram->Radek(y), histogram->Sirka, kNeprusvitna);
    pnl_histogram->update();
}

// --- Loading --------------------------------------------------------------

void TRizeniUrovni::PredNactenim()
{
    // The pattern is reset to none before each load; NastavVzor can then set the file's own
    // pattern.
    miVzory_.front()->setChecked(true);
    vzorMasky_ = 0;
}

void TRizeniUrovni::NastavVzor(std::int32_t maska)
{
    // An out-of-range mask is ignored and the current pattern stays.
    if (maska < 0 || std::size_t(maska) >= miVzory_.size()) return;
    miVzory_[std::size_t(maska)]->setChecked(true);
    vzorMasky_ = maska;
}

void TRizeniUrovni::PrevedNaTridu(std::int32_t trida)
{
    const HodnotySouboru& hodnoty = okno_.Snimek().Hodnoty;
    // Values are carried over only when the class is the same, the mode is remember and a map is
    // known. Otherwise PrevedLimity converts the positions between classes, told whether the mode
    // is don't-remember and whether a user limit is set. The class and map are stored afterwards
    // for the next load.
    if (trida == tridaLimitu_ && rezim_ == kPamatovat && mapaLimituZnama_)
        PrenesHodnotyLimitu(limity_, hodnotyLimitu_, hodnoty, trida);
    else
        PrevedLimity(limity_, tridaLimitu_, trida, rezim_ == kNepamatovat, uzivatelskyLimit_);
    tridaLimitu_ = trida;
    hodnotyLimitu_ = hodnoty;
    mapaLimituZnama_ = true;
    NastavPosuvniky();
}

void TRizeniUrovni::NastavPosuvniky()
{
    {
        // Blocked so that setting the limits does not run ZmenaRozsahu.
        const QSignalBlocker horni(HorniHranice), spodni(SpodniHranice);
        // The scales read the file's own values.
        const TStavSnimku& snimek = okno_.Snimek();
        for (ui::TPosuvnik* posuvnik : {HorniHranice, SpodniHranice})
            posuvnik->NastavPopisky(snimek.Hodnoty.A, snimek.Hodnoty.B, CelaCislaKodu(snimek.TypDatSnimku, snimek.Hodnoty));
        HorniHranice->NastavMaximum(limity_.HorniMaximum);
        HorniHranice->NastavPozici(limity_.HorniPozice);
        SpodniHranice->NastavMaximum(limity_.SpodniMaximum);
        SpodniHranice->NastavPozici(limity_.SpodniPozice);
    }
    // Read back from the sliders, so limity_ holds the positions the sliders actually took.
    limity_.HorniPozice = HorniHranice->Pozice();
    limity_.SpodniPozice = SpodniHranice->Pozice();
    // The limit button shows the upper maximum truncated.
    tl_Limity->setText(QString::number(std::trunc(limity_.HorniMaximum), 'f', 0));
    ZobrazPozice();
}

void TRizeniUrovni::NastavMaximum()
{
    const double plny = PlnyRozsahTridy(okno_.Snimek().TridaDat);
    limity_.HorniMaximum = plny;
    limity_.SpodniMaximum = plny - 1;
    uzivatelskyLimit_ = false;
    NastavPosuvniky();
}

void TRizeniUrovni::ZobrazPozice()
{
    // In the file's own values; the positions stay on the stored samples' scale.
    const TStavSnimku& snimek = okno_.Snimek();
    const auto text = [&snimek](double pozice) {
        return QString::fromStdString(TextUrovne(snimek.Hodnoty, snimek.TypDatSnimku, std::trunc(pozice)));
    };
    lbl_Horni->setText(text(limity_.HorniPozice));
    lbl_Spodni->setText(text(limity_.SpodniPozice));
}

void TRizeniUrovni::NastavKrok(double krok)
{
    HorniHranice->NastavVelikostStranky(krok);
    SpodniHranice->NastavVelikostStranky(krok);
}

void TRizeniUrovni::PoNacteni(std::int32_t trida, bool barevny)
{
    // From index 4 (step 100) on, class 2 shows every step, class 1 shows steps up to index 6
    // (1000), and class 0 hides them all. For example, class 1 shows 100, 500 and 1000 and hides
    // 10000 and above.
    for (std::size_t i = 4; i < miKroky_.size(); ++i) miKroky_[i]->setVisible(trida == 2 || (trida == 1 && i <= kKrok1000));
    // Class 0 caps the step at 50 and class 1 at 1000; class 2 has no cap. A larger page size is
    // lowered to the cap and that cap's item is checked.
    const double strop = trida == 0 ? 50 : trida == 1 ? 1000 : 0;
    if (strop > 0 && HorniHranice->VelikostStranky() > strop) {
        NastavKrok(strop);
        miKroky_[trida == 0 ? kKrok50 : kKrok1000]->setChecked(true);
    }
    // The Bayer menu is enabled only for images that are not colour.
    MenuItem10->setEnabled(!barevny);
}

void TRizeniUrovni::Roztahni(const THistogram& histogram, std::int32_t trida)
{
    // The full range is set first, so the stretch levels are found on the class's full scale.
    NastavLimitHistogramu(kLimitMaximum);
    const TUrovne urovne = NajdiUrovneRoztazeni(histogram, proMinimum->value(), proMaximum->value(), trida,
                                                {limity_.SpodniPozice, limity_.HorniPozice}, kumulativni_);
    limity_.SpodniPozice = urovne.Spodni;
    limity_.HorniPozice = urovne.Horni;
    NastavPosuvniky();
    // Repainted at once instead of waiting for the event loop.
    lbl_Horni->repaint();
    lbl_Spodni->repaint();
}

// --- Level sliders --------------------------------------------------------

void TRizeniUrovni::ZmenaRozsahu(bool horni)
{
    // Slider changes are ignored while a file is loading.
    if (okno_.Snimek().NacitaniBezi) return;
    {
        // The levels never meet: the slider that moved gives way.
        const QSignalBlocker blokace(horni ? HorniHranice : SpodniHranice);
        // The slider that moved gives way. With the lower level at 500 and the upper dragged to
        // 480, the upper becomes 501. Only the moving slider's signals are blocked.
        if (horni && HorniHranice->Pozice() <= SpodniHranice->Pozice())
            HorniHranice->NastavPozici(SpodniHranice->Pozice() + 1);
        if (!horni && SpodniHranice->Pozice() >= HorniHranice->Pozice())
            SpodniHranice->NastavPozici(HorniHranice->Pozice() - 1);
    }
    limity_.HorniPozice = HorniHranice->Pozice();
    limity_.SpodniPozice = SpodniHranice->Pozice();
    ZobrazPozice();
    (horni ? lbl_Horni : lbl_Spodni)->repaint();
    // The drag flag tells the window whether the user is still dragging.
    okno_.UrovneZmeneny(tazeniPosuvniku_);
}

void TRizeniUrovni::HraniceKeyDown(ui::TPosuvnik* posuvnik, QKeyEvent* udalost)
{
    // PageUp and Right raise the position by one page size; PageDown and Left lower it. Every
    // other key does nothing.
    switch (udalost->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Right: posuvnik->NastavPozici(posuvnik->Pozice() + posuvnik->VelikostStranky()); break;
    case Qt::Key_PageDown:
    case Qt::Key_Left: posuvnik->NastavPozici(posuvnik->Pozice() - posuvnik->VelikostStranky()); break;
    default: break;
    }
    udalost->accept(); // the slider's own key handling never runs
}

void TRizeniUrovni::PrestalJsem()
{
    tazeniPosuvniku_ = false;
    okno_.TazeniSkonceno();
}

// --- Histogram panel ------------------------------------------------------

void TRizeniUrovni::pnl_histogramPaint(QPainter& malir)
{
    // Nothing is painted while the window recomputes.
    if (okno_.PrepocetBezi()) return;
    const QRect klient = pnl_histogram->rect();
    malir.fillRect(klient, Qt::black);
    // A 0×0 bitmap gives a null image, leaving only the black fill.
    const QImage histogram = ObrazBitmapy(zobrazitUpravenyHistogram_ ? bmpHst_ : bmpHstPuvodni_);
    if (!histogram.isNull()) malir.drawImage(klient, histogram);

    // "Stretched" at the right edge, "Original" before it with a "W" between.
    const QString upraveny = ui::Texty[ui::kSlotUpraveny], puvodni = ui::Texty[ui::kSlotPuvodni];
    const QFontMetrics miry = malir.fontMetrics();
    const int uprostred = 5 + miry.ascent();
    malir.setPen(zobrazitUpravenyHistogram_ ? kLimetkova : kTmaveZelena);
    // The second word's x subtracts the widths of both words plus a "W", leaving a W-wide gap
    // between them, 15 px from the right edge.
    malir.drawText(klient.width() - 15 - miry.horizontalAdvance(upraveny), uprostred, upraveny);
    malir.setPen(zobrazitUpravenyHistogram_ ? kTmaveZelena : kLimetkova);
    malir.drawText(klient.width() - 15 - miry.horizontalAdvance(puvodni + upraveny + QLatin1Char('W')), uprostred,
                   puvodni);
}

// --- Range and step -------------------------------------------------------

void TRizeniUrovni::NastavLimitHistogramu(int tag)
{
    if (tag == kLimitMaximum) {
        NastavMaximum();
    } else {
        ui::Tfrm_limit frm_limit(&rodic_);
        const std::int64_t limit = frm_limit.Zeptej(okno_.Snimek().TridaDat, tl_Limity->mapToGlobal(QPoint(0, 0)));
        // Zero means the dialog was cancelled, and nothing changes.
        if (limit == 0) return;
        uzivatelskyLimit_ = true;
        limity_.HorniMaximum = double(limit);
        limity_.SpodniMaximum = double(limit) - 1;
        NastavPosuvniky();
    }
    // In both cases the upper-slider check runs, so the levels are kept apart and the window is
    // told.
    ZmenaRozsahu(true);
}

void TRizeniUrovni::ZmenVelikostKroku(std::size_t index)
{
    double krok = kKroky[index];
    // Steps above 1000 are allowed only for class 2; otherwise the step falls back to 1000 and
    // that item is checked.
    if (okno_.Snimek().TridaDat != 2 && krok > 1000) {
        miKroky_[kKrok1000]->setChecked(true);
        krok = 1000;
    }
    NastavKrok(krok);
}

// --- Automatic stretch ----------------------------------------------------

void TRizeniUrovni::proZkontrolujMinimum()
{
    // A minimum at or above the maximum drops to just below it. For example, with maximum 50 a
    // typed minimum of 60 becomes 49.9.
    if (proMinimum->value() >= proMaximum->value()) proMinimum->setValue(proMaximum->value() - 0.1);
}

void TRizeniUrovni::proZkontrolujMaximum()
{
    // The maximum rises to 0.1 above the minimum.
    if (proMinimum->value() >= proMaximum->value()) proMaximum->setValue(proMinimum->value() + 0.1);
}

void TRizeniUrovni::PotvrdProcenta(bool minimum)
{
    if (minimum)
        proZkontrolujMinimum();
    else
        proZkontrolujMaximum();
    // When ObnovNahledy returns false, the stretch runs instead.
    if (!okno_.ObnovNahledy()) okno_.AutomatickeRoztazeni();
}

// --- Keys and locks -------------------------------------------------------

void TRizeniUrovni::KlavesaRezimu(int klavesa)
{
    // N and P only switch the mode; A also stretches, unless the mode is already automatic.
    if (klavesa == Qt::Key_N) rbNepamatovat->setChecked(true);
    if (klavesa == Qt::Key_P) rbPamatovat->setChecked(true);
    if (klavesa == Qt::Key_A && rezim_ != kAutomaticky) {
        // As a click on the radio button: the mode, then the stretch.
        rbAutomaticky->setChecked(true);
        okno_.AutomatickeRoztazeni();
    }
}

// Toggled through the checkbox, so the menu check and the remap follow.
void TRizeniUrovni::PrepniInverzi() { cbInverze->setChecked(!inverze_); }

void TRizeniUrovni::PrepniSuperpixel() { cbSuperpixel->setChecked(!superpixel_); }

std::vector<const QWidget*> TRizeniUrovni::OvladaniSKlavesami() const
{
    return {HorniHranice, SpodniHranice, proMinimum, proMaximum, fseGamma};
}

std::vector<const QWidget*> TRizeniUrovni::Pole() const { return {proMinimum, proMaximum, fseGamma}; }

void TRizeniUrovni::Zamkni(bool zamknout)
{
    // Locks the panel, the sliders, the arrows and every level control. The menu items are not
    // included.
    for (QWidget* w : std::initializer_list<QWidget*>{pnl_histogram, SpodniHranice, HorniHranice, Arrow1, Arrow2,
                                                      Arrow3, Arrow4, tl_Limity, rbNepamatovat, rbPamatovat,
                                                      rbAutomaticky, proMinimum, proMaximum, tl_AutoHist, cbInverze,
                                                      cbSuperpixel, cbGammaKorekce, fseGamma})
        w->setEnabled(!zamknout);
}

void TRizeniUrovni::Povol(bool povolit)
{
    // Only the sliders and the limit button are switched here.
    for (QWidget* w : std::initializer_list<QWidget*>{SpodniHranice, HorniHranice, tl_Limity}) w->setEnabled(povolit);
}

} // namespace kveldor
