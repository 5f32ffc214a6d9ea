/*
 * Edits FITS-style header keywords in one or more files. Every --set KEY=VALUE and --delete KEY is
 * applied to each file, and UlozHlavicky then saves all files together, in place or as copies
 * under --copy-to. Each file's outcome goes to standard output. The exit status is 1 on a general
 * error or when any file was refused or failed.
 */
#include "Prikazy.h"

#include "formats/UlozeniHlavicek.h"

#include <iostream>

namespace kveldor::cli {

namespace {

// Every occurrence of `--nazev VALUE`, in order.
std::vector<std::string> VsechnyVolby(Argumenty& argumenty, const std::string& nazev)
{
    // Each Volba call removes the occurrence it found, so the loop moves on and ends when none are
    // left.
    std::vector<std::string> hodnoty;
    while (auto volba = argumenty.Volba(nazev, 1)) hodnoty.push_back(volba->front());
    return hodnoty;
}

const char* NazevStavu(StavUlozeni stav)
{
    switch (stav) {
    case StavUlozeni::Zapsan: return "written";
    case StavUlozeni::Nezmenen: return "unchanged";
    case StavUlozeni::Odmitnut: return "refused";
    case StavUlozeni::Selhal: return "failed";
    case StavUlozeni::Nezkousen: return "not attempted";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

} // namespace

int PrikazHeader(Argumenty& argumenty)
{
    std::vector<std::pair<std::string, std::string>> nastavit;
    for (const std::string& prirazeni : VsechnyVolby(argumenty, "set")) {
        const std::size_t rovnitko = prirazeni.find('=');
        // The text is split at the first '=', so "OBJECT=a=b" sets OBJECT to "a=b". An empty key
        // is refused, but an empty value is accepted.
        if (rovnitko == std::string::npos || rovnitko == 0) throw ChybaPouziti("--set needs KEY=VALUE");
        nastavit.emplace_back(prirazeni.substr(0, rovnitko), prirazeni.substr(rovnitko + 1));
    }
    const std::vector<std::string> smazat = VsechnyVolby(argumenty, "delete");
    VolbyUlozeni volby;
    if (auto adresar = argumenty.Volba("copy-to", 1)) {
        volby.Kopie = true;
        volby.Adresar = adresar->front();
    }
    if (auto predpona = argumenty.Volba("prefix", 1)) volby.Predpona = predpona->front();
    if (auto pripona = argumenty.Volba("suffix", 1)) volby.Pripona = pripona->front();
    // Prefix and suffix only name copies, so they are refused when the files would be saved in
    // place.
    if (!volby.Kopie && (!volby.Predpona.empty() || !volby.Pripona.empty()))
        throw ChybaPouziti("--prefix and --suffix need --copy-to");
    // Checked before any file is read, so an empty request loads nothing.
    if (nastavit.empty() && smazat.empty()) throw ChybaPouziti("nothing to do: give --set KEY=VALUE or --delete KEY");
    std::vector<TSouborEditoru> soubory;
    // At least one FILE is required; this Dalsi raises the usage error when there is none.
    soubory.push_back(NactiHlavickuEditoru(argumenty.Dalsi("FILE")));
    while (true) {
        try {
            soubory.push_back(NactiHlavickuEditoru(argumenty.Dalsi("FILE")));
        } catch (const ChybaPouziti&) {
            break;
        }
    }
    argumenty.Dokonceno();

    for (TSouborEditoru& soubor : soubory) {
        for (const auto& [klic, hodnota] : nastavit) NastavHodnotu(soubor, klic, hodnota);
        // Deletions are marked after all settings, on every row whose key matches, duplicates
        // included.
        for (const std::string& klic : smazat)
            for (TZaznamHodnot& radek : soubor.Radky)
                if (radek.Klic == klic) radek.Smazat = true;
    }
    const VysledekUlozeni vysledek = UlozHlavicky(soubory, volby, Jazyk::Anglictina);
    bool ok = vysledek.Chyba.empty();
    if (!ok) std::cerr << vysledek.Chyba << "\n";
    for (const VysledekSouboru& s : vysledek.Soubory) {
        std::cout << NazevStavu(s.Stav) << ": " << s.Zdroj;
        // The target is shown only when it differs from the source, as it does for a copy.
        if (s.Stav == StavUlozeni::Zapsan && s.Cil != s.Zdroj) std::cout << " -> " << s.Cil;
        if (!s.Duvod.empty()) std::cout << ": " << s.Duvod;
        std::cout << "\n";
        // "unchanged" and "not attempted" do not fail the run.
        ok = ok && s.Stav != StavUlozeni::Odmitnut && s.Stav != StavUlozeni::Selhal;
    }
    return ok ? 0 : 1;
}

} // namespace kveldor::cli
