// The culling table's widgets: the bar with the progress of the measuring
// and its stop button, the table's order and actions; the rules bar; the
// table itself and the plot of the night with its choice of metric.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace kveldor {

class TGrafNoci;
class TListaPravidel;
class TModelMetrik;

class TPanelMetrik : public QWidget {
public:
    TPanelMetrik(TModelMetrik& model, QWidget* rodic = nullptr);
    void PrelozPopisky();

    QLabel* Prubeh() const { return lbl_prubeh; }
    QPushButton* Zastavit() const { return tl_zastavit; }
    QPushButton* PoradiSeznamu() const { return tl_poradi_seznamu; }
    QPushButton* PresunOznacene() const { return tl_presun_oznacene; }
    QPushButton* UlozTabulku() const { return tl_uloz_tabulku; }
    QCheckBox* Obloukove() const { return cb_obloukove; } // FWHM and HFR in arcseconds
    QTableView* Tabulka() const { return tabulka_; }
    TListaPravidel* Pravidla() const { return pravidla_; }
    QComboBox* Metrika() const { return cb_metrika; }
    TGrafNoci* Graf() const { return graf_; }

private:
    QLabel* lbl_prubeh = nullptr;
    QPushButton* tl_zastavit = nullptr;
    QPushButton* tl_poradi_seznamu = nullptr;
    QPushButton* tl_presun_oznacene = nullptr;
    QPushButton* tl_uloz_tabulku = nullptr;
    QCheckBox* cb_obloukove = nullptr;
    QTableView* tabulka_ = nullptr;
    TListaPravidel* pravidla_ = nullptr;
    QComboBox* cb_metrika = nullptr;
    TGrafNoci* graf_ = nullptr;
};

} // namespace kveldor
