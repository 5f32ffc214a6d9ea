// FITS header writing: the editor's scan, the card checks and the writer.
// The input's first bytes are edits (change, rename, mark, add), the rest
// is the file. A save either is refused with the file untouched, or writes
// a file whose header reads back as edited, unchanged cards and every byte
// after the header kept.
#include "formats/BezpecnyZapis.h"
#include "formats/KartyFits.h"
#include "formats/UlozeniHlavicek.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kveldor;

// Returns every byte of the file; a file that can't be opened gives an empty string.
std::string CtiVse(const fs::path& cesta)
{
    std::ifstream soubor(cesta, std::ios::binary);
    return {std::istreambuf_iterator<char>(soubor), {}};
}

// Trims spaces only, at both ends. "  AB C " becomes "AB C", and an all-space text becomes empty.
std::string Orizni(const std::string& text)
{
    const std::size_t od = text.find_first_not_of(' ');
    return od == std::string::npos ? std::string() : text.substr(od, text.find_last_not_of(' ') - od + 1);
}

// An abort is how libFuzzer is told that a check failed.
void Over(bool podminka)
{
    if (!podminka) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider vstup(data, size);
    struct Uprava {
        int druh;
        std::size_t karta;
        std::string text;
    };
    // There are 0 to 4 edits, each with a kind from 0 to 3, a card byte from 0 to 255 and up to 90
    // characters of text. Whatever bytes remain become the file.
    std::vector<Uprava> upravy(vstup.ConsumeIntegralInRange<int>(0, 4));
    for (Uprava& u : upravy) {
        u.druh = vstup.ConsumeIntegralInRange<int>(0, 3);
        u.karta = vstup.ConsumeIntegral<std::uint8_t>();
        u.text = vstup.ConsumeRandomLengthString(90);
    }
    const std::string obsah = vstup.ConsumeRemainingBytesAsString();

    static const fs::path slozka = fs::temp_directory_path() / ("kveldor-fuzz-hlavicka-" + std::to_string(::getpid()));
    // Cleared on every input, so the leftover-file check below sees only this save's files.
    fs::remove_all(slozka);
    fs::create_directories(slozka);
    const fs::path cesta = slozka / "f.fits";
    std::ofstream(cesta, std::ios::binary) << obsah;

    std::vector<TSouborEditoru> soubory{NactiHlavickuEditoru(cesta.string())};
    TSouborEditoru& s = soubory[0];
    for (const Uprava& u : upravy) {
        // A card is added for kind 3, or whenever the header has no cards. The text splits at the
        // first '=': "OBJECT=M31" gives key OBJECT and value M31. Text with no '=' is all key with
        // an empty value.
        if (u.druh == 3 || s.Radky.empty()) {
            const std::size_t rovnitko = u.text.find('=');
            PridejRadek(s, u.text.substr(0, rovnitko), rovnitko == std::string::npos ? "" : u.text.substr(rovnitko + 1));
            continue;
        }
        // The card byte is taken modulo the card count, so 255 on 10 cards picks card 5.
        TZaznamHodnot& r = s.Radky[u.karta % s.Radky.size()];
        if (u.druh == 0) r.Hodnota = u.text;
        else if (u.druh == 1) r.Klic = u.text;
        else r.Smazat = !r.Smazat;
    }
    // Read from the file before saving, so its data offset is the original one.
    const TSouborEditoru puvodni = NactiHlavickuEditoru(cesta.string());
    const VysledekUlozeni v = UlozHlavicky(soubory, {}, Jazyk::Anglictina);
    // No file with the temporary prefix may be left behind, whether the save succeeded or was
    // refused.
    for (const auto& polozka : fs::directory_iterator(slozka))
        Over(polozka.path().filename().string().rfind(kPredponaDocasneho, 0) != 0);
    const std::string zapsany = CtiVse(cesta);
    if (!v.NecoZapsano()) {
        Over(zapsany == obsah);
        return 0;
    }
    Over(v.VseZapsano() && s.Zapisovatelny());

    const TSouborEditoru znovu = NactiHlavickuEditoru(cesta.string());
    Over(znovu.Zapisovatelny());
    // Everything after the header must match byte for byte, even when the header's size changed
    // and the two data offsets differ.
    Over(zapsany.substr(znovu.PosunDat) == obsah.substr(puvodni.PosunDat));
    std::vector<const TZaznamHodnot*> zbyle;
    for (const TZaznamHodnot& r : s.Radky)
        if (!r.Smazat) zbyle.push_back(&r);
    // The cards read back are matched by position to the cards not marked for deletion.
    Over(znovu.Radky.size() == zbyle.size());
    for (std::size_t i = 0; i < zbyle.size(); ++i) {
        const TZaznamHodnot& r = *zbyle[i];
        if (!r.Zmenena()) {
            // Unchanged cards must keep their 80 bytes exactly; cards whose original key is
            // CHECKSUM are exempt.
            Over(r.PuvodniKlic == "CHECKSUM" || znovu.Radky[i].Puvodni80 == r.Puvodni80);
            continue;
        }
        // A changed key reads back trimmed. Any key that trims to HIERARCH only needs to read back
        // as HIERARCH.
        Over(znovu.Radky[i].Klic == Orizni(r.Klic) || (Orizni(r.Klic) == "HIERARCH" && znovu.Radky[i].Klic == "HIERARCH"));
        // The expected value is what RozdelKartu makes of "X " followed by the edited text.
        Over(znovu.Radky[i].Hodnota == RozdelKartu("X " + r.Hodnota).Hodnota);
    }
    return 0;
}
