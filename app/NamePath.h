#pragma once
// Names that scripts and traces use: "MotoController.speed", "MobileController.angleWheelie.text",
// "Cellphone.position", "store.Money". The first part is a component type (its first object in the
// active scene) or "store"; the rest follows reflected fields, records, list indexes and references.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"

namespace wc {

class Component;
class GameObject;

struct NameError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The name is right but what it names is not there now (no such object yet, a reference that is empty).
struct AbsentName : NameError {
    using NameError::NameError;
};

// The first object of a type name: active ones first, then inactive. Throws NameError when the type is
// unknown; returns nullptr when it is known but none exists.
Component* FindFirstOfType(std::string_view typeName);

// Reads a name as JSON (references read as the path of their object, null when absent).
Json ReadName(std::string_view name);
// Writes a JSON value to a name (a field, or "store.KEY" as int or string).
void WriteName(std::string_view name, const Json& value);
// The object a reference name points at ("MobileController.forward" → the button's object).
GameObject* ResolveObject(std::string_view name);
// Runs "Type.Operation" with JSON arguments.
void CallName(std::string_view name, const Json& args);

} // namespace wc
