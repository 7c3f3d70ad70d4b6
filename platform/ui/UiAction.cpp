/*
 * Turns text such as Type.Operation(args) into a call on a live component. Parse checks the form
 * and stores the parts, and Invoke looks up the target and operation anew each time, so an action
 * can be parsed before its target exists. Both report failure by throwing; the two list functions
 * at the end catch that per entry and log it with the caller's `where`.
 */
#include "platform/ui/UiAction.h"

#include <cctype>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace wc {
namespace {

bool IsName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// With a path, only the object found there is searched. Without one, the first match on an active
// object wins, and the first inactive match is kept as a fallback, so a call can still reach a
// component on a hidden object.
Component* FindTarget(Scene& scene, const std::string& path, const std::string& type) {
    if (!path.empty()) {
        GameObject* g = scene.Find(path);
        if (!g) return nullptr;
        for (const auto& c : g->components())
            if (c->alive() && c->typeName() == type) return c.get();
        return nullptr;
    }
    Component* inactive = nullptr;
    for (Component* c : scene.AllComponents(true)) {
        if (c->typeName() != type) continue;
        if (c->gameObject().activeInHierarchy()) return c;
        if (!inactive) inactive = c;
    }
    return inactive;
}

} // namespace

UiAction UiAction::Parse(std::string_view text) {
    UiAction a;
    a.text_ = std::string(text);
    std::string_view rest = text;
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        a.objectPath_ = std::string(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
        if (a.objectPath_.empty()) throw std::invalid_argument("empty object path before ':'");
    }
    std::string_view call = rest;
    if (const std::size_t open = rest.find('('); open != std::string_view::npos) {
        // Finding '(' guarantees that `rest` is not empty, so back() is valid. The closing ')'
        // also guarantees two characters from `open` on, so the length subtraction below cannot
        // wrap around.
        if (rest.back() != ')') throw std::invalid_argument("arguments must end with ')'");
        call = rest.substr(0, open);
        const std::string inside(rest.substr(open + 1, rest.size() - open - 2));
        // The brackets make the argument list one JSON array: (2, "x") is parsed as [2, "x"]. The
        // last parameter turns exceptions off, so bad input comes back as a discarded value.
        const Json args = Json::parse("[" + inside + "]", nullptr, false);
        if (args.is_discarded()) throw std::invalid_argument("arguments are not JSON values: (" + inside + ")");
        a.argsJson_ = args.dump();
    }
    const std::size_t dot = call.find('.');
    if (dot == std::string_view::npos) throw std::invalid_argument("expected Type.Operation");
    a.typeName_ = std::string(call.substr(0, dot));
    a.operation_ = std::string(call.substr(dot + 1));
    // The split is at the first dot, so a second one ends up in the operation name and is rejected
    // here, as are spaces and empty names.
    if (!IsName(a.typeName_) || !IsName(a.operation_)) throw std::invalid_argument("expected Type.Operation");
    return a;
}

void UiAction::Invoke(Scene& scene, const Json* widgetValue) const {
    Component* target = FindTarget(scene, objectPath_, typeName_);
    if (!target) {
        throw std::runtime_error(objectPath_.empty() ? "no " + typeName_ + " in the scene"
                                                     : "no " + typeName_ + " on \"" + objectPath_ + "\"");
    }
    Operation storage;
    const Operation* op = FindOperation(*target, operation_, storage);
    if (!op) throw std::runtime_error(typeName_ + " has no operation " + operation_);
    Json args = argsJson_.empty() ? Json::array() : Json::parse(argsJson_);
    // Written without parentheses, a one-argument operation receives the widget's value. Empty
    // parentheses are stored as "[]", which is not an empty string, so they pass no arguments at
    // all.
    if (argsJson_.empty() && op->arity == 1 && widgetValue) args.push_back(*widgetValue);
    op->invoke(args);
}

// Bad entries are left out, so the result can be shorter than `texts` and its indices need not
// match.
std::vector<UiAction> ParseUiActions(const std::vector<std::string>& texts, std::string_view where) {
    std::vector<UiAction> actions;
    for (const std::string& t : texts) {
        try {
            actions.push_back(UiAction::Parse(t));
        } catch (const std::exception& e) {
            Log::Error(std::string(where) + ": bound call \"" + t + "\": " + e.what());
        }
    }
    return actions;
}

void InvokeUiActions(const std::vector<UiAction>& actions, Scene& scene, std::string_view where, const Json* value) {
    for (const UiAction& a : actions) {
        // The try sits inside the loop so that a failing call is logged and the next one still
        // runs. Calls run in list order.
        try {
            a.Invoke(scene, value);
        } catch (const std::exception& e) {
            Log::Error(std::string(where) + ": bound call \"" + a.text() + "\": " + e.what());
        }
    }
}

} // namespace wc
