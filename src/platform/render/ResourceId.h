#pragma once

#include <atomic>
#include <cstdint>

// A process-wide unique number for a resource; copies and assignments draw a fresh one, so a cache keyed on
// it never mistakes a new resource for an old one that lived at the same address.
struct ResourceId {
    std::uint64_t value = Next();

    ResourceId() = default;
    ResourceId(const ResourceId&) : value(Next()) {}
    ResourceId& operator=(const ResourceId&) {
        value = Next();
        return *this;
    }

private:
    static std::uint64_t Next() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }
};
