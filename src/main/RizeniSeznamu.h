// The file list of the main window: the folder's supported files (read,
// counted into records, sorted by name, time or DATE-OBS in either
// direction), the list's lines and selection, which line is shown, the open
// button with its folder chooser and filter, and the refresh button. The
// window loads the file of the line shown; the list reaches it only through
// TOknoSeznamu.
#pragma once

#include "engine/SeznamSouboru.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace kveldor {

class TStrazPrace;
namespace ui {
struct TNastaveni;
}

// What the list asks of the window that hosts it.
class TOknoSeznamu {
public:
    // Reads `adresar` again, showing `jmeno` (the first file without it).
    virtual void NactiAdresar(const std::string& adresar, const std::string& jmeno) = 0;
    // The user chose the line of `jmeno`: its file is loaded.
    virtual void SouborVybran(const std::string& jmeno) = 0;
    // The files took a new order: before their lines are written, and after.
    virtual void PoradiZmeneno() = 0;
    virtual void SeznamNaplnen() = 0;
    virtual bool Konci() const = 0;

protected:
    ~TOknoSeznamu() = default;
};

class TRizeniSeznamu final : public QObject {
public:
    // `rodic`: the window; the folder chooser is its.
    TRizeniSeznamu(TOknoSeznamu& okno, TStrazPrace& straz, QWidget& rodic);

    // Construction: the open row atop the left column; the sort row and the
    // list at its foot.
    void VytvorRadekOtevreni(QVBoxLayout& sloupec, QWidget* rodic);
    void VytvorSeznam(QVBoxLayout& sloupec, QWidget* rodic);
    QListWidget* Seznam() const { return SeznamSouboru_; }
    QPushButton* TlacitkoOtevri() const { return tl_Otevri; }
    QToolButton* TlacitkoObnovit() const { return tl_znovu_nacti; }
    void NastavPopisky();
    void NastavIkony();
    void PouzijNastaveni(const ui::TNastaveni& nastaveni);
    void UlozNastaveni(ui::TNastaveni& nastaveni) const;

    // The folder read (ending in a separator), its files in list order, how
    // many records were made for it, and the line shown (-1 with none).
    const std::string& Adresar() const { return adresar_; }
    const std::vector<TSoubor>& Soubory() const { return soubory_; }
    std::size_t PocetZaznamu() const { return pocetZaznamu_; }
    std::int32_t Zobrazeny() const { return zobrazeny_; }
    // "M101_L_120s_017.fits — 17 / 40 — night": the file shown, its place and
    // its folder; the program and the folder with none.
    QString Titulek() const;

    // `adresar` becomes the folder: the list is emptied and its files read,
    // in the file system's order; no line is shown.
    void Precti(const std::string& adresar);
    // The window closes: the list holds no file any more.
    void Vyprazdni();
    // Orders the files by the choice of the sort row and writes the lines,
    // selecting the line of `jmeno` (the first one without it); `zobrazit`:
    // the selected line is then shown.
    void Serad(const std::string& jmeno, bool zobrazit);

    // The line `radek` is shown without the list's selection moving (the
    // thumbnail grid's choice); the name of its file.
    const std::string& Zobraz(std::int32_t radek);
    // Selects line `radek` alone and shows its file.
    void Posun(int radek);
    // The selected line's file is loaded again (it was rewritten); with
    // `radek`, that line is selected alone first.
    void ZobrazZnovu();
    void ZobrazZnovu(int radek);
    // The selected lines, from the last; these lines taken out (the files
    // left the folder).
    std::vector<int> Vybrane() const;
    void Odeber(const std::vector<int>& radky);
    // These files' lines are selected, beside the selection there is.
    void Vyber(const std::vector<std::string>& nazvy);
    // F5 and the refresh button: the folder read again on the selected file.
    void Obnov();
    // The list's current line changed: its file is shown, or, while work
    // runs, when the work ends.
    void Klik();

private:
    void VyberSoubor(const std::string& jmeno);
    void Otevri();
    void ZmenitRazeni();
    void NastavIkonuRazeni();

    TOknoSeznamu& okno_;
    TStrazPrace& straz_;
    QWidget& rodic_;

    std::vector<TSoubor> soubory_;
    std::size_t pocetZaznamu_ = 0; // records made for the folder read (TSoubor::IndexStruktury)
    std::string adresar_;
    std::int32_t zobrazeny_ = -1;
    bool vzestupne_ = true;

    QPushButton* tl_Otevri = nullptr;
    QToolButton* tl_znovu_nacti = nullptr;
    QRadioButton *rbNazev = nullptr, *rbCas = nullptr, *rbDatum = nullptr;
    QToolButton* tl_Razeni = nullptr;
    QListWidget* SeznamSouboru_ = nullptr;
};

} // namespace kveldor
