// The culling table's controller: each listed file's metrics (from the
// folder's cache file, else measured in the background while the table is
// up, from the shown file on in list order), the rules and the frames that
// break them, the table's and the plot's contents, the actions on the
// marked frames, and the CSV of the table.
#pragma once

#include "ModelMetrik.h"

#include "engine/PravidlaVyrazeni.h"
#include "engine/SeznamSouboru.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QTimer;

namespace kveldor {

class TMereniNaPozadi;
class TPanelMetrik;
class TStrazPrace;

// What the controller asks of the window that hosts it.
class TOknoMetrik {
public:
    // The folder read (ending in a separator), its files in list order and
    // how many records were made for it.
    virtual const std::string& Adresar() const = 0;
    virtual const std::vector<TSoubor>& Soubory() const = 0;
    virtual std::size_t PocetZaznamu() const = 0;
    // The line whose file is shown, -1 with none; showing line `radek`.
    virtual std::int32_t ZobrazenyRadek() const = 0;
    virtual void PosunVSeznamu(int radek) = 0;
    virtual bool NahledRawu() const = 0;
    // Moves these lines' files into _smazano_ as Delete does (one step of undo).
    virtual void PresunRadky(const std::vector<int>& radky) = 0;
    // Which frames are marked changed: the file list and the grid show it.
    virtual void OznaceniZmeneno() = 0;

protected:
    ~TOknoMetrik() = default;
};

class TRizeniMetrik : public QObject {
public:
    // `vlaken`: workers of the measuring's own pool.
    TRizeniMetrik(TOknoMetrik& okno, TStrazPrace& straz, unsigned vlaken, QWidget* rodicPanelu);
    ~TRizeniMetrik() override;

    TPanelMetrik* Panel() const { return panel_; }
    void PrelozPopisky();

    // The table is up (its files are measured) or put away (measuring stops).
    void Zobraz(bool zobrazit);
    bool Zobrazena() const { return zobrazena_; }

    // Around reading a folder (also F5): the run stops and the old folder's
    // results go into its cache; then the new folder's cache is read and
    // what it lacks measured.
    void PredNovouSlozkou();
    void NovaSlozka();
    // The list's order or members changed (a sort, files moved aside).
    void SeznamZmenen();
    // Another line is shown.
    void ZobrazenyZmenen();
    // The files of these records were rewritten (a header save): measured again.
    void Zapomen(const std::vector<std::int32_t>& zaznamy);
    // The window closes: the run stops, the cache is written.
    void Zavri();

    // For the file list and the thumbnail grid.
    bool Oznaceny(std::int32_t zaznam) const;
    QString Verdikt(std::int32_t zaznam) const; // the broken rules, empty when kept
    QString Popisek(std::int32_t zaznam) const; // the plotted metric's figure

    // For tests and the run log.
    bool MereniBezi() const;
    std::uint64_t PocetMereni() const { return pocetMereni_; }
    std::size_t PocetVysledku() const; // listed files with figures or a reason
    const TModelMetrik& Model() const { return *model_; }
    // "Save table…" without its dialog: empty on success, else why not.
    QString UlozTabulku(const QString& cesta) const;
    std::string CsvTabulky() const;

private:
    void Spust();
    void Zastav();
    void Prevezmi(std::uint64_t beh, std::int32_t zaznam, const TVysledekMetrik& v);
    void KonecBehu();
    void UlozCache();
    void PouzijPravidla();
    void Oznac();
    void NaplanujObnovu();
    void Obnov();
    void ObnovPrubeh();
    void VyberZobrazeny();
    void PrahPosunut(double prah);
    void PresunOznacene();
    void UlozTabulkuDialog();
    TPravidlo Metrika() const;
    bool Platny(std::int32_t zaznam) const;

    TOknoMetrik& okno_;
    TStrazPrace& straz_;
    TMereniNaPozadi* mereni_ = nullptr;
    TModelMetrik* model_ = nullptr;
    TPanelMetrik* panel_ = nullptr;
    QTimer* obnova_ = nullptr;

    std::string adresar_;            // the folder the records belong to
    std::vector<std::string> nazvy_; // per record
    std::vector<TZaznamTabulky> zaznamy_;
    TPravidlaVyrazeni pravidla_;
    TMedianySlozky mediany_;
    bool pripraveno_ = false;  // the records are the window's folder's
    bool zobrazena_ = false;
    bool zmenenaCache_ = false;
    bool zastaveno_ = false;   // the user stopped the run
    std::uint64_t pocetMereni_ = 0;
};

} // namespace kveldor
