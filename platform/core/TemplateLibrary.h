#pragma once
// Templates: object trees that scenes copy (bikes, cars, props). They live in a scene of their own that
// is never active, so a template gets no lifecycle calls; Scene::Instantiate makes a live copy.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wc {

class GameObject;
class Scene;

class TemplateLibrary {
public:
    using Builder = std::function<void(GameObject& root)>;
    // Registers how a template is built; it is built the first time it is asked for.
    static void Register(std::string name, Builder builder);
    // The template of that name; throws when none is registered (a set-up error).
    static GameObject& Get(std::string_view name);
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();
    // Drops every built template (tests that change assets).
    static void Clear();
};

#define WC_REGISTER_TEMPLATE(NAME, FN) \
    static const bool wc_template_registered_##FN = (::wc::TemplateLibrary::Register(NAME, FN), true);

} // namespace wc
