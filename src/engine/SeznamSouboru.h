// The file list's data side: reading a folder, the exchange sort by name or
// time, the order by DATE-OBS.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kveldor {

// One listed file. IndexStruktury stays with the file when the list is
// reordered, so its per-file record (thumbnail, statistics) never moves.
struct TSoubor {
    std::string Nazev;
    double Cas = 0; // last write, days since 1899-12-30
    std::int32_t IndexStruktury = 0;
    std::string DatumPozorovani; // DATE-OBS, read when the list is first ordered by it
    bool DatumPrecteno = false;
};

// The supported image files of `adresar` (regular files, or symbolic links
// to one), in the order the file system returns them.
std::vector<TSoubor> PrectiAdresar(const std::filesystem::path& adresar);

// Exchange sort: by the bytes of the names (no case folding, no natural
// number order) or by time, in either direction.
void SeradSoubory(std::vector<TSoubor>& soubory, bool podleNazvu, bool vzestupne);

// By DATE-OBS (read from the files of `adresar` that were not read yet),
// equal dates by name; files without one last, by name, in either direction.
void SeradPodleDataPozorovani(const std::filesystem::path& adresar, std::vector<TSoubor>& soubory, bool vzestupne);

} // namespace kveldor
