// The rows of the culling table: one per listed file, in the list's order or
// sorted by a column's figures (files without the figure last, whichever the
// direction), with the figures as `metrics` prints them and each unmeasured
// row's reason and each marked row's broken rules in its tooltip.
#pragma once

#include "engine/PravidlaVyrazeni.h"
#include "engine/VysledekMetrik.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <vector>

namespace kveldor {

// What the controller keeps per record of the folder.
struct TZaznamTabulky {
    std::optional<TVysledekMetrik> vysledek;
    std::vector<TPravidlo> porusena; // the rules the frame breaks
};

class TModelMetrik : public QAbstractTableModel {
public:
    enum Sloupec { Nazev, Hvezdy, Fwhm, Hfr, Excentricita, Pozadi, Sum, Median, kSloupcu };
    static constexpr int kPoradiSeznamu = -1;

    // `zaznamy`: the controller's records, indexed by IndexStruktury.
    TModelMetrik(const std::vector<TZaznamTabulky>& zaznamy, const TPravidlaVyrazeni& pravidla,
                 QObject* rodic = nullptr);

    // The list's files, in its order: record and name.
    void NastavSeznam(std::vector<std::pair<std::int32_t, QString>> soubory);
    // The record's figures or marks changed.
    void ZaznamZmenen(std::int32_t zaznam);
    void VseZmeneno();

    // A header click: by that column, or the other way on a second click.
    void Serad(int sloupec);
    void SeradZnovu(); // after new figures came in
    void PoradiSeznamu();
    int SloupecRazeni() const { return sloupec_; }
    bool Sestupne() const { return sestupne_; }

    // Between view rows and list positions.
    int PoziceRadku(int radek) const;
    int RadekPozice(int pozice) const;
    std::int32_t ZaznamPozice(int pozice) const;
    std::size_t PocetSouboru() const { return soubory_.size(); }

    // A figure of the record as a number (NaN when missing), in pixels.
    static double Hodnota(const TVysledekMetrik& v, int sloupec);

    // FWHM and HFR in arcseconds for the files with a pixel scale; the
    // others keep pixels, marked "px", and say why in the tooltip.
    void NastavObloukove(bool obloukove);
    bool Obloukove() const { return obloukove_; }
    // The figure as the table shows and sorts it.
    double HodnotaVTabulce(const TVysledekMetrik& v, int sloupec) const;

    int rowCount(const QModelIndex& rodic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodic = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int sekce, Qt::Orientation smer, int role) const override;

private:
    void Preusporadej();
    bool VObloukovych(const TVysledekMetrik& v, int sloupec) const;

    const std::vector<TZaznamTabulky>& zaznamy_;
    const TPravidlaVyrazeni& pravidla_;
    std::vector<std::pair<std::int32_t, QString>> soubory_; // in list order
    std::vector<int> poradi_;      // view row -> list position
    std::vector<int> radekPozice_; // list position -> view row
    std::vector<int> poziceZaznamu_; // record -> list position, -1 when unlisted
    QString Pole(const TVysledekMetrik& v, int sloupec) const;
    QString PopisMeritka(const TVysledekMetrik& v, int sloupec) const;

    int sloupec_ = kPoradiSeznamu;
    bool sestupne_ = false;
    bool obloukove_ = false;
};

} // namespace kveldor
