// The base every typed view of images.h shares: the bytes of one record
// (or none, an empty view) and bounded access to the numbers, texts and
// nested records at offsets inside them.
//
// Contract: a view's bytes are exactly its record's size, else empty; every
// access is checked against them and against its index range through
// codec.h, so a read outside gives 0 or "" and a write outside changes
// nothing.  Internal to the store: use the views of images.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "store/codec.h"
#include "store/layout.h"

namespace norbix::store {

namespace detail {

// The span of `size` bytes at `offset`, or an empty span when it does not fit.
template <class Byte>
std::span<Byte> sub(std::span<Byte> bytes, std::size_t offset, std::size_t size) {
  return fits(bytes.size(), offset, size) ? bytes.subspan(offset, size) : std::span<Byte>{};
}

// Entry `index` of `count` entries of `size` bytes starting at `offset`;
// empty when index >= count.
template <class Byte>
std::span<Byte> element(std::span<Byte> bytes, std::size_t offset, std::size_t size,
                        std::size_t index, std::size_t count) {
  return index < count ? sub(bytes, offset + index * size, size) : std::span<Byte>{};
}

template <class T>
inline constexpr bool is_wire_v = std::is_same_v<T, wire::u8> || std::is_same_v<T, wire::u16> ||
                                  std::is_same_v<T, wire::i16> || std::is_same_v<T, wire::u32>;

// What every view shares: the bytes it covers (exactly one record, or none)
// and field access at offsets inside them.
template <class Byte>
class ViewBase {
 public:
  static constexpr bool is_mutable = !std::is_const_v<Byte>;

  ViewBase() = default;
  bool empty() const { return bytes_.empty(); }
  std::span<Byte> bytes() const { return bytes_; }

 protected:
  // `bytes` must be exactly `size` bytes long, else the view is empty.
  ViewBase(std::span<Byte> bytes, std::size_t size)
      : bytes_(bytes.size() == size ? bytes : std::span<Byte>{}) {}

  // The number of type T (a wire:: type) at `off`.
  template <class T>
  T get(std::size_t off) const {
    static_assert(detail::is_wire_v<T>);
    if constexpr (std::is_same_v<T, wire::u8>)
      return load_u8(bytes_, off);
    else if constexpr (std::is_same_v<T, wire::u16>)
      return load_u16(bytes_, off);
    else if constexpr (std::is_same_v<T, wire::i16>)
      return load_i16(bytes_, off);
    else
      return load_u32(bytes_, off);
  }
  // Element i of `count` numbers of type T from `off`; 0 when i >= count.
  template <class T>
  T get(std::size_t off, std::size_t i, std::size_t count) const {
    return i < count ? get<T>(off + i * sizeof(T)) : T{};
  }
  std::string text(std::size_t off, std::size_t size) const { return load_text(bytes_, off, size); }
  // Text element i of `count` fields of `size` from `off`; "" when i >= count.
  std::string text(std::size_t off, std::size_t size, std::size_t i, std::size_t count) const {
    return i < count ? text(off + i * size, size) : std::string();
  }
  // A text read at most size - 1 characters long, even without its NUL.
  std::string name_text(std::size_t off, std::size_t size) const {
    std::string n = text(off, size);
    if (size > 0 && n.size() > size - 1) n.resize(size - 1);
    return n;
  }

  template <class T>
  void put(std::size_t off, T v) const requires is_mutable {
    static_assert(detail::is_wire_v<T>);
    if constexpr (std::is_same_v<T, wire::u8>)
      store_u8(bytes_, off, v);
    else if constexpr (std::is_same_v<T, wire::u16>)
      store_u16(bytes_, off, v);
    else if constexpr (std::is_same_v<T, wire::i16>)
      store_i16(bytes_, off, v);
    else
      store_u32(bytes_, off, v);
  }
  template <class T>
  void put(std::size_t off, std::size_t i, std::size_t count, T v) const requires is_mutable {
    if (i < count) put<T>(off + i * sizeof(T), v);
  }
  void put_text(std::size_t off, std::size_t size, std::string_view v) const requires is_mutable {
    store_text(bytes_, off, size, v);
  }
  void put_text(std::size_t off, std::size_t size, std::size_t i, std::size_t count,
                std::string_view v) const requires is_mutable {
    if (i < count) put_text(off + i * size, size, v);
  }

  // Nested record i of `count` records of `size` from `off`; empty when
  // i >= count.
  template <template <class> class View>
  View<Byte> record(std::size_t off, std::size_t size, std::size_t i = 0,
                    std::size_t count = 1) const {
    return View<Byte>(element(bytes_, off, size, i, count));
  }

  std::span<Byte> bytes_;
};

template <class Byte, class Other>
concept AddsConst = std::is_const_v<Byte> && std::is_same_v<Other, std::uint8_t>;

}  // namespace detail

}  // namespace norbix::store
