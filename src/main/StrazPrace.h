// One rule for work on the interface thread that lets pending events run
// (loads, stretches, turns, playback, thumbnails, bulk moves): while it runs,
// painting, timers and posted events go on, but user input to the guarded
// windows (keys, shortcuts, clicks, the wheel, a close request) is held back
// and replayed, in its order, when the outermost piece of work ends. A piece
// of code that is asked to start work while work runs defers itself with
// Odloz instead.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QWidget;

namespace kveldor {

class TStrazPrace : public QObject {
public:
    // Guards `okno` with its children and pop-up menus.
    explicit TStrazPrace(QWidget* okno);
    ~TStrazPrace() override;
    TStrazPrace(const TStrazPrace&) = delete;
    TStrazPrace& operator=(const TStrazPrace&) = delete;

    // Another top-level window whose input waits the same way.
    void Hlidej(QWidget* okno);

    // Work runs for the lifetime of a TPrace; pieces may nest.
    class TPrace {
    public:
        explicit TPrace(TStrazPrace& straz);
        ~TPrace();
        TPrace(const TPrace&) = delete;
        TPrace& operator=(const TPrace&) = delete;

    private:
        TStrazPrace& straz_;
    };

    bool Bezi() const { return hloubka_ > 0; }

    // Told with true when the outermost piece of work begins, with false
    // when it ends (before the held-back input is replayed).
    void SledujPraci(std::function<void(bool bezi)> sledovatel) { sledovatele_.push_back(std::move(sledovatel)); }

    // Lets pending events run in the middle of work (the only way work
    // should do so); input to the guarded windows waits.
    void ZpracujUdalosti();

    // Runs `akce` at once when no work runs; otherwise when work ends, in the
    // order of the requests. A later request with the same non-empty `klic`
    // replaces the waiting one in its place: the last navigation wins.
    void Odloz(const QString& klic, std::function<void()> akce);

    // For a window's close handler: true when work runs, in which case the
    // close is remembered and carried out when the work ends.
    bool OdlozZavreni(QWidget* okno);

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    struct TCekajici {
        QString Klic;
        std::function<void()> Akce;          // a deferred action, or
        QPointer<QObject> Prijemce;          // the receiver of a held-back event
        std::unique_ptr<QEvent> Udalost;
        std::uint64_t Poradi = 0;            // when the action was asked for
    };

    void Zacni();
    void Skonci();
    void Zarad(const QString& klic, std::function<void()> akce, std::uint64_t poradi);
    bool JeHlidany(QObject* objekt) const;

    int hloubka_ = 0;
    std::uint64_t poradi_ = 0;
    std::vector<QPointer<QWidget>> okna_;
    std::deque<TCekajici> cekajici_;
    std::vector<std::function<void(bool)>> sledovatele_;
};

} // namespace kveldor
