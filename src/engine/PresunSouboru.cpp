#include "PresunSouboru.h"

#include "formats/DoprovodneSoubory.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace kveldor {

namespace fs = std::filesystem;

bool PresunBezPrepsani(const fs::path& zdroj, const fs::path& cil, std::error_code& chyba)
{
    chyba.clear();
    if (renameat2(AT_FDCWD, zdroj.c_str(), AT_FDCWD, cil.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        chyba.assign(errno, std::generic_category());
        return false;
    }
    // File systems without the no-replace flag: a hard link fails on an
    // existing name, and only then is the old name dropped.
    if (link(zdroj.c_str(), cil.c_str()) != 0) {
        chyba.assign(errno, std::generic_category());
        return false;
    }
    if (unlink(zdroj.c_str()) != 0) {
        chyba.assign(errno, std::generic_category());
        unlink(cil.c_str());
        return false;
    }
    return true;
}

namespace {

std::string Duvod(const std::error_code& chyba, Jazyk jazyk)
{
    if (chyba == std::errc::file_exists)
        return jazyk == Jazyk::Cestina ? std::string("v ") + kSlozkaSmazanych + " už je soubor toho jména"
                                       : std::string("a file of that name is already in ") + kSlozkaSmazanych;
    return chyba.message();
}

// The folder of moved files could not be made: a name that exists there is
// not a folder, which says more than "a file of that name is already there".
std::string DuvodSlozky(const fs::path& slozka, const std::error_code& chyba, Jazyk jazyk)
{
    if (chyba != std::errc::file_exists) return chyba.message();
    const bool cz = jazyk == Jazyk::Cestina;
    std::error_code e;
    if (fs::is_symlink(slozka, e) && !fs::exists(slozka, e))
        return std::string(kSlozkaSmazanych) + (cz ? " je odkaz, který nikam nevede" : " is a link that leads nowhere");
    return std::string(kSlozkaSmazanych) + (cz ? " je soubor, ne složka" : " is a file, not a folder");
}

} // namespace

TPresun PresunDoSmazanych(const fs::path& adresar, const std::string& nazev, Jazyk jazyk)
{
    TPresun presun;
    const fs::path cil = adresar / kSlozkaSmazanych;
    std::error_code chyba;
    fs::create_directory(cil, chyba);
    if (chyba) {
        presun.chyba = DuvodSlozky(cil, chyba, jazyk);
        return presun;
    }
    if (!PresunBezPrepsani(adresar / nazev, cil / nazev, chyba)) {
        presun.chyba = Duvod(chyba, jazyk);
        return presun;
    }
    presun.presunut = true;
    std::vector<std::string> doprovodne;
    for (fs::directory_iterator it(adresar, chyba), konec; !chyba && it != konec; it.increment(chyba)) {
        const std::string jmeno = it->path().filename().string();
        if (JeDoprovodny(jmeno, nazev)) doprovodne.push_back(jmeno);
    }
    for (const std::string& jmeno : doprovodne) {
        if (PresunBezPrepsani(adresar / jmeno, cil / jmeno, chyba))
            presun.doprovodne.push_back(jmeno);
        else
            presun.zustaly.emplace_back(jmeno, Duvod(chyba, jazyk));
    }
    return presun;
}

} // namespace kveldor
