// RingBuffer: the last `capacity` values pushed, oldest first. Its storage is made once, at the first push,
// and every push after that writes over the oldest slot in place. A record that lives as long as the world
// and takes a value every few frames (the sound's cue record) therefore never allocates again: a list that
// freed its oldest block and made a new one as it went would scatter small long-lived blocks through the
// heap, which keeps the pages between them from being handed back when a scene change frees its neighbours.
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class RingBuffer {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    reference operator*() const { return (*ring_)[index_]; }
    pointer operator->() const { return &(*ring_)[index_]; }
    reference operator[](difference_type n) const { return (*ring_)[Offset(n)]; }
    const_iterator& operator++() { return ++index_, *this; }
    const_iterator operator++(int) { return {ring_, index_++}; }
    const_iterator& operator--() { return --index_, *this; }
    const_iterator operator--(int) { return {ring_, index_--}; }
    const_iterator& operator+=(difference_type n) { return index_ = Offset(n), *this; }
    const_iterator& operator-=(difference_type n) { return index_ = Offset(-n), *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    friend class RingBuffer;
    const_iterator(const RingBuffer* ring, size_t index) : ring_(ring), index_(index) {}
    size_t Offset(difference_type n) const {
      return static_cast<size_t>(static_cast<difference_type>(index_) + n);
    }

    const RingBuffer* ring_ = nullptr;
    size_t index_ = 0;  // 0 is the oldest value
  };
  using value_type = T;
  using size_type = size_t;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  explicit RingBuffer(size_t capacity) : capacity_(capacity) { assert(capacity > 0); }

  // Keeps `value` as the newest, letting the oldest go once the buffer is full.
  void push_back(T value) {
    if (slots_.size() < capacity_) {
      if (slots_.capacity() < capacity_) slots_.reserve(capacity_);
      slots_.push_back(std::move(value));
      return;
    }
    slots_[oldest_] = std::move(value);
    oldest_ = (oldest_ + 1) % capacity_;
  }
  // Forgets every value and keeps the storage.
  void clear() {
    slots_.clear();
    oldest_ = 0;
  }

  size_t size() const { return slots_.size(); }
  size_t capacity() const { return capacity_; }
  bool empty() const { return slots_.empty(); }
  // The index-th oldest value.
  const T& operator[](size_t index) const {
    assert(index < slots_.size());
    return slots_[(oldest_ + index) % slots_.size()];
  }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[slots_.size() - 1]; }

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, slots_.size()}; }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

 private:
  std::vector<T> slots_;
  size_t capacity_;
  size_t oldest_ = 0;  // the slot of the oldest value once the buffer is full
};

}  // namespace engine
