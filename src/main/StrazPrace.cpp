#include "StrazPrace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace kveldor {

namespace {

// Input that could start work, change the list or close a window. A pointer
// moving with no button down (coordinates, hover) goes on.
bool JeVstup(const QEvent* udalost)
{
    switch (udalost->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent*>(udalost)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

bool JeKlavesa(QEvent::Type typ) { return typ == QEvent::KeyPress || typ == QEvent::KeyRelease; }

// A held-back key to the focused widget of its receiver's window, or to the
// receiver when the focus is elsewhere.
void DorucKlavesu(const QPointer<QObject>& prijemce, QEvent& udalost)
{
    QObject* cil = prijemce;
    if (!cil) return;
    QWidget* fokus = QApplication::focusWidget();
    if (fokus && cil->isWidgetType() && fokus->window() == static_cast<QWidget*>(cil)->window()) cil = fokus;
    QCoreApplication::sendEvent(cil, &udalost);
}

} // namespace

TStrazPrace::TStrazPrace(QWidget* okno) : QObject(okno) { Hlidej(okno); }

TStrazPrace::~TStrazPrace()
{
    if (hloubka_ > 0) QCoreApplication::instance()->removeEventFilter(this);
}

void TStrazPrace::Hlidej(QWidget* okno) { okna_.emplace_back(okno); }

TStrazPrace::TPrace::TPrace(TStrazPrace& straz) : straz_(straz) { straz_.Zacni(); }

TStrazPrace::TPrace::~TPrace() { straz_.Skonci(); }

void TStrazPrace::Zacni()
{
    // Installed last, the filter sees every event before the windows' own
    // filters (the main window's key preview among them).
    if (hloubka_++ > 0) return;
    QCoreApplication::instance()->installEventFilter(this);
    for (const auto& sledovatel : sledovatele_) sledovatel(true);
}

void TStrazPrace::Skonci()
{
    if (--hloubka_ > 0) return;
    for (const auto& sledovatel : sledovatele_) sledovatel(false);
    QCoreApplication::instance()->removeEventFilter(this);
    // Everything that waited goes back into the event queue in its order: the
    // event loop carries it out once the code that ran the work has returned,
    // and a piece that meets new work waits again.
    std::deque<TCekajici> cekajici;
    cekajici.swap(cekajici_);
    for (TCekajici& c : cekajici) {
        if (c.Udalost && JeKlavesa(c.Udalost->type())) {
            // The work may have moved the focus: a key goes where it is when
            // the key is carried out, as if typed then.
            QMetaObject::invokeMethod(
                this,
                [prijemce = c.Prijemce, udalost = std::shared_ptr<QEvent>(c.Udalost.release())] {
                    DorucKlavesu(prijemce, *udalost);
                },
                Qt::QueuedConnection);
            continue;
        }
        if (c.Udalost) {
            if (c.Prijemce) QCoreApplication::postEvent(c.Prijemce, c.Udalost.release());
            continue;
        }
        QMetaObject::invokeMethod(
            this, [this, klic = c.Klic, akce = std::move(c.Akce), poradi = c.Poradi] { Zarad(klic, akce, poradi); },
            Qt::QueuedConnection);
    }
}

void TStrazPrace::ZpracujUdalosti() { QCoreApplication::processEvents(); }

void TStrazPrace::Odloz(const QString& klic, std::function<void()> akce) { Zarad(klic, std::move(akce), ++poradi_); }

void TStrazPrace::Zarad(const QString& klic, std::function<void()> akce, std::uint64_t poradi)
{
    if (!Bezi()) {
        akce();
        return;
    }
    if (!klic.isEmpty()) {
        const auto stejna = std::find_if(cekajici_.begin(), cekajici_.end(),
                                         [&](const TCekajici& c) { return !c.Udalost && c.Klic == klic; });
        if (stejna != cekajici_.end()) {
            // A request carried over from the last work is older than one
            // made since.
            if (stejna->Poradi < poradi) {
                stejna->Akce = std::move(akce);
                stejna->Poradi = poradi;
            }
            return;
        }
    }
    TCekajici c;
    c.Klic = klic;
    c.Akce = std::move(akce);
    c.Poradi = poradi;
    cekajici_.push_back(std::move(c));
}

bool TStrazPrace::OdlozZavreni(QWidget* okno)
{
    if (!Bezi()) return false;
    QPointer<QWidget> cil(okno);
    Odloz(QStringLiteral("zavreni"), [cil] {
        if (cil) cil->close();
    });
    return true;
}

bool TStrazPrace::JeHlidany(QObject* objekt) const
{
    // Actions and shortcuts belong to the window of their nearest widget; a
    // pop-up menu belongs to the window that opened it.
    while (objekt && !objekt->isWidgetType()) objekt = objekt->parent();
    if (!objekt) return false;
    QWidget* okno = static_cast<QWidget*>(objekt)->window();
    while (okno->windowType() == Qt::Popup && okno->parentWidget()) okno = okno->parentWidget()->window();
    return std::any_of(okna_.begin(), okna_.end(), [okno](const QPointer<QWidget>& o) { return o == okno; });
}

bool TStrazPrace::eventFilter(QObject* objekt, QEvent* udalost)
{
    if (!Bezi()) return false;
    if (udalost->type() == QEvent::Close && objekt->isWidgetType() &&
        static_cast<QWidget*>(objekt)->isWindow() && JeHlidany(objekt)) {
        udalost->ignore();
        OdlozZavreni(static_cast<QWidget*>(objekt));
        return true;
    }
    if (!JeVstup(udalost) || !JeHlidany(objekt)) return false;
    TCekajici c;
    c.Prijemce = objekt;
    c.Udalost.reset(udalost->clone());
    cekajici_.push_back(std::move(c));
    return true;
}

} // namespace kveldor
