// The engine's real pools for the tests of per-pixel work: three workers in
// each pool, more than the machine's cores, so that every job is split into
// several slices whose borders fall inside the data. A suite derived from
// SPracovnimiVlakny owns the pools from its first test to its last.
#pragma once

#include "engine/Vlakna.h"

#include <gtest/gtest.h>

#include <memory>

namespace kveldor::test {

class SPracovnimiVlakny : public ::testing::Test {
public:
    static TPracovniVlakna& Vlakna() { return *vlakna_; }

protected:
    static void SetUpTestSuite()
    {
        vlakna_ = std::make_unique<TPracovniVlakna>();
        vlakna_->VytvorVlakna(3);
    }
    static void TearDownTestSuite() { vlakna_.reset(); }

private:
    static inline std::unique_ptr<TPracovniVlakna> vlakna_;
};

inline TPracovniVlakna& TestovaciVlakna() { return SPracovnimiVlakny::Vlakna(); }

} // namespace kveldor::test
