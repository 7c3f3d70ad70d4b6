/*
 * Lists the fields a component declares and moves their values to JSON, from JSON or into another
 * component. A field travels as an address with its FieldType; the conversion functions switch on
 * the type's kind, cast the address to the matching C++ type and call themselves for records and
 * lists. The lists come from a Collector passed through the component's own Reflect method.
 * Readers return false with an error text, and each outer level puts its field name or index in
 * front of it.
 */
#include "platform/core/Reflect.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/core/Behaviour.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/math/Curve.h"
#include "platform/math/NumberFormat.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace wc {

namespace {
// Fills in only the kind and the name; the conversions below handle these kinds with direct casts
// and need no callbacks.
FieldType Primitive(FieldKind kind, std::string_view name) {
    FieldType t;
    t.kind = kind;
    t.name = name;
    return t;
}
} // namespace

// Each specialisation hands out one static object, so references to a type's description stay
// valid for the rest of the run.
template <> const FieldType& FieldTypeOf<bool>() { static const FieldType t = Primitive(FieldKind::Bool, "bool"); return t; }
template <> const FieldType& FieldTypeOf<int>() { static const FieldType t = Primitive(FieldKind::Int, "int"); return t; }
template <> const FieldType& FieldTypeOf<float>() { static const FieldType t = Primitive(FieldKind::Float, "float"); return t; }
template <> const FieldType& FieldTypeOf<std::string>() { static const FieldType t = Primitive(FieldKind::String, "string"); return t; }
template <> const FieldType& FieldTypeOf<Vec2>() { static const FieldType t = Primitive(FieldKind::Vec2, "Vec2"); return t; }
template <> const FieldType& FieldTypeOf<Vec3>() { static const FieldType t = Primitive(FieldKind::Vec3, "Vec3"); return t; }
template <> const FieldType& FieldTypeOf<Quat>() { static const FieldType t = Primitive(FieldKind::Quat, "Quat"); return t; }
template <> const FieldType& FieldTypeOf<Rgba>() { static const FieldType t = Primitive(FieldKind::Rgba, "Rgba"); return t; }
template <> const FieldType& FieldTypeOf<Curve>() { static const FieldType t = Primitive(FieldKind::Curve, "Curve"); return t; }

namespace detail {
// Uses at, which throws for an index past the end.
const Json& JsonElement(const Json& array, std::size_t i) { return array.at(i); }
std::size_t JsonSize(const Json& array) { return array.size(); }
bool JsonIsArray(const Json& value) { return value.is_array(); }
void ThrowOperationArgs(std::string_view name, std::size_t expected, std::size_t got) {
    throw std::invalid_argument(std::string(name) + " takes " + std::to_string(expected) + " argument(s), got " +
                                std::to_string(got));
}
// The index counts from 0, the message from 1: index 0 is reported as "argument 1".
void ThrowOperationArg(std::string_view name, std::size_t index, const std::string& error) {
    throw std::invalid_argument(std::string(name) + " argument " + std::to_string(index + 1) + ": " + error);
}
void StartOperationCoroutine(Component* owner, Coroutine&& c) {
    // A null owner fails this cast as well and ends in the same exception.
    auto* behaviour = dynamic_cast<Behaviour*>(owner);
    if (!behaviour) throw std::logic_error("a sequence operation needs a behaviour");
    behaviour->StartCoroutine(std::move(c));
}
// The conversion to the base class needs the full definition of GameObject, which is included
// here.
Object* AsObject(GameObject* g) { return g; }
} // namespace detail

namespace {

// Gathers what a Reflect method declares: each field in order of declaration, and the one
// operation whose name was asked for.
class Collector final : public Reflector {
public:
    explicit Collector(bool ops) : ops_(ops) {}
    // Tells the reflection code whether operations are of interest; plain field listings answer
    // no.
    bool wantsOperations() const override { return ops_; }
    std::vector<std::pair<std::string, FieldRef>> fields;
    std::string wantedOp;
    Operation found;
    bool foundOp = false;

protected:
    void OnField(std::string_view name, FieldRef field) override { fields.emplace_back(std::string(name), field); }
    void OnOp(std::string_view name, const Operation& op) override {
        // The first operation with the name wins; later ones with the same name are ignored.
        if (!foundOp && name == wantedOp) {
            found = op;
            foundOp = true;
        }
    }

private:
    bool ops_;
};

// Fills out from the front, so a bad third number leaves the first two written. Callers pass a
// local array and copy it over only on success, which keeps the real field unchanged.
bool ReadFloats(const Json& in, float* out, std::size_t n, std::string& error) {
    if (!in.is_array() || in.size() != n) {
        error = "expected an array of " + std::to_string(n) + " numbers, got " + DescribeJson(in);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!in[i].is_number()) {
            error = "expected numbers, got " + DescribeJson(in);
            return false;
        }
        if (!JsonToFloat(in[i], out[i])) {
            error = "number out of range: " + DescribeJson(in[i]);
            return false;
        }
    }
    return true;
}

