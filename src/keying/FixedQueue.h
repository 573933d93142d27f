#pragma once

#include <array>
#include <cstddef>

namespace ditmora::keying {

// A first-in, first-out queue of at most `Capacity` values that never
// allocates: what a key may hold between two audio blocks. When it is full the
// oldest value gives way (a key cannot make that many changes in one block).
template <typename T, std::size_t Capacity>
class FixedQueue {
public:
    void push_back(const T& value)
    {
        if (size_ == Capacity)
            pop_front();
        slots_[(first_ + size_) % Capacity] = value;
        ++size_;
    }
    const T& front() const { return slots_[first_]; }
    const T& back() const { return slots_[(first_ + size_ - 1) % Capacity]; }
    void pop_front()
    {
        first_ = (first_ + 1) % Capacity;
        --size_;
    }
    void pop_back() { --size_; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    void clear()
    {
        first_ = 0;
        size_ = 0;
    }

private:
    std::array<T, Capacity> slots_{};
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

}  // namespace ditmora::keying
