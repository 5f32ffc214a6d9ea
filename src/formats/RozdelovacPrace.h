// Splits a per-pixel job into slices. The readers describe their work as a
// function of one slice; whoever owns threads (the engine's pools) runs the
// slices in parallel, a plain caller runs them in one go.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace kveldor {

// Non-owning reference to a callable: no allocation when a job is handed out.
template <typename Signature> class FunctionRef;

template <typename R, typename... Args> class FunctionRef<R(Args...)> {
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f) // NOLINT: implicit by design, like std::function
        : objekt_(const_cast<void*>(static_cast<const void*>(&f))),
          volani_([](void* o, Args... a) -> R { return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(a)...); })
    {
    }
    R operator()(Args... a) const { return volani_(objekt_, std::forward<Args>(a)...); }

private:
    void* objekt_;
    R (*volani_)(void*, Args...);
};

// prace(usek, od, po): process elements [od, po) as slice number `usek`.
using PraceUseku = FunctionRef<void(unsigned usek, std::uint64_t od, std::uint64_t po)>;

class RozdelovacPrace {
public:
    virtual ~RozdelovacPrace() = default;
    // Upper bound of the slice numbers handed to the work function.
    virtual unsigned PocetUseku() const = 0;
    // Covers [0, pocet) with disjoint slices and returns when all are done.
    virtual void Proved(std::uint64_t pocet, PraceUseku prace) = 0;
};

// Runs everything as one slice on the calling thread.
class SekvencniRozdelovac final : public RozdelovacPrace {
public:
    unsigned PocetUseku() const override { return 1; }
    void Proved(std::uint64_t pocet, PraceUseku prace) override
    {
        if (pocet) prace(0, 0, pocet);
    }
};

} // namespace kveldor
