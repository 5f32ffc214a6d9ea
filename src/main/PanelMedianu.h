// The median panel under the header table: a button that asks for the shown
// file's statistics, and once they are known, the minimum, maximum and
// median of each channel in the file's own values.
#pragma once

#include "engine/StatistikySouboru.h"

#include <QWidget>

#include <array>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace kveldor {

class TPanelMedianu : public QWidget {
    Q_OBJECT
public:
    explicit TPanelMedianu(double meritkoUI, QWidget* rodic = nullptr);

    // Lays out and shows the panel: the values of `statistiky`, or the
    // button when the file has none (for the RAW mode and frame shown).
    void Zobraz(const TStatistikySouboru* statistiky);
    // Writes the values into the labels of the rows the statistics have.
    void HodnotyMedianu(const TStatistikySouboru& statistiky);

signals:
    // The button: compute the shown file's statistics.
    void spocitatMedian();

private:
    void PrelozPopisky();

    double meritkoUI_;
    QGridLayout* mrizka_ = nullptr;
    QPushButton* tl_median = nullptr;
    QLabel *lbl_Min = nullptr, *lbl_Max = nullptr, *lbl_Median = nullptr;
    std::array<QLabel*, 3> lbl_Kanal{};                 // lbl_R, lbl_G, lbl_B
    std::array<std::array<QLabel*, 3>, 3> lbl_Hodnota{}; // [channel][minimum, maximum, median]
};

} // namespace kveldor