bool ReadColour(const Json& in, Rgba& out, std::string& error) {
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        // The length and the digits are checked before any conversion, so std::stoi below gets
        // only pairs of hex digits.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // "#FF8000" gives 255, 128 and 0, so red 1, green about 0.502 and blue 0, with alpha 1
            // for lack of a fourth pair.
            auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            out = Rgba{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return true;
        }
        error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"";
        return false;
    }
    // Three numbers leave the alpha at 1, an opaque colour.
    float c[4] = {1, 1, 1, 1};
    if (in.is_array() && in.size() == 3) {
        if (!ReadFloats(in, c, 3, error)) return false;
    } else if (!ReadFloats(in, c, 4, error)) {
        // Any other length also ends up here, so its error asks for four numbers.
        return false;
    }
    out = Rgba{c[0], c[1], c[2], c[3]};
    return true;
}

// Keys as [time, value] (straight segments between keys) or [time, value, inTangent, outTangent].
bool ReadCurve(const Json& in, Curve& out, std::string& error) {
    if (!in.is_array()) {
        error = "expected an array of keys [time, value] or [time, value, in, out], got " + DescribeJson(in);
        return false;
    }
    std::vector<Keyframe> keys;
    // Remembers which keys brought their own tangents, because the missing ones can be worked out
    // only when the neighbours are known.
    std::vector<bool> hasTangents;
    for (const Json& k : in) {
        float v[4] = {0, 0, 0, 0};
        const bool full = k.is_array() && k.size() == 4;
        // A key of any length but four is read as a pair, so three numbers are refused with a
        // message asking for 2.
        if (!ReadFloats(k, v, full ? 4 : 2, error)) {
            error = "curve key: " + error;
            return false;
        }
        keys.push_back(Keyframe{v[0], v[1], v[2], v[3]});
        hasTangents.push_back(full);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (hasTangents[i]) continue;
        // The slope to the neighbour makes the segment straight: keys [0, 0], [2, 1], [3, 3] give
        // the middle one 0.5 in and 2 out. The lower limit on the time gap prevents a division by
        // zero when two keys share a time. The first key's in tangent and the last key's out
        // tangent stay 0.
        if (i > 0) keys[i].inTangent = (keys[i].value - keys[i - 1].value) / std::max(1e-6f, keys[i].time - keys[i - 1].time);
        if (i + 1 < keys.size())
            keys[i].outTangent = (keys[i + 1].value - keys[i].value) / std::max(1e-6f, keys[i + 1].time - keys[i].time);
    }
    // Assigned only after all keys were read, so a bad key leaves the old curve in place.
    out = Curve(std::move(keys));
    return true;
}

// The shortest text that reads back as the same float keeps traces readable ("0.3", not 0.30000001).
double Shortest(float v) { return std::strtod(FormatShortest(v).c_str(), nullptr); }

} // namespace

