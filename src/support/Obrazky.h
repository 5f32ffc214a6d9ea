// Pictures of the support windows, drawn by the program itself.
#pragma once

#include <QPixmap>

namespace kveldor::ui {

// A yellow warning triangle with an exclamation mark, on transparency.
QPixmap VarovnyTrojuhelnik(int velikost);
// The program's logo: a night sky with a rising histogram curve.
QPixmap LogoProgramu(int velikost);

} // namespace kveldor::ui
