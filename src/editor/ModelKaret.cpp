/*
 * Shows one file's header cards as a two-column Qt table, keyword and value, with cell colours for
 * changed and deleted cards. The model holds only a reference to a vector owned elsewhere plus the
 * index of the shown file, so the vector must outlive the model. Any outside change to the vector
 * must be followed by Obnov or NastavSoubor. Edits and deletion marks are written straight into
 * the card records and announced through dataChanged and zmeneno.
 */
#include "ModelKaret.h"

#include "formats/KartyFits.h"
#include "jazyk.h"

namespace kveldor::ui {

TModelKaret::TModelKaret(std::vector<TSouborEditoru>& soubory, QObject* rodic)
    : QAbstractTableModel(rodic), soubory_(soubory)
{
}

void TModelKaret::NastavSoubor(int i)
{
    // A full reset, because switching files can change every row.
    beginResetModel();
    // An index outside the vector shows nothing: rowCount is 0 and data returns empty values.
    soubor_ = i >= 0 && i < int(soubory_.size()) ? i : -1;
    endResetModel();
}

// Resets on the same index, which also checks again that it still falls inside the vector.
void TModelKaret::Obnov() { NastavSoubor(soubor_); }

void TModelKaret::NastavBarvy(const TBarvyEditoru& barvy)
{
    barvy_ = barvy;
    // Only the colour roles of existing rows are announced; with no rows nothing is emitted.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

bool TModelKaret::Upravitelna(int radek) const
{
    // No card is editable when no file is shown or the file cannot be written.
    if (soubor_ < 0 || !soubory_[soubor_].Zapisovatelny()) return false;
    const TZaznamHodnot& karta = soubory_[soubor_].Radky.at(radek);
    // Added cards are always editable; an original card only when its original keyword is not
    // protected, so renaming a card does not lift the protection.
    return karta.Pridana() || !JeChranenyKlic(karta.PuvodniKlic);
}

bool TModelKaret::PrepniSmazani(int radek)
{
    if (radek < 0 || radek >= rowCount() || !Upravitelna(radek)) return false;
    TZaznamHodnot& karta = soubory_[soubor_].Radky[radek];
    // A second toggle clears the mark again.
    karta.Smazat = !karta.Smazat;
    emit dataChanged(index(radek, 0), index(radek, 1));
    emit zmeneno();
    return true;
}

int TModelKaret::rowCount(const QModelIndex& rodic) const
{
    // A flat table: a valid parent has no rows.
    return rodic.isValid() || soubor_ < 0 ? 0 : int(soubory_[soubor_].Radky.size());
}

int TModelKaret::columnCount(const QModelIndex& rodic) const { return rodic.isValid() ? 0 : 2; }

QVariant TModelKaret::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || soubor_ < 0) return {};
    const TZaznamHodnot& karta = soubory_[soubor_].Radky.at(i.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(i.column() == 0 ? karta.Klic : karta.Hodnota);
    // The deletion colour wins over the change colour. Unchanged cards use BarvaEditoru, whose
    // default invalid colour makes both colour roles empty, so the view keeps its own colours.
    const QColor& barva = karta.Smazat ? barvy_.BarvaMazani : karta.Zmenena() ? barvy_.BarvaZmeny : barvy_.BarvaEditoru;
    if (!barva.isValid() || (role != Qt::BackgroundRole && role != Qt::ForegroundRole)) return {};
    if (role == Qt::BackgroundRole) return QVariant(barva);
    // Black or white, whichever reads on the cell's colour under any scheme.
    return QVariant(QColor(qGray(barva.rgb()) >= 128 ? Qt::black : Qt::white));
}

QVariant TModelKaret::headerData(int sekce, Qt::Orientation smer, int role) const
{
    // Column 0 is the keyword and column 1 the value; other roles and orientations fall back to
    // the base class.
    if (smer == Qt::Horizontal && role == Qt::DisplayRole) return Text(sekce == 0 ? kTextVlastnost : kTextHodnota);
    return QAbstractTableModel::headerData(sekce, smer, role);
}

Qt::ItemFlags TModelKaret::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    // Both columns of an editable row accept edits.
    if (i.isValid() && Upravitelna(i.row())) f |= Qt::ItemIsEditable;
    return f;
}

bool TModelKaret::setData(const QModelIndex& i, const QVariant& hodnota, int role)
{
    if (!i.isValid() || role != Qt::EditRole || !Upravitelna(i.row())) return false;
    TZaznamHodnot& karta = soubory_[soubor_].Radky[i.row()];
    // Column 0 edits the keyword, any other column the value.
    std::string& cil = i.column() == 0 ? karta.Klic : karta.Hodnota;
    const std::string text = hodnota.toString().toStdString();
    // Unchanged text counts as accepted but emits nothing, so zmeneno fires only on real edits.
    if (text == cil) return true;
    cil = text;
    emit dataChanged(index(i.row(), 0), index(i.row(), 1));
    emit zmeneno();
    return true;
}

} // namespace kveldor::ui