std::string DescribeJson(const Json& in) {
    std::string s = in.dump();
    // Longer text is cut to 57 characters plus three dots, 60 in total, so a large value does not
    // flood the message.
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Expects a JSON number, which the callers here check first; on false, out keeps its value.
bool JsonToFloat(const Json& in, float& out) {
    // A double past the float range would turn into infinity and travel on as a position or a speed.
    const double v = in.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

bool JsonToInt(const Json& in, int& out) {
    // Unsigned first: 2^64 - 1 read as a signed number would be -1.
    if (in.is_number_unsigned()) {
        // 3000000000 is stored as unsigned and exceeds 2147483647, so it is refused instead of
        // wrapping to a negative number.
        if (in.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    } else if (in.get<std::int64_t>() > std::numeric_limits<int>::max() || in.get<std::int64_t>() < std::numeric_limits<int>::min()) {
        return false;
    }
    out = in.get<int>();
    return true;
}

void ReflectComponent(Component& c, Reflector& r) {
    // Set before the component declares anything, so the reflector knows whose members it is being
    // shown.
    r.component_ = &c;
    c.Reflect(r);
}

// The references point into the component itself: writing through them changes it, and they must
// not outlive it.
std::vector<std::pair<std::string, FieldRef>> ListFields(Component& c) {
    Collector collector(false);
    ReflectComponent(c, collector);
    return std::move(collector.fields);
}

// The type must be a record, since only its reflect callback knows the members behind the address.
std::vector<std::pair<std::string, FieldRef>> ListRecordFields(FieldRef record) {
    Collector collector(false);
    record.type->reflect(record.ptr, collector);
    return std::move(collector.fields);
}

// Builds the full list on each call and searches it in order; callers with many names do better to
// list once. An unknown name gives an empty FieldRef, to be tested before use.
FieldRef FindField(Component& c, std::string_view name) {
    for (auto& [fieldName, ref] : ListFields(c))
        if (fieldName == name) return ref;
    return {};
}

// The operation is moved into the caller's storage and the result points there, so it lives as
// long as that storage. When nothing is found, storage is left alone.
const Operation* FindOperation(Component& c, std::string_view name, Operation& storage) {
    Collector collector(true);
    collector.wantedOp = std::string(name);
    ReflectComponent(c, collector);
    if (!collector.foundOp) return nullptr;
    storage = std::move(collector.found);
    return &storage;
}

void FieldToJson(FieldRef f, Json& out) {
    switch (f.type->kind) {
    case FieldKind::Bool: out = *static_cast<bool*>(f.ptr); return;
    case FieldKind::Int:
    // Enums are read through an int pointer, so a reflected enum must be stored as an int.
    case FieldKind::Enum: out = *static_cast<int*>(f.ptr); return;
    case FieldKind::Float: {
        const float v = *static_cast<float*>(f.ptr);
        // JSON has no infinity or NaN, so these become texts; FieldFromJson takes back "inf" and
        // "-inf" but not "nan".
        if (std::isfinite(v)) out = Shortest(v);
        else out = v > 0 ? "inf" : (v < 0 ? "-inf" : "nan");
        return;
    }
    case FieldKind::String: out = *static_cast<std::string*>(f.ptr); return;
    case FieldKind::Vec2: { auto& v = *static_cast<Vec2*>(f.ptr); out = Json::array({Shortest(v.x), Shortest(v.y)}); return; }
    case FieldKind::Vec3: { auto& v = *static_cast<Vec3*>(f.ptr); out = Json::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)}); return; }
    case FieldKind::Quat: { auto& q = *static_cast<Quat*>(f.ptr); out = Json::array({Shortest(q.x), Shortest(q.y), Shortest(q.z), Shortest(q.w)}); return; }
    case FieldKind::Rgba: { auto& c = *static_cast<Rgba*>(f.ptr); out = Json::array({Shortest(c.r), Shortest(c.g), Shortest(c.b), Shortest(c.a)}); return; }
    case FieldKind::Curve: {
        out = Json::array();
        for (const Keyframe& k : static_cast<Curve*>(f.ptr)->keys())
            out.push_back(Json::array({Shortest(k.time), Shortest(k.value), Shortest(k.inTangent), Shortest(k.outTangent)}));
        return;
    }
    case FieldKind::Reference: {
        Object* target = f.type->getTarget(f.ptr);
        if (!target) { out = nullptr; return; }
        // A component is written as the path of its object, without its own type. Reading the path
        // back picks the first component there that fits.
        if (auto* g = dynamic_cast<GameObject*>(target)) out = g->path();
        else if (auto* c = dynamic_cast<Component*>(target)) out = c->gameObject().path();
        else out = nullptr;
        return;
    }
    case FieldKind::Record: {
        // Starts from an empty object, so a record without fields gives {} and not null; lists do
        // the same with [].
        out = Json::object();
        for (auto& [name, sub] : ListRecordFields(f)) FieldToJson(sub, out[name]);
        return;
    }
    case FieldKind::List: {
        out = Json::array();
        const std::size_t n = f.type->size(f.ptr);
        for (std::size_t i = 0; i < n; ++i) {
            Json e;
            FieldToJson(FieldRef{f.type->element(f.ptr, i), f.type->elementType}, e);
            out.push_back(std::move(e));
        }
        return;
    }
    case FieldKind::Resource: {
        std::string name = f.type->resourceName(f.ptr);
        // A resource without a name is written as null. The name is for reading only, as
        // FieldFromJson refuses resources.
        if (name.empty()) out = nullptr;
        else out = name;
        return;
    }
    }
}

