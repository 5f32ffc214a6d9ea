/*
 * Loads a file with the shared loading options and writes the raw bytes of its sample buffer
 * unchanged to OUT.
 */
#include "Prikazy.h"

#include <cstdio>
#include <iostream>

namespace kveldor::cli {

int PrikazDump(Argumenty& argumenty)
{
    const VolbyNacteni volby = CtiVolbyNacteni(argumenty);
    const std::string cesta = argumenty.Dalsi("FILE");
    const std::string vystup = argumenty.Dalsi("OUT");
    argumenty.Dokonceno();

    NactenySoubor soubor;
    if (!NactiProPrikaz(cesta, volby, soubor)) return 1;
    std::FILE* f = std::fopen(vystup.c_str(), "wb");
    const std::size_t bajtu = soubor.obraz.Data.size();
    // When fopen fails, f is null, so zapsano is false and the error is reported below.
    const bool zapsano = f && std::fwrite(soubor.obraz.Data.data(), 1, bajtu, f) == bajtu;
    // A failed close also fails the verb, because buffered bytes may not have reached the file.
    if (f && std::fclose(f) != 0) return 1;
    if (!zapsano) {
        std::cerr << vystup << ": cannot write\n";
        return 1;
    }
    return 0;
}

} // namespace kveldor::cli
