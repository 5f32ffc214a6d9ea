/*
 * Lists a folder's supported regular files with their write times and reading-order index, and
 * reorders that list in place. SeradSoubory is an exchange sort driven by MimoPoradi.
 * SeradPodleDataPozorovani reads each file's DATE-OBS once, caches it in the entry, then sorts
 * stably.
 */
#include "SeznamSouboru.h"

#include "formats/DatumPozorovani.h"
#include "formats/DoprovodneSoubory.h"
#include "formats/pripony.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>

namespace kveldor {

namespace fs = std::filesystem;

namespace {

double CasSouboru(const fs::directory_entry& polozka)
{
    std::error_code chyba;
    const auto zapis = polozka.last_write_time(chyba);
    if (chyba) return 0;
    const auto systemovy = std::chrono::file_clock::to_sys(zapis);
    const double sekundy = std::chrono::duration<double>(systemovy.time_since_epoch()).count();
    return sekundy / 86400.0 + 25569.0; // 1970-01-01 in days since 1899-12-30
}

bool MimoPoradi(const TSoubor& a, const TSoubor& b, bool podleNazvu, bool vzestupne)
{
    // True means that a, standing before b, must be swapped: ascending by time, a later a is out
    // of order.
    if (!podleNazvu) return vzestupne ? a.Cas > b.Cas : a.Cas < b.Cas;
    const std::size_t spolecne = std::min(a.Nazev.size(), b.Nazev.size());
    for (std::size_t i = 0; i < spolecne; ++i) {
        // Bytes are compared unsigned, so bytes above 127 sort after all ASCII.
        const auto x = static_cast<unsigned char>(a.Nazev[i]);
        const auto y = static_cast<unsigned char>(b.Nazev[i]);
        if (x != y) return vzestupne ? y < x : y > x;
    }
    return false;
}

} // namespace

std::vector<TSoubor> PrectiAdresar(const fs::path& adresar)
{
    std::vector<TSoubor> soubory;
    std::error_code chyba;
    // The first error, in opening or in advancing, ends the listing and keeps the files read so
    // far.
    for (fs::directory_iterator it(adresar, chyba), konec; !chyba && it != konec; it.increment(chyba)) {
        std::error_code chybaTypu;
        // A folder, pipe, socket or device named like an image is no image.
        if (!it->is_regular_file(chybaTypu)) continue;
        const std::string nazev = it->path().filename().string();
        if (!JePodporovany(nazev)) continue;
        soubory.push_back({nazev, CasSouboru(*it), static_cast<std::int32_t>(soubory.size())});
    }
    return soubory;
}

void SeradSoubory(std::vector<TSoubor>& soubory, bool podleNazvu, bool vzestupne)
{
    const std::size_t n = soubory.size();
    // The sort is not stable: ascending times 2a, 2b, 1 become 1, 2b, 2a, because the first pass
    // swaps 2a with 1.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (MimoPoradi(soubory[i], soubory[j], podleNazvu, vzestupne)) std::swap(soubory[i], soubory[j]);
}

void SeradPodleDataPozorovani(const fs::path& adresar, std::vector<TSoubor>& soubory, bool vzestupne)
{
    for (TSoubor& soubor : soubory)
        if (!soubor.DatumPrecteno) {
            soubor.DatumPozorovani = DatumPozorovani((adresar / soubor.Nazev).string());
            soubor.DatumPrecteno = true;
        }
    // ISO dates order as text.
    std::stable_sort(soubory.begin(), soubory.end(), [vzestupne](const TSoubor& a, const TSoubor& b) {
        // A file without a date goes after one with a date, whatever the direction.
        if (a.DatumPozorovani.empty() != b.DatumPozorovani.empty()) return b.DatumPozorovani.empty();
        if (a.DatumPozorovani != b.DatumPozorovani && !a.DatumPozorovani.empty())
            return vzestupne ? a.DatumPozorovani < b.DatumPozorovani : a.DatumPozorovani > b.DatumPozorovani;
        // Equal dates, and two missing dates, fall back to names ascending in both directions.
        return a.Nazev < b.Nazev;
    });
}

} // namespace kveldor
