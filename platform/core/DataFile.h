#pragma once
// Designer data in JSON. A data error names the file, the object and the field, and stops the load.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Reflect.h"

namespace wc {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Designer data and scripts nest a handful of levels; anything deeper is refused as malformed.
constexpr std::size_t kMaxJsonDepth = 100;

// Parses JSON text; malformed text, a number beyond a double ("1e400") or nesting deeper than
// kMaxJsonDepth throws DataError "<source>:<line>: malformed JSON (...)".
Json ParseJsonText(std::string_view text, const std::string& source);
// Reads and parses a JSON file; a missing or malformed file throws DataError naming it (and the line).
Json LoadJsonFile(const std::filesystem::path& path);

// Where a block of fields came from, for the error message.
struct DataSource {
    std::string file;
    std::string object;
};

// Writes `fields` (a JSON object) into the component's reflected fields. An unknown field or a value
// of the wrong type throws DataError: "<file>: <object>: <Type>.<field>: <what is wrong>".
void ApplyFields(Component& component, const Json& fields, const DataSource& source,
                 const ReferenceResolver* references = nullptr);

// Resolves paths relative to a root object ("Wheels/Front"; "" is the root itself).
class HierarchyResolver final : public ReferenceResolver {
public:
    explicit HierarchyResolver(GameObject& root) : root_(root) {}
    Object* Resolve(const std::string& path, const FieldType& refType) const override;

private:
    GameObject& root_;
};

} // namespace wc
