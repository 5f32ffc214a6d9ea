// The histogram limit dialog: asks for the upper end of the level sliders'
// range, checked against the data class of the image.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kveldor::ui {

class Tfrm_limit : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_limit(QWidget* rodic = nullptr);

    std::int32_t TridaLimitu = 1;
    std::int64_t Limit = 0;

    // Empties the field and shows the class's range in Label2.
    void Priprav(std::int32_t trida);
    // Shows the dialog modally with its top-left corner at misto (screen
    // coordinates); the entered limit, or 0 when it was cancelled.
    std::int64_t Zeptej(std::int32_t trida, const QPoint& misto);

    // Converts the field into Limit; valid when it is a whole number with
    // 0 < Limit < 256 for class 0, < 65536 for class 1, < 4294967296 else.
    bool ZkontrolujLimit();

    QLabel* Label1 = nullptr;
    QLineEdit* ZadanyLimit = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* tl_OK = nullptr;

public slots:
    void PrelozPopisky();
    // An empty field cancels, a valid limit closes with OK, anything else
    // keeps the dialog open.
    void tl_OKClick();

protected:
    void changeEvent(QEvent* udalost) override;
};

} // namespace kveldor::ui
