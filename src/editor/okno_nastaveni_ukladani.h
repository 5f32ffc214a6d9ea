// The save options of the header editor: the files themselves, or copies
// with a prefix and a suffix in a folder.
#pragma once

#include "formats/UlozeniHlavicek.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QLabel;

namespace kveldor::ui {

class Tfrm_nastaveni_ukladani : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_nastaveni_ukladani(QWidget* rodic = nullptr);

    // Presets the folder field to `adresar` and shows the dialog modally.
    int ZobrazMoznostiUkladani(const QString& adresar);
    // The choice as the writer takes it.
    VolbyUlozeni Volby() const;

    QRadioButton* rb_UlozDoStavajicich = nullptr;
    QRadioButton* rb_VytvorKopie = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel *lbl_predpona = nullptr, *lbl_pripona = nullptr, *lbl_adresar = nullptr;
    QLineEdit* le_predpona = nullptr;
    QLineEdit* le_pripona = nullptr;
    QLineEdit* le_adresar = nullptr;
    QPushButton* tl_vybrat = nullptr;
    QPushButton* tl_ulozit = nullptr;
    QPushButton* tl_zrusit = nullptr;

public slots:
    void PrelozPopisky();
    void rb_VytvorKopieChange();
    void tl_vybratClick();
    // A folder that exists but cannot be written keeps the dialog open.
    void tl_ulozitClick();
};

} // namespace kveldor::ui
