/*
 * Reads JSON text and writes its values into a component's reflected fields. LoadJsonFile passes a
 * file's text to ParseJsonText, which checks the nesting depth before the parser builds a value;
 * ApplyFields matches keys to fields by name. Both report failures as DataError, with a line for
 * bad text and the object and component for bad fields. HierarchyResolver turns path strings into
 * objects at or below a root.
 */
#include "platform/core/DataFile.h"

#include <fstream>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"

namespace wc {
namespace {

std::size_t LineAt(std::string_view text, std::size_t byte) {
    const std::size_t at = std::min(byte, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Copying, comparing and printing a JSON value recurse once per level, so a value nested thousands deep
// would overflow the stack long after it was read. The text is refused before it becomes a value.
void CheckNesting(std::string_view text, const std::string& source) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets after it are
            // not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw DataError(source + ":" + std::to_string(LineAt(text, i)) + ": nested deeper than " +
                                std::to_string(kMaxJsonDepth) + " levels");
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not wrap the unsigned depth; the parser reports it
            // later.
            --depth;
        }
    }
}

// The library's own reader, with its errors turned into ours: a number too large for a double
// ("1e400") is refused like a syntax error, with the line it stands on.
class Reader : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    Reader(Json& root, std::string_view text, const std::string& source)
        : json_sax_dom_parser(root, true), text_(text), source_(source) {}

    // Hides the base's handler, as sax_parse calls it through the reader's own type. It leaves by
    // throwing, so ParseJsonText never returns a half-built value.
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string& token, const Exception& e) {
        std::string what = e.what();
        // Cuts the library's tag: "[json.exception.parse_error.101] parse error" becomes "parse
        // error".
        if (const auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos)
            what = what.substr(end + 2);
        if constexpr (std::is_same_v<Exception, Json::out_of_range>) what = "number out of range: " + token;
        throw DataError(source_ + ":" + std::to_string(LineAt(text_, byte)) + ": malformed JSON (" + what + ")");
    }

private:
    std::string_view text_;
    const std::string& source_;
};

} // namespace

Json ParseJsonText(std::string_view text, const std::string& source) {
    CheckNesting(text, source);
    Json root;
    Reader reader(root, text, source);
    Json::sax_parse(text, &reader);
    return root;
}

Json LoadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path.string() + ": cannot be read (missing or not permitted)");
    std::stringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), path.string());
}

void ApplyFields(Component& component, const Json& fields, const DataSource& source, const ReferenceResolver* refs) {
    const std::string where = source.file + ": " + source.object + ": " + std::string(component.typeName());
    if (!fields.is_object()) throw DataError(where + ": expected an object of fields, got " + DescribeJson(fields));
    auto all = ListFields(component);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        auto match = std::find_if(all.begin(), all.end(), [&](auto& p) { return p.first == it.key(); });
        if (match == all.end()) throw DataError(where + ": unknown field \"" + it.key() + "\"");
        std::string error;
        // Fields are written one by one, so those before a failing one already hold their new
        // values.
        if (!FieldFromJson(match->second, it.value(), refs, error))
            throw DataError(where + "." + it.key() + ": " + error);
    }
}

Object* HierarchyResolver::Resolve(const std::string& path, const FieldType&) const {
    // An empty path means the root itself; a path that leads nowhere gives null.
    Transform* t = path.empty() ? &root_.transform() : root_.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

} // namespace wc
