#include "Prikazy.h"
#include "ZapisObrazku.h"
#include "ZpracovaniObrazu.h"

#include "engine/MaskaFiltru.h"
#include "engine/Rotace.h"
#include "engine/VykresleniHistogramu.h"

#include <iostream>
#include <tuple>

namespace kveldor::cli {

namespace {

// Turns and mirrors the samples as the viewer applies a remembered
// orientation: the rotation first, then the mirror.
bool Otoc(ZpracovaniObrazu& z, TNastaveniZobrazeni& nastaveni, long long uhel, const std::string& zrcadlo)
{
    RozdelovacPrace& pool = z.vlakna.VlaknaPrepoctu;
    bool ok = true;
    if (uhel == 90) ok = RotujObraz(z.snimek, 1, pool);
    if (uhel == 180) ok = RotujObraz180(z.snimek, pool);
    if (uhel == 270) ok = RotujObraz(z.snimek, 0, pool);
    if (zrcadlo == "h") ok = ok && PrevratHorizontalne(z.snimek, pool);
    if (zrcadlo == "v") ok = ok && PrevratVertikalne(z.snimek, pool);
    nastaveni.UhelOtoceni = static_cast<std::int32_t>(uhel);
    nastaveni.PrevracenoHorizontalne = zrcadlo == "h";
    nastaveni.PrevracenoVertikalne = zrcadlo == "v";
    return ok && z.zobrazeni.VystupniBitmapa.NastavVelikost(z.snimek.SirkaSnimku, z.snimek.VyskaSnimku);
}

} // namespace

int PrikazRender(Argumenty& argumenty)
{
    const VolbyNacteni volby = CtiVolbyNacteni(argumenty);
    TNastaveniZobrazeni nastaveni;
    const auto urovne = CtiUrovne(argumenty);
    const auto procenta = CtiProcentaAuto(argumenty);
    if (urovne && procenta) throw ChybaPouziti("--levels and --auto exclude each other");
    TTabulkaGamma gamma;
    if (const auto g = argumenty.Volba("gamma", 1)) {
        const double hodnota = Argumenty::Cislo((*g)[0], "--gamma");
        if (!(hodnota >= 0.1 && hodnota <= 9.9)) throw ChybaPouziti("--gamma takes 0.1 .. 9.9");
        PostavTabulkuGamma(gamma, ExponentGammy(hodnota));
        nastaveni.Gamma = &gamma;
    }
    nastaveni.Inverze = argumenty.Prepinac("invert");
    nastaveni.TypMasky = CtiMasku(argumenty);
    nastaveni.Superpixel = argumenty.Prepinac("superpixel");
    const long long uhel = CtiUhel(argumenty);
    std::string zrcadlo;
    if (const auto f = argumenty.Volba("flip", 1)) {
        zrcadlo = (*f)[0];
        if (zrcadlo != "h" && zrcadlo != "v") throw ChybaPouziti("--flip takes h or v");
    }
    int kvalita = 90;
    if (const auto q = argumenty.Volba("quality", 1)) {
        kvalita = static_cast<int>(Argumenty::CeleCislo((*q)[0], "--quality"));
        if (kvalita < 1 || kvalita > 100) throw ChybaPouziti("--quality takes 1 .. 100");
    }
    const auto histogramPng = argumenty.Volba("histogram", 1);
    const std::string cesta = argumenty.Dalsi("FILE");
    const std::string vystup = argumenty.Dalsi("OUT");
    argumenty.Dokonceno();

    ZpracovaniObrazu z;
    if (!z.Nacti(cesta, volby)) return 1;
    if (!Otoc(z, nastaveni, uhel, zrcadlo)) {
        std::cerr << cesta << ": cannot turn the image\n";
        return 1;
    }
    if (urovne) {
        std::tie(nastaveni.SpodniMez, nastaveni.HorniMez) = *urovne;
    } else {
        const auto [minimum, maximum] = procenta.value_or(std::pair{kVychoziMinimum, kVychoziMaximum});
        const TUrovne u = z.AutomatickeUrovne(minimum, maximum);
        nastaveni.SpodniMez = static_cast<std::uint64_t>(u.Spodni);
        nastaveni.HorniMez = static_cast<std::uint64_t>(u.Horni);
    }
    TBitmapa bmpHst;
    if (histogramPng) bmpHst.NastavVelikost(kSirkaHistogramu, kVyskaHistogramu);
    z.Prekresli(nastaveni, histogramPng ? &bmpHst : nullptr);

    const TBitmapa& obraz = nastaveni.Superpixel ? z.zobrazeni.SuperpixelBitmapa : z.zobrazeni.VystupniBitmapa;
    std::string chyba;
    if (!ZapisObrazek(obraz, vystup, kvalita, chyba) ||
        (histogramPng && !ZapisObrazek(bmpHst, (*histogramPng)[0], kvalita, chyba))) {
        std::cerr << "kveldor-cli render: " << chyba << "\n";
        return 1;
    }
    return 0;
}

} // namespace kveldor::cli
