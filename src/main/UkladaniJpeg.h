// Saving beside the shown file: pictures as JPEG at the quality the menu
// chose, and picked coordinates appended to a text file. Owns the quality
// and reports every failure in a dialog over its window.
#pragma once

#include <QObject>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QWidget;

namespace kveldor {

class TUkladaniJpeg : public QObject {
public:
    // `polozkyKvality`: the checkable items 70 % .. 95 % and 100 %, in order.
    TUkladaniJpeg(std::vector<QAction*> polozkyKvality, QWidget* okno);

    // Reads the quality from the checked item (KvalitaJpeg); 100 when none of
    // the lower ones is checked.
    void ZmenaKvality();
    int Kvalita() const { return kvalita_; }

    // Encodes BGRX pixels and writes them as a new file named after `nazev`
    // with `pripona` in `adresar`, never replacing a file. Returns the name
    // written, empty after a failure (which a dialog has reported).
    std::string Zapis(const std::uint8_t* pixely, std::uint32_t sirka, std::uint32_t vyska, std::string_view pripona,
               const std::string& adresar, const std::string& nazev);
    // Appends one line with the point picked on `nazev`.
    void UlozSouradnice(const std::string& adresar, const std::string& nazev, float x, float y);

private:
    std::vector<QAction*> polozkyKvality_;
    QWidget* okno_;
    int kvalita_ = 70;
};

} // namespace kveldor
