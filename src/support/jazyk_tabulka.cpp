// The language table: column 0 Czech, column 1 English, UTF-8; PolozkyTextu.h
// names its rows.
#include "jazyk.h"

namespace kveldor::ui {

// The extern declarations give both arrays external linkage. A const object at namespace scope
// would otherwise be local to this file, and the definitions below could not satisfy the
// references in jazyk.cpp.
extern const std::array<const char*, kPocetPolozek> kTabulkaCesky;
extern const std::array<const char*, kPocetPolozek> kTabulkaAnglicky;

// The Czech column. A row's index is its position in the list; the trailing numbers only mirror
// that position. PolozkaTabulky and Text select a row by index alone, so inserting, deleting or
// moving an entry shifts every later row. The kPolozkySlotu names in jazyk.cpp would then point at
// the wrong texts, unless the same change is made in the English column and in the row names. The
// array size is fixed at kPocetPolozek. An extra entry does not compile, but a missing one
// compiles and leaves the last rows null, which Text shows as an empty string.
const std::array<const char*, kPocetPolozek> kTabulkaCesky = {
    "Kveldor", // 0
    "Soubor je poškozený nebo má nepodporovaný formát!", // 1
    "Nenalezena knihovna LibRAW", // 2
    "Datum sestavení", // 3
    "Autor", // 4
    "Soubor nelze načíst", // 5
    "Soubor obsahuje rozšířená data", // 6
    "Rozlišení", // 7
    "Hladká interpolace: ", // 8
    "Otevřít adresář", // 9
    "Nepamatovat (n)", // 10
    "Pamatovat (p)", // 11
    "Automaticky (a)", // 12
    "Roztáhni histogram", // 13
    "Škálovat do okna (s)", // 14
    "Inverzní zobrazení (i)", // 15
    "Kvalita JPG", // 16
    "Zobrazit informace z FITu (f)", // 17
    "Podle názvu", // 18
    "Podle času", // 19
    "Vlastnost", // 20
    "Hodnota", // 21
    "Zobrazit...", // 22
    "Rohy a střed", // 23
    "Lupa", // 24
    "Skryj", // 25
    "Zadat limit", // 26
    "Velikost kroku", // 27
    "Automaticky roztáhnout histogram (a)", // 28
    "Hladká interpolace", // 29
    "Vypnout", // 30
    "Po kliknutí na obraz", // 31
    "Zpožděně", // 32
    "automaticky", // 33
    "na kliknutí", // 34
    "vypnuto", // 35
    "Přesunout vybrané soubory do smazaných (delete)", // 36
    "Uložit snímek", // 37
    "Zobrazený výřez", // 38
    "Celý snímek", // 39
    "Uložit šachovnici", // 40
    "Zobraz souřadnice ve snímku", // 41
    "Vybrat adresář", // 42
    "Limit histogramu", // 43
    "Chyba souboru", // 44
    "Není otevřen soubor", // 45
    "desetinný", // 46
    "celočíselný", // 47
    "Soubor se nepodařilo přesunout!", // 48
    "Varování", // 49
    "Přepočet dat", // 50
    "Načtení dat", // 51
    "Surová data", // 52
    "Náhled", // 53
    "Náhledy", // 54
    "Nativní systémové", // 55
    "Vynechej pixely", // 56
    "Průměruj pixely", // 57
    "Překreslení", // 58
    "Jeden snímek", // 59
    "Upravit řazení", // 60
    "Vlastní řazení hodnot", // 61
    "Vlastní", // 62
    "Odebrat", // 63
    "Nahoru", // 64
    "Dolů", // 65
    "Uložit", // 66
    "Zavřít", // 67
    "Přednostní řazení", // 68
    "Dostupné položky", // 69
    "Byly provedeny změny, chcete je uložit?", // 70
    "Uložit", // 71
    "Vlastní položka", // 72
    "Název:", // 73
    "Uložit souřadnice do souboru", // 74
    "souradnice", // 75
    "Chyba", // 76
    "Nelze vytvořit soubor", // 77
    "Nelze otevřít stávající soubor", // 78
    "Nelze zapsat do souboru", // 79
    "Počet souborů", // 80
    "Individuální histogram", // 81
    "Nastavený histogram", // 82
    "Medián", // 83
    "Minimum", // 84
    "Maximum", // 85
    "Spočítat medián", // 86
    "Přehrávání snímků", // 87
    "Prodleva", // 88
    "Editor FITS hlavičky", // 89
    "Ano", // 90
    "Ne", // 91
    "Zrušit", // 92
    "Uložit změny?", // 93
    "Uložit", // 94
    "Není vybráno více souborů", // 95
    "Přidat", // 96
    "Upravit", // 97
    "Obnovit jen aktuální sobor", // 98
    "Obnovit všechny vybrané soubory", // 99
    "Obnovit všechny soubory", // 100
    "Přidat jen do tohoto soboru", // 101
    "Přidat do všech vybraných souborů", // 102
    "Uložit změny", // 103
    "Přidat další", // 104
    "Hromadná úprava", // 105
    "Obnovit", // 106
    "Zavřít", // 107
    "Editace", // 108
    "Editor", // 109
    "Uložit do stávajících souborů", // 110
    "Vytvořit kopie", // 111
    "Nastavení", // 112
    "Předpona", // 113
    "Přípona", // 114
    "Adresář pro uložení", // 115
    "Nelze vytvořit cílový adresář:\n\"%s\"", // 116
    "Do adresáře nelze zapisovat!", // 117
    "Otoč doprava", // 118
    "Otoč doleva", // 119
    "Převrať horizontálně", // 120
    "Převrať vertikálně", // 121
    "Otoč o 180°", // 122
    "Aplikovat na všechny snímky", // 123
    "Ignorovat otočení z EXIFu", // 124
    "Záznamový program", // 125
    "SER ID", // 126
    "Šířka", // 127
    "Výška", // 128
    "Počet snímků", // 129
    "Formát dat", // 130
    "Barevná hloubka", // 131
    "Pozorovatel", // 132
    "Záznamové zařízení", // 133
    "Dalekohled / objektiv", // 134
    "Počáteční čas snímání", // 135
    "Upravený", // 136
    "Původní", // 137
    "Metoda překreslení obrázku", // 138
    "Znovu načíst adresář (F5)", // 139
    "Barevná schémata", // 140
    "Výchozí", // 141
    "Vlastní", // 142
    "Upravit vlastní schéma", // 143
    "Náhled", // 144
    "Pozadí", // 145
    "Tlačítka", // 146
    "Vstupní pole", // 147
    "Písmo", // 148
    "Hromadné mazání", // 149
    "Tolerance", // 150
    "Hodnota mediánu", // 151
    "Přesunuto", // 152
    "Nastala chyba: ", // 153
    "bez vloženého náhledu, dekódováno", // 154
};

// The English column must hold the same rows in the same order as the Czech one, because a
// language switch only changes which array is indexed. Identical texts at different rows, such as
// the three separate Save rows or the two Close rows, are still separate rows, and each can be
// changed without affecting the others. Row 116 holds a %s placeholder in both columns, so
// whatever formats it must supply the folder name whichever language is current. Rows 8 and 153
// end in a colon and a space, and 151 in a space, because they are written to have text appended
// after them.
const std::array<const char*, kPocetPolozek> kTabulkaAnglicky = {
    "Kveldor", // 0
    "File is corrupted or has an unsupported format!", // 1
    "Library LibRAW not found", // 2
    "Date of build", // 3
    "Author", // 4
    "Cannot read file", // 5
    "File contains extended data", // 6
    "Resolution", // 7
    "Smooth interpolation: ", // 8
    "Open folder", // 9
    "Dont remember (n)", // 10
    "Remember (p)", // 11
    "Automatic (a)", // 12
    "Stretch histogram", // 13
    "Scale to window (s)", // 14
    "Inverted view (i)", // 15
    "JPG quality", // 16
    "Show information from FIT (f)", // 17
    "By name", // 18
    "By time", // 19
    "Feature", // 20
    "Value", // 21
    "Show...", // 22
    "Corners and middle", // 23
    "Loupe", // 24
    "Hide", // 25
    "Set limit", // 26
    "Step size", // 27
    "Automaticaly stretch histogram (a)", // 28
    "Smooth interpolation", // 29
    "Off", // 30
    "Click on image", // 31
    "Delayed", // 32
    "automatic", // 33
    "after click", // 34
    "off", // 35
    "Move selected files into deleted (delete)", // 36
    "Save image", // 37
    "Actual view", // 38
    "Whole image", // 39
    "Save corners", // 40
    "Show coordinates in image", // 41
    "Select directory", // 42
    "Histogram limit", // 43
    "File error", // 44
    "No file opened", // 45
    "float", // 46
    "integer", // 47
    "Failed to move file!", // 48
    "Caution", // 49
    "Data processing", // 50
    "Data load", // 51
    "Raw data", // 52
    "Thumbnail", // 53
    "Thumbnails", // 54
    "System native", // 55
    "Skip pixels", // 56
    "Average pixels", // 57
    "Redraw", // 58
    "Single frame", // 59
    "Customize order", // 60
    "Custom sort order", // 61
    "Custom", // 62
    "Remove", // 63
    "Up", // 64
    "Down", // 65
    "Save", // 66
    "Close", // 67
    "Prefered order", // 68
    "Available items", // 69
    "Changes were made, would you like to save them?", // 70
    "Save", // 71
    "Custom item", // 72
    "Name:", // 73
    "Save coordinates to file", // 74
    "coordinates", // 75
    "Error", // 76
    "Can not create file", // 77
    "Can not open current file", // 78
    "Can not write to file", // 79
    "Number of files", // 80
    "Individual histogram", // 81
    "Defined histogram", // 82
    "Median", // 83
    "Minimal", // 84
    "Maximal", // 85
    "Calculate median", // 86
    "Image playback", // 87
    "Delay", // 88
    "FITS header editor", // 89
    "Yes", // 90
    "No", // 91
    "Cancel", // 92
    "Save changes?", // 93
    "Save", // 94
    "Only one file selected", // 95
    "Add", // 96
    "Edit", // 97
    "Reload current file", // 98
    "Reload all selected files", // 99
    "Reload all files", // 100
    "Add to current file", // 101
    "Add to all selected files", // 102
    "Save changes", // 103
    "Add item", // 104
    "Batch edit", // 105
    "Reload", // 106
    "Close", // 107
    "Edit", // 108
    "Editor", // 109
    "Update current files", // 110
    "Create copies", // 111
    "Settings", // 112
    "Prefix", // 113
    "Suffix", // 114
    "Directory for saved files", // 115
    "Cannot create destination folder:\n\"%s\"", // 116
    "Folder is for read only!", // 117
    "Rotate right", // 118
    "Rotate left", // 119
    "Flip horizontally", // 120
    "Flip vertically", // 121
    "Rotate 180°", // 122
    "Apply to all images", // 123
    "Ignore rotation from EXIF", // 124
    "Capture program", // 125
    "SER ID", // 126
    "Width", // 127
    "Height", // 128
    "Frames count", // 129
    "Data format", // 130
    "Color depth", // 131
    "Observer", // 132
    "Instrument", // 133
    "Telescope / lens", // 134
    "Time", // 135
    "Stretched", // 136
    "Original", // 137
    "Image redraw method", // 138
    "Reload folder (F5)", // 139
    "Color schemes", // 140
    "Default", // 141
    "Custom", // 142
    "Edit custom scheme", // 143
    "Preview", // 144
    "Background", // 145
    "Buttons", // 146
    "Editable objects", // 147
    "Font", // 148
    "Batch move", // 149
    "Tolerance", // 150
    "Median value for ", // 151
    "Moved", // 152
    "An error occurred: ", // 153
    "no embedded preview, decoded", // 154
};

} // namespace kveldor::ui
