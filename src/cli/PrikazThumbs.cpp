// kveldor-cli thumbs: the viewer's thumbnail runs, each picture written as
// a PNG by the worker that made it.
#include "Prikazy.h"
#include "ZapisObrazku.h"
#include "ZpracovaniObrazu.h"

#include "engine/Vlakna.h"
#include "formats/runlog.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>

namespace kveldor::cli {

namespace {

namespace fs = std::filesystem;

// What a run leaves of each file: its thumbnail's size (0 × 0: none) and,
// when a rerun follows, its samples. Without a rerun they are dropped at
// once, so that the next file's samples reuse their memory.
struct TSouborBehu {
    TRozmerNahledu Rozmer;
    std::shared_ptr<const TVzorkyNahledu> Vzorky;
    TSelhaniNahledu Selhani; // why there is no thumbnail
};

// Writes each picture at once (unless `cile` is empty), adding up the time
// the writes take.
class ZapisNahledu final : public PrijemceNahledu {
public:
    ZapisNahledu(const std::vector<fs::path>& cile, std::vector<TSouborBehu>& soubory, bool ponechatVzorky)
        : cile_(cile), soubory_(soubory), ponechatVzorky_(ponechatVzorky)
    {
    }

    void Hotov(TVysledekNahledu& v) override
    {
        const auto i = static_cast<std::size_t>(v.Zaznam);
        TSouborBehu& soubor = soubory_[i]; // one job per file: one writer
        if (v.Vzorky) soubor.Rozmer = {v.Vzorky->Sirka, v.Vzorky->Vyska};
        else soubor.Selhani = v.Selhani;
        if (ponechatVzorky_) soubor.Vzorky = v.Vzorky;
        if (!v.Vzorky || cile_.empty()) return;
        std::string chyba;
        const Stopky stopky;
        const bool zapsano = ZapisObrazek(v.Obrazek, cile_[i].string(), 90, chyba);
        std::lock_guard zamek(mutex_);
        msZapisu_ += stopky.Ms();
        if (!zapsano) {
            chybyZapisu_.push_back(chyba);
        }
    }
    void Konec(std::uint64_t, bool) override
    {
        std::lock_guard zamek(mutex_);
        hotovo_ = true;
        konec_.notify_all();
    }
    // Waits for the end of the run; the write errors it met.
    std::vector<std::string> Pockej()
    {
        std::unique_lock zamek(mutex_);
        konec_.wait(zamek, [this] { return hotovo_; });
        return chybyZapisu_;
    }
    double MsZapisu() const { return msZapisu_; }

private:
    const std::vector<fs::path>& cile_;
    std::vector<TSouborBehu>& soubory_;
    const bool ponechatVzorky_;
    std::mutex mutex_;
    std::condition_variable konec_;
    bool hotovo_ = false;
    std::vector<std::string> chybyZapisu_;
    double msZapisu_ = 0; // summed over the workers
};

std::pair<double, double> Dvojice(const std::vector<std::string>& hodnoty, const char* co)
{
    return {Argumenty::Cislo(hodnoty[0], co), Argumenty::Cislo(hodnoty[1], co)};
}

// Runs once over the files and waits; false when a picture could not be
// written. `msZapisu` gets the milliseconds the writes took, all workers summed.
bool Probehni(TPredavaniNahledu& predavani, const std::vector<std::string>& soubory, const TNastaveniNahledu& nastaveni,
              const std::vector<fs::path>& cile, std::vector<TSouborBehu>& behu, bool ponechatVzorky,
              double& msZapisu)
{
    auto beh = std::make_shared<TBehNahledu>();
    for (std::size_t i = 0; i < soubory.size(); ++i)
        beh->Ulohy.push_back({static_cast<std::int32_t>(i), soubory[i], behu[i].Vzorky});
    beh->Nastaveni = nastaveni;
    auto zapis = std::make_shared<ZapisNahledu>(cile, behu, ponechatVzorky);
    beh->Prijemce = zapis;
    predavani.Spust(beh);
    const std::vector<std::string> chyby = zapis->Pockej();
    msZapisu = zapis->MsZapisu();
    for (const std::string& chyba : chyby) std::cerr << "kveldor-cli thumbs: " << chyba << "\n";
    return chyby.empty();
}

} // namespace

int PrikazThumbs(Argumenty& argumenty)
{
    const auto individualne = argumenty.Volba("individual", 2);
    const auto urovne = argumenty.Volba("levels", 2);
    if (individualne && urovne) throw ChybaPouziti("--individual and --levels exclude each other");
    TNastaveniNahledu nastaveni;
    nastaveni.Gamma = CtiGammu(argumenty);
    unsigned pracovniku = 0;
    if (const auto w = argumenty.Volba("workers", 1)) {
        const long long n = Argumenty::CeleCislo((*w)[0], "--workers");
        if (n < 1 || n > 256) throw ChybaPouziti("--workers takes 1 .. 256");
        pracovniku = static_cast<unsigned>(n);
    }
    const bool znovu = argumenty.Prepinac("rerun");
    const fs::path slozka = argumenty.Dalsi("OUTDIR");
    const std::vector<std::string> soubory = argumenty.Zbyvajici();
    argumenty.Dokonceno();
    if (soubory.empty()) throw ChybaPouziti("missing FILE");

    std::vector<fs::path> cile;
    std::set<std::string> jmena;
    for (const std::string& soubor : soubory) {
        const std::string jmeno = fs::path(soubor).filename().string() + ".png";
        if (!jmena.insert(jmeno).second) throw ChybaPouziti("two files named " + jmeno);
        cile.push_back(slozka / jmeno);
    }
    if (urovne) {
        const auto [l, u] = Dvojice(*urovne, "--levels");
        if (!(l >= 0 && l < u)) throw ChybaPouziti("--levels needs 0 <= L < U");
        // The sliders' scale is that of the first file, as in the viewer.
        const std::int32_t trida = TridaDatSouboru(soubory.front());
        nastaveni.Spolecne = SpolecneUrovneNahledu(l, u, trida < 0 ? 1 : trida);
    } else {
        nastaveni.Individualne = true;
        std::tie(nastaveni.ProMinimum, nastaveni.ProMaximum) =
            individualne ? Dvojice(*individualne, "--individual") : std::pair{kVychoziMinimum, kVychoziMaximum};
        if (!(nastaveni.ProMinimum >= 0 && nastaveni.ProMinimum < nastaveni.ProMaximum && nastaveni.ProMaximum <= 100))
            throw ChybaPouziti("--individual needs 0 <= MIN < MAX <= 100");
    }
    std::error_code chyba;
    fs::create_directories(slozka, chyba);
    if (!fs::is_directory(slozka)) {
        std::cerr << "kveldor-cli thumbs: cannot make " << slozka.string() << "\n";
        return 1;
    }

    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(pracovniku);
    std::vector<TSouborBehu> behu(soubory.size());
    Stopky stopky;
    double msZapisu = 0, nic = 0;
    bool zapsano = Probehni(vlakna.PredavaniNahledu, soubory, nastaveni, cile, behu, znovu, msZapisu);
    const double prvni = stopky.Ms();
    if (znovu) {
        // The kept samples mapped again, as the viewer redraws its
        // thumbnails after a change of the level sliders: only the picture
        // stage runs, and nothing is written. Shared levels change; own
        // levels follow the percentages, which such a change keeps.
        if (!nastaveni.Individualne) nastaveni.Spolecne.Meritko *= 2;
        stopky.Restart();
        Probehni(vlakna.PredavaniNahledu, soubory, nastaveni, {}, behu, true, nic);
        std::printf("first run: %.3f ms (writing the pictures: %.3f ms over all workers)\nrerun: %.3f ms\n", prvni,
                    msZapisu, stopky.Ms());
    }
    bool vse = zapsano;
    for (std::size_t i = 0; i < soubory.size(); ++i) {
        if (behu[i].Rozmer.Sirka != 0)
            std::printf("%s %ux%u\n", cile[i].filename().c_str(), behu[i].Rozmer.Sirka, behu[i].Rozmer.Vyska);
        else {
            const TSelhaniNahledu& selhani = behu[i].Selhani;
            std::cerr << soubory[i] << ": no thumbnail";
            if (selhani.Stav != kNacteno) std::cerr << ": " << ZpravaStavu(selhani.Stav, Jazyk::Anglictina);
            if (!selhani.Chyba.empty()) std::cerr << " (" << selhani.Chyba << ")";
            std::cerr << "\n";
            vse = false;
        }
    }
    return vse ? 0 : 1;
}

} // namespace kveldor::cli
