// The settings file: every key of sections okno and nastaveni with its
// default, read once at start and written once at close; the keyword order of
// section RAZENI is read and written on its own by the custom sort dialog.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kveldor::ui {

// Field names are the keys of the file.
struct TNastaveni {
    // okno: the window's normal-state bounds
    int shora = 100;
    int zleva = 100;
    int sirka = 1000;
    int vyska = 650;
    bool maximalizovano = false;

    // nastaveni
    std::string jazyk = "ENG";          // "CZE" or "ENG"
    int sirkapanelu = 275;
    bool vlastnilimit = false;
    std::int64_t limit1max = 65535;     // 65535 whenever vlastnilimit is false
    std::int64_t limit1pozice = 65535;
    std::int64_t limit2pozice = 0;
    int tridalimitu = 1;                // data class (0..2) of the two positions; 1 when the file has no key
    double limitA = 0;                  // the file-value map (A × position + B) the positions were taken
    double limitB = 0;                  // under; A = 0: not known (positions kept before the map was)
    double gamma = 2.2;                 // 0.1 .. 9.9
    bool gamma_korekce = false;
    int pamatovat = 2;                  // 1 nepamatovat, 2 pamatovat, 3 automaticky
    double proMinimum = 1.0;            // 0 .. 99.9
    double proMaximum = 99.0;           // 0.1 .. 100
    bool skalovat = false;
    bool inverzne = false;
    bool ukazinformace = false;
    int sirkainformaci = 270;
    bool razeni = true;                 // true by name, false by time
    bool razenidatum = false;           // by DATE-OBS (razeni then unused)
    bool vzestupne = true;
    int kvalita_kom = 4;                // 0..6: 70 % .. 100 %
    int interpolace = 1;                // kept as read; see ZaskrtnutaInterpolace
    int metoda_prekresleni = 2;         // 0 native, 1 skip, 2 average
    int zobrazeni = 0;                  // 0 nothing, 1 corners, 2 loupe
    bool exif_rotace = false;
    int barevne_schema = 0;             // 1 the user's own, else the default
    int b1 = 30;
    int b2 = 90;
    int b3 = 90;
    int b4 = 41160;
    std::string slozka;                 // the folder shown last, opened at a start without an argument

    // The defaults; the language follows the system's.
    static TNastaveni Vychozi(bool ceskySystem);
    // Reads the file; missing, damaged or out-of-range values give the
    // default (or the form's design choice where the key has one).
    static TNastaveni Nacti(const std::filesystem::path& cesta, bool ceskySystem);
    // Writes okno and nastaveni in their fixed order at the top of the file,
    // keeping any other section (RAZENI) as it is in the file now.
    bool Zapis(const std::filesystem::path& cesta) const;

    // The interpolation menu item to check: the stored mode, or 1 (on click,
    // the form's design) for a mode other than 0, 1 or 2.
    int ZaskrtnutaInterpolace() const;

    bool operator==(const TNastaveni&) const = default;
};

// $XDG_CONFIG_HOME/kveldor/nastaveni.ini (~/.config without the variable);
// the folder is created when missing.
std::filesystem::path CestaNastaveni();
// True when the system locale's language is Czech.
bool SystemJeCesky();

// Section RAZENI, key seznam: the preferred header keywords joined by ";".
std::string NactiSeznamRazeni(const std::filesystem::path& cesta);
bool UlozSeznamRazeni(const std::filesystem::path& cesta, const std::string& seznam);

} // namespace kveldor::ui
