/*
 * Saves JPEG exports and picked coordinates, and turns every write failure into a warning dialog
 * over the window. The constructor ties each quality item's trigger to ZmenaKvality, which sets
 * the quality that Zapis encodes at; until an item is triggered, that quality stays 70. Zapis
 * encodes, writes through ZapisExport, logs either outcome and returns the written name.
 */
#include "UkladaniJpeg.h"

#include "formats/ZapisExportu.h"
#include "formats/jpeg.h"
#include "formats/runlog.h"
#include "support/Dialog.h"
#include "support/jazyk.h"

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <iterator>

namespace kveldor {

namespace {

void ZobrazChybuZapisu(StavZapisu stav, QWidget* rodic)
{
    const std::size_t text = stav == StavZapisu::NelzeVytvorit ? ui::kTextNelzeVytvoritSoubor
                             : stav == StavZapisu::NelzeOtevrit ? ui::kTextNelzeOtevritStavajiciSoubor
                                                                : ui::kTextNelzeZapsatDoSouboru;
    ui::ZobrazDialog(ui::Text(text), ui::Text(ui::kTextChyba), ui::TypDialogu::Varovani, rodic);
}

} // namespace

TUkladaniJpeg::TUkladaniJpeg(std::vector<QAction*> polozkyKvality, QWidget* okno)
    : QObject(okno), polozkyKvality_(std::move(polozkyKvality)), okno_(okno)
{
    for (QAction* polozka : polozkyKvality_) connect(polozka, &QAction::triggered, this, [this] { ZmenaKvality(); });
}

void TUkladaniJpeg::ZmenaKvality()
{
    // The first checked item among the first six sets the quality: with the third checked it is
    // 80; with none of them checked, the 100 % item included, it stays 100.
    static constexpr int kProcenta[] = {70, 75, 80, 85, 90, 95};
    kvalita_ = 100;
    for (std::size_t i = 0; i < std::size(kProcenta) && i < polozkyKvality_.size(); ++i)
        if (polozkyKvality_[i]->isChecked()) {
            kvalita_ = kProcenta[i];
            break;
        }
}

std::string TUkladaniJpeg::Zapis(const std::uint8_t* pixely, std::uint32_t sirka, std::uint32_t vyska,
                          std::string_view pripona, const std::string& adresar, const std::string& nazev)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::uint8_t> jpeg;
    // Starts as a failure so that an encoding failure reaches the log and the dialog with the
    // folder as its path.
    TVysledekExportu vysledek{StavZapisu::NelzeZapsat, adresar, "the image cannot be encoded as a JPEG"};
    if (KodujJpeg(pixely, sirka, vyska, kvalita_, jpeg))
        vysledek = ZapisExport(adresar, ZakladNazvuExportu(nazev), pripona, jpeg);
    // The wait cursor is restored before any dialog opens.
    QApplication::restoreOverrideCursor();
    if (vysledek.Stav == StavZapisu::Zapsano) {
        ZapisDoLogu("Uložen JPEG \"" + vysledek.Cesta + "\"");
        // Only the name goes back: a written …/m42.jpg returns m42.jpg.
        return std::filesystem::path(vysledek.Cesta).filename().string();
    }
    ZapisDoLogu("JPEG nelze uložit: " + vysledek.Cesta + ": " + vysledek.Duvod);
    ZobrazChybuZapisu(vysledek.Stav, okno_);
    return {};
}

void TUkladaniJpeg::UlozSouradnice(const std::string& adresar, const std::string& nazev, float x, float y)
{
    // The file's name is the caption in the current language plus .txt.
    const std::string soubor = (ui::Text(ui::kTextSouradnice) + QStringLiteral(".txt")).toStdString();
    const StavZapisu stav = kveldor::UlozSouradnice(adresar, soubor, nazev, x, y);
    if (stav != StavZapisu::Zapsano) ZobrazChybuZapisu(stav, okno_);
}

} // namespace kveldor
