// The Czech and English text table, the message slots filled from it on a
// language switch, and the language codes of the settings file.
#pragma once

#include "PolozkyTextu.h"
#include "formats/definice.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

namespace kveldor::ui {

constexpr std::size_t kPocetPolozek = 155;
constexpr std::size_t kPocetSlotu = 36;
constexpr unsigned kCestina = 0;
constexpr unsigned kAnglictina = 1;

// The current language: 0 Czech, 1 English.
extern unsigned IndexJazyka;
// Copies of entries of the current language for texts composed at run time.
extern std::array<QString, kPocetSlotu> Texty;

// Entry of either column as the UTF-8 constant; nullptr outside the table.
const char* PolozkaTabulky(unsigned jazyk, std::size_t polozka);
// Entry of the current language.
QString Text(std::size_t polozka);

// Settings-file codes: "CZE" is Czech, every other text English.
unsigned JazykZKodu(std::string_view kod);
const char* KodJazyka(unsigned index);
// The core's language for its own messages.
kveldor::Jazyk JazykJadra(unsigned index);

// Makes a column current (IndexJazyka, Texty); then every window connected
// to OznameniJazyka() applies its captions. The program's name, entry 0, is
// the same in both columns.
void PrepniJazyk(unsigned index);

// Emits zmenen() after each switch, once the slots are filled.
class TOznameniJazyka : public QObject {
    Q_OBJECT
signals:
    void zmenen();
};
TOznameniJazyka& OznameniJazyka();

} // namespace kveldor::ui