// Writes one value into a field. On failure error says why, but parts of a record or list that
// were already written stay written, so a caller should treat false as the end of the load.
bool FieldFromJson(FieldRef f, const Json& in, const ReferenceResolver* refs, std::string& error) {
    switch (f.type->kind) {
    case FieldKind::Bool:
        if (!in.is_boolean()) { error = "expected true or false, got " + DescribeJson(in); return false; }
        *static_cast<bool*>(f.ptr) = in.get<bool>();
        return true;
    case FieldKind::Int:
    case FieldKind::Enum:
        // Judged by how the number is written: 3 is accepted, 3.0 is a floating-point number and
        // refused.
        if (!in.is_number_integer()) { error = "expected a whole number, got " + DescribeJson(in); return false; }
        if (!JsonToInt(in, *static_cast<int*>(f.ptr))) { error = "number out of range: " + DescribeJson(in); return false; }
        return true;
    case FieldKind::Float:
        // Infinity can only be given as text, because JsonToFloat refuses anything that is not
        // finite.
        if (in.is_string() && (in == "inf" || in == "-inf")) {
            *static_cast<float*>(f.ptr) = in == "inf" ? INFINITY : -INFINITY;
            return true;
        }
        if (!in.is_number()) { error = "expected a number, got " + DescribeJson(in); return false; }
        if (!JsonToFloat(in, *static_cast<float*>(f.ptr))) { error = "number out of range: " + DescribeJson(in); return false; }
        return true;
    case FieldKind::String:
        if (!in.is_string()) { error = "expected a text, got " + DescribeJson(in); return false; }
        *static_cast<std::string*>(f.ptr) = in.get<std::string>();
        return true;
    case FieldKind::Vec2: { auto& v = *static_cast<Vec2*>(f.ptr); float a[2]; if (!ReadFloats(in, a, 2, error)) return false; v = {a[0], a[1]}; return true; }
    case FieldKind::Vec3: { auto& v = *static_cast<Vec3*>(f.ptr); float a[3]; if (!ReadFloats(in, a, 3, error)) return false; v = {a[0], a[1], a[2]}; return true; }
    case FieldKind::Quat: {
        // Designers write Euler degrees [pitch, yaw, roll]; four numbers are a quaternion x, y, z, w.
        auto& q = *static_cast<Quat*>(f.ptr);
        float a[4];
        if (in.is_array() && in.size() == 3) {
            if (!ReadFloats(in, a, 3, error)) return false;
            q = Quat::Euler(a[0], a[1], a[2]);
            return true;
        }
        if (!ReadFloats(in, a, 4, error)) return false;
        // Brought to unit length, so rounded numbers in the data still describe a pure rotation.
        q = Quat{a[0], a[1], a[2], a[3]}.normalized();
        return true;
    }
    case FieldKind::Rgba: return ReadColour(in, *static_cast<Rgba*>(f.ptr), error);
    case FieldKind::Curve: return ReadCurve(in, *static_cast<Curve*>(f.ptr), error);
    case FieldKind::Reference: {
        // Null clears the reference and needs no resolver, unlike a path.
        if (in.is_null()) { f.type->setTarget(f.ptr, nullptr); return true; }
        if (!in.is_string()) { error = "expected the path of an object, got " + DescribeJson(in); return false; }
        if (!refs) { error = "references cannot be set here"; return false; }
        Object* target = refs->Resolve(in.get<std::string>(), *f.type);
        if (!target) { error = "no object of the right type at \"" + in.get<std::string>() + "\""; return false; }
        // Tries the resolved object itself first; setTarget answers false when the type does not
        // fit.
        if (f.type->setTarget(f.ptr, target)) return true;
        // A path names an object; a reference to a component takes the first of its components that fits.
        if (auto* g = dynamic_cast<GameObject*>(target))
            for (const auto& c : g->components())
                if (c->alive() && f.type->setTarget(f.ptr, c.get())) return true;
        error = "object at \"" + in.get<std::string>() + "\" has no part of the right type";
        return false;
    }
    case FieldKind::Record: {
        if (!in.is_object()) { error = "expected an object of fields, got " + DescribeJson(in); return false; }
        auto fields = ListRecordFields(f);
        // Goes through the data and not the fields, so members the data leaves out keep their
        // current values.
        for (auto it = in.begin(); it != in.end(); ++it) {
            auto match = std::find_if(fields.begin(), fields.end(), [&](auto& p) { return p.first == it.key(); });
            if (match == fields.end()) { error = "unknown field \"" + it.key() + "\""; return false; }
            // Names pile up from the inside out: a bad number in a nested record reads "outer:
            // inner: expected a number, got ...".
            if (!FieldFromJson(match->second, it.value(), refs, error)) { error = it.key() + ": " + error; return false; }
        }
        return true;
    }
    case FieldKind::List: {
        if (!in.is_array()) { error = "expected an array, got " + DescribeJson(in); return false; }
        // The list takes the array's length before any element address is asked for, because
        // resizing may move the elements.
        f.type->resize(f.ptr, in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (!FieldFromJson(FieldRef{f.type->element(f.ptr, i), f.type->elementType}, in[i], refs, error)) {
                // Indices count from 0, so the second entry is reported as "[1]: ...".
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        }
        return true;
    }
    case FieldKind::Resource:
        error = "resources are made by the scene builders, not written in data";
        return false;
    }
    // Every listed kind returns above; this answers for a kind value outside the enumeration.
    return false;
}

// Copies one field to another of the same type. The source's kind alone picks the cast for both
// addresses, so the caller must pair matching fields; nothing here checks it.
void CopyField(FieldRef dst, FieldRef src, const CloneMap* map) {
    switch (src.type->kind) {
    case FieldKind::Bool: *static_cast<bool*>(dst.ptr) = *static_cast<bool*>(src.ptr); return;
    case FieldKind::Int:
    case FieldKind::Enum: *static_cast<int*>(dst.ptr) = *static_cast<int*>(src.ptr); return;
    case FieldKind::Float: *static_cast<float*>(dst.ptr) = *static_cast<float*>(src.ptr); return;
    case FieldKind::String: *static_cast<std::string*>(dst.ptr) = *static_cast<std::string*>(src.ptr); return;
    case FieldKind::Vec2: *static_cast<Vec2*>(dst.ptr) = *static_cast<Vec2*>(src.ptr); return;
    case FieldKind::Vec3: *static_cast<Vec3*>(dst.ptr) = *static_cast<Vec3*>(src.ptr); return;
    case FieldKind::Quat: *static_cast<Quat*>(dst.ptr) = *static_cast<Quat*>(src.ptr); return;
    case FieldKind::Rgba: *static_cast<Rgba*>(dst.ptr) = *static_cast<Rgba*>(src.ptr); return;
    case FieldKind::Curve: *static_cast<Curve*>(dst.ptr) = *static_cast<Curve*>(src.ptr); return;
    case FieldKind::Reference: {
        Object* target = src.type->getTarget(src.ptr);
        // With a map the target is replaced by what the map gives for it, so a cloned object can
        // refer to its cloned parts. Without one, both fields refer to the same object.
        dst.type->setTarget(dst.ptr, map && target ? map->Map(target) : target);
        return;
    }
    case FieldKind::Record: {
        auto from = ListRecordFields(src);
        auto to = ListRecordFields(dst);
        // Members are paired by position, not by name, which works because both sides come from
        // the same declaration order.
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) CopyField(to[i].second, from[i].second, map);
        return;
    }
    case FieldKind::List: {
        const std::size_t n = src.type->size(src.ptr);
        // The destination gets the source's length first, so each index below exists on both
        // sides.
        dst.type->resize(dst.ptr, n);
        for (std::size_t i = 0; i < n; ++i)
            CopyField(FieldRef{dst.type->element(dst.ptr, i), dst.type->elementType},
                      FieldRef{src.type->element(src.ptr, i), src.type->elementType}, map);
        return;
    }
    // Only the type knows how its resource is held, so the copy is left to its callback.
    case FieldKind::Resource: src.type->copyResource(dst.ptr, src.ptr); return;
    }
}

} // namespace wc
