// The dialog that edits the user's own colour scheme: four colour buttons
// (background, buttons, input fields, font) and a preview of every kind of
// control in the colours chosen. It works on a copy: only OK hands the
// colours to the scheme.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;
class QToolButton;

namespace kveldor::ui {

class TBarevneSchema;

class Tfrm_barevna_schemata : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_barevna_schemata(TBarevneSchema& schema, QWidget* rodic = nullptr);

    // Shows the dialog over the scheme's own colours; true on OK, when the
    // scheme has taken the new colours. Cancel leaves the scheme as it was.
    bool UpravVlastniSchema();
    // Everything UpravVlastniSchema does before the dialog is shown.
    void Priprav();

    // What picking colour `index` (0..3) in the chooser does.
    void NastavBarvu(int index, const QColor& barva);
    const std::array<QColor, 4>& Barvy() const { return barvy_; }

    void NahledSchematu(const QColor& c1, const QColor& c2, const QColor& c3, const QColor& c4);

    std::array<QToolButton*, 4> ColorButton{};
    std::array<QLabel*, 4> Popisky{}; // Label2 .. Label5
    QPushButton* Button2 = nullptr;   // OK
    QPushButton* Button3 = nullptr;   // Cancel
    QGroupBox* GroupBox1 = nullptr;
    // The preview.
    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QTableWidget* ValueListEditor1 = nullptr;

public slots:
    void PrelozPopisky();

private:
    void ZmenaBarvy();
    void VyberBarvu(int index);

    TBarevneSchema& schema_;
    std::array<QColor, 4> barvy_;
};

} // namespace kveldor::ui
