#pragma once
// Reads a designer's JSON file. Every error names the file, the place in it and what is wrong:
// "<file>: <where>: <what>".
#include <string>

#include "platform/core/DataFile.h"
#include "platform/core/Json.h"

namespace wc {

class DataReader {
public:
    explicit DataReader(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

    // j[key]; fails at `where` with `missing "key"` when j is not an object holding it.
    const Json& At(const Json& j, const std::string& key, const std::string& where) const;
    // j[key]; fails at "<parent>.<key>" (at "<key>" without a parent) with "missing".
    const Json& Section(const Json& j, const std::string& key, const std::string& parent = "") const;

    // `j` as a T; a value of the wrong shape fails at `where`.
    template <class T>
    T Read(const Json& j, const std::string& where, T value = T{}) const {
        std::string error;
        if (!FieldFromJson(FieldRef{&value, &FieldTypeOf<T>()}, j, nullptr, error)) Fail(where, error);
        return value;
    }
    // j[key] as a T: missing, it fails as At does; of the wrong shape, at "<where>.<key>".
    template <class T>
    T Get(const Json& j, const std::string& key, const std::string& where) const {
        return Read<T>(At(j, key, where), where + "." + key);
    }
    // j[key] as a T, or `fallback` when j has no such key.
    template <class T>
    T GetOr(const Json& j, const std::string& key, const std::string& where, T fallback) const {
        if (!j.contains(key)) return fallback;
        return Read<T>(j.at(key), where + "." + key, fallback);
    }

private:
    std::string file_;
};

} // namespace wc
