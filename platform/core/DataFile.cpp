#include "platform/core/DataFile.h"

#include <fstream>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"

namespace wc {

Json LoadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path.string() + ": cannot be read (missing or not permitted)");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        // nlohmann reports a byte offset; players and designers want a line.
        const std::string s = text.str();
        const std::size_t at = std::min<std::size_t>(e.byte, s.size());
        const auto line = 1 + std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        throw DataError(path.string() + ":" + std::to_string(line) + ": malformed JSON (" + e.what() + ")");
    }
}

void ApplyFields(Component& component, const Json& fields, const DataSource& source, const ReferenceResolver* refs) {
    const std::string where = source.file + ": " + source.object + ": " + std::string(component.typeName());
    if (!fields.is_object()) throw DataError(where + ": expected an object of fields, got " + fields.dump());
    auto all = ListFields(component);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        auto match = std::find_if(all.begin(), all.end(), [&](auto& p) { return p.first == it.key(); });
        if (match == all.end()) throw DataError(where + ": unknown field \"" + it.key() + "\"");
        std::string error;
        if (!FieldFromJson(match->second, it.value(), refs, error))
            throw DataError(where + "." + it.key() + ": " + error);
    }
}

Object* HierarchyResolver::Resolve(const std::string& path, const FieldType&) const {
    Transform* t = path.empty() ? &root_.transform() : root_.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

} // namespace wc
