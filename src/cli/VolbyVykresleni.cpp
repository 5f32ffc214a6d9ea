/*
 * Parses the drawing options shared by render and export into one VolbyVykresleni, then loads a
 * file, orients its samples and maps them with levels. CtiVolbyVykresleni must run before
 * Vykresli, which reads and updates the same struct.
 */
#include "VolbyVykresleni.h"

#include "engine/MaskaFiltru.h"
#include "engine/Rotace.h"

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
    // RotujObraz takes 1 for 90 and 0 for 270. Any angle other than 90, 180 or 270 leaves the
    // samples unturned.
    if (uhel == 90) ok = RotujObraz(z.snimek, 1, pool);
    if (uhel == 180) ok = RotujObraz180(z.snimek, pool);
    if (uhel == 270) ok = RotujObraz(z.snimek, 0, pool);
    // A failed rotation skips the mirror because of the short-circuit.
    if (zrcadlo == "h") ok = ok && PrevratHorizontalne(z.snimek, pool);
    if (zrcadlo == "v") ok = ok && PrevratVertikalne(z.snimek, pool);
    // The settings record the orientation even when turning failed.
    nastaveni.UhelOtoceni = static_cast<std::int32_t>(uhel);
    nastaveni.PrevracenoHorizontalne = zrcadlo == "h";
    nastaveni.PrevracenoVertikalne = zrcadlo == "v";
    // The output bitmap is resized to the turned size, since 90 and 270 swap width and height.
    return ok && z.zobrazeni.VystupniBitmapa.NastavVelikost(z.snimek.SirkaSnimku, z.snimek.VyskaSnimku);
}

} // namespace

void CtiVolbyVykresleni(Argumenty& argumenty, VolbyVykresleni& volby)
{
    volby.nacteni = CtiVolbyNacteni(argumenty);
    volby.urovne = CtiUrovne(argumenty);
    volby.procenta = CtiProcentaAuto(argumenty);
    if (volby.urovne && volby.procenta) throw ChybaPouziti("--levels and --auto exclude each other");
    TNastaveniZobrazeni& nastaveni = volby.nastaveni;
    if (const auto gamma = CtiGammu(argumenty)) {
        volby.gamma = *gamma;
        // Gamma points into volby itself, so the struct must not be copied or moved after this.
        nastaveni.Gamma = &volby.gamma;
    }
    nastaveni.Inverze = argumenty.Prepinac("invert");
    volby.maska = CtiMasku(argumenty);
    nastaveni.Superpixel = argumenty.Prepinac("superpixel");
    volby.uhel = CtiUhel(argumenty);
    if (const auto f = argumenty.Volba("flip", 1)) {
        volby.zrcadlo = (*f)[0];
        if (volby.zrcadlo != "h" && volby.zrcadlo != "v") throw ChybaPouziti("--flip takes h or v");
    }
    if (const auto q = argumenty.Volba("quality", 1)) {
        volby.kvalita = static_cast<int>(Argumenty::CeleCislo((*q)[0], "--quality"));
        // When --quality is absent, the default of 90 stays.
        if (volby.kvalita < 1 || volby.kvalita > 100) throw ChybaPouziti("--quality takes 1 .. 100");
    }
}

bool Vykresli(ZpracovaniObrazu& z, const std::string& cesta, VolbyVykresleni& volby, TBitmapa* bmpHst)
{
    if (!z.Nacti(cesta, volby.nacteni)) return false;
    // The mask is chosen after loading, because the file's own mask needs the loaded file.
    volby.nastaveni.TypMasky = volby.maska.value_or(z.MaskaSouboru());
    if (!Otoc(z, volby.nastaveni, volby.uhel, volby.zrcadlo)) {
        std::cerr << cesta << ": cannot turn the image\n";
        return false;
    }
    if (volby.urovne) {
        NastavUrovne(volby.nastaveni, z.snimek, *volby.urovne);
    } else {
        // Without --levels or --auto, the automatic stretch uses the default percentages.
        const auto [minimum, maximum] = volby.procenta.value_or(std::pair{kVychoziMinimum, kVychoziMaximum});
        const TUrovne u = z.AutomatickeUrovne(minimum, maximum);
        volby.nastaveni.SpodniMez = static_cast<std::uint64_t>(u.Spodni);
        volby.nastaveni.HorniMez = static_cast<std::uint64_t>(u.Horni);
    }
    // bmpHst may be null, in which case no histogram is drawn.
    z.Prekresli(volby.nastaveni, bmpHst);
    return true;
}

} // namespace kveldor::cli
