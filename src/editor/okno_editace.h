// The single-card dialog of the header editor: a keyword and a value, for
// adding a card or for a batch edit of one keyword.
#pragma once

#include "PolozkyTextu.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kveldor::ui {

class Tfrm_editace : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_editace(QWidget* rodic = nullptr);

    // Fills the fields and the confirm button's caption (a table entry);
    // with `klicPevny` the keyword cannot be changed.
    void Priprav(const QString& klic, const QString& hodnota, bool klicPevny, std::size_t popisekPotvrzeni);

    QLabel* lbl_vlastnost = nullptr;
    QLabel* lbl_hodnota = nullptr;
    QLineEdit* e_vlastnost = nullptr;
    QLineEdit* e_hodnota = nullptr;
    QPushButton* tl_potvrzeni = nullptr;
    QPushButton* tl_zrusit = nullptr;

public slots:
    void PrelozPopisky();

private:
    std::size_t popisekPotvrzeni_ = ui::kTextPridat;
};

} // namespace kveldor::ui
