// Applying table entries to the captions of a window's controls.
#pragma once

#include <QObject>

#include <cstddef>
#include <initializer_list>

namespace kveldor::ui {

// One caption: the entry of the current language, optionally followed by a
// fixed suffix (the limit dialog's label adds ":").
struct Popisek {
    QObject* ovladac;
    std::size_t polozka;
    const char* pripona = "";
    bool jakoTip = false; // the control's hint instead of its caption
};

// The visible text of a button, label, check box, radio button, action,
// menu or group box; the title for a window.
void NastavPopisek(QObject* ovladac, const QString& text);
void PouzijPopisky(std::initializer_list<Popisek> popisky);

} // namespace kveldor::ui
