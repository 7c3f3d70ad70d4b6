#pragma once
// Finding components by their C++ type without a dynamic_cast (and its type-name compares) per look-up.
// Every concrete component class gets a small number when its first instance is attached. Whether a
// class is a T, and where the T lies inside it, is worked out once per (class, T) with one dynamic_cast
// and read from a table afterwards: the layout of a complete object is the same for every instance.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace wc {

class Component;

namespace component_class {

// The number of a concrete class (dense, from 0, the same for the whole run).
int IndexOf(const std::type_info& type);
// The number of T itself, looked up once.
template <class T>
int IndexOf() {
    static const int index = IndexOf(typeid(T));
    return index;
}

inline constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN + 1;

// Per T: the offset of the T inside each class (kNotA when the class is no T).
template <class T>
std::vector<std::ptrdiff_t>& Offsets() {
    static std::vector<std::ptrdiff_t> offsets;
    return offsets;
}

template <class T>
std::ptrdiff_t OffsetIn(Component* c, int index) {
    std::vector<std::ptrdiff_t>& offsets = Offsets<T>();
    if (static_cast<std::size_t>(index) >= offsets.size()) offsets.resize(static_cast<std::size_t>(index) + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[static_cast<std::size_t>(index)];
    if (offset == kUnknown) {
        T* typed = dynamic_cast<T*>(c);
        offset = typed ? reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(c) : kNotA;
    }
    return offset;
}

} // namespace component_class
} // namespace wc
