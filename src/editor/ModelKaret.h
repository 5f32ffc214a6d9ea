// The header editor's grid: the cards of one file as keyword and value
// columns, coloured by their state, editable where the file can be written.
#pragma once

#include "formats/HlavickaEditoru.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

namespace kveldor::ui {

// Cell backgrounds: unchanged cards (an invalid colour: the system's window
// colour), changed or added ones, ones marked for deletion.
struct TBarvyEditoru {
    QColor BarvaEditoru;
    QColor BarvaZmeny{255, 255, 200};
    QColor BarvaMazani{255, 200, 200};
};

class TModelKaret : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModelKaret(std::vector<TSouborEditoru>& soubory, QObject* rodic = nullptr);

    // Shows file `i` (-1 none).
    void NastavSoubor(int i);
    int Soubor() const { return soubor_; }
    // After the cards of the shown file were changed from outside.
    void Obnov();
    void NastavBarvy(const TBarvyEditoru& barvy);
    // Toggles the deletion mark; structural and checksum cards and read-only
    // files are left alone (false).
    bool PrepniSmazani(int radek);

    int rowCount(const QModelIndex& rodic = {}) const override;
    int columnCount(const QModelIndex& rodic = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int sekce, Qt::Orientation smer, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& hodnota, int role) override;

signals:
    void zmeneno();

private:
    bool Upravitelna(int radek) const;

    std::vector<TSouborEditoru>& soubory_;
    int soubor_ = -1;
    TBarvyEditoru barvy_;
};

} // namespace kveldor::ui
