/*
 * Draws an ImGui window whose two panes meet in selected_: Tree walks the scene from its roots and
 * stores the clicked object there, and Fields lists that object's components. Both read the live
 * objects on each Draw, and edits to booleans and numbers go straight into the component through
 * the reflected field pointers. The tree is drawn before the fields, so a click shows its object
 * in the same frame.
 */
#include "platform/window/DebugInspector.h"

#include <imgui.h>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace wc {

void DebugInspector::Draw(Scene* scene) {
    if (!visible) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(620, 460), ImGuiCond_FirstUseEver);
    // Begin returns false for a collapsed window, yet ImGui still requires the matching End.
    // Passing &visible lets the close button clear the flag.
    if (!ImGui::Begin("Inspector (F1)", &visible)) {
        ImGui::End();
        return;
    }
    ImGui::Text("%s   frame %llu   t %.2f s   %.0f fps", scene ? scene->name().c_str() : "(no scene)",
                static_cast<unsigned long long>(Time::frameCount()), Time::time(), ImGui::GetIO().Framerate);
    ImGui::Separator();
    ImGui::BeginChild("objects", ImVec2(230, 0), true);
    if (scene)
        for (GameObject* root : scene->rootObjects()) Tree(*root);
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("fields", ImVec2(0, 0), true);
    if (GameObject* g = selected_.get()) Fields(*g);
    else ImGui::TextDisabled("Pick an object on the left.");
    ImGui::EndChild();
    ImGui::End();
}

void DebugInspector::Select(GameObject* object) { selected_ = object; }

void DebugInspector::Tree(GameObject& g) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (g.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &g) flags |= ImGuiTreeNodeFlags_Selected;
    if (!g.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address serves as the node's ID, so objects with equal names open and close
    // separately.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&g), flags, "%s", g.name.c_str());
    // Repeats the test made before the push: the active state must not change in between, or
    // ImGui's style stack loses its balance.
    if (!g.activeInHierarchy()) ImGui::PopStyleColor();
    // Refers to the last item drawn, so it has to come before the children, and before the return
    // so that closed nodes can be picked too.
    if (ImGui::IsItemClicked()) selected_ = &g;
    if (!open) return;
    for (Transform* child : g.transform().children()) Tree(child->gameObject());
    ImGui::TreePop();
}

void DebugInspector::Fields(GameObject& g) {
    ImGui::Text("%s", g.path().c_str());
    bool active = g.activeSelf();
    if (ImGui::Checkbox("active", &active)) g.SetActive(active);
    const Vec3 p = g.transform().position();
    ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
    for (const auto& c : g.components()) {
        if (!c->alive()) continue;
        // Components can have fields of the same name; the pushed ID keeps their widgets apart.
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(std::string(c->typeName()).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (auto& [name, field] : ListFields(*c)) {
                switch (field.type->kind) {
                case FieldKind::Bool: ImGui::Checkbox(name.c_str(), static_cast<bool*>(field.ptr)); break;
                case FieldKind::Int: ImGui::DragInt(name.c_str(), static_cast<int*>(field.ptr)); break;
                case FieldKind::Float: ImGui::DragFloat(name.c_str(), static_cast<float*>(field.ptr), 0.01f); break;
                default: {
                    Json j;
                    FieldToJson(field, j);
                    std::string text = j.dump();
                    if (text.size() > 160) text = text.substr(0, 157) + "...";
                    ImGui::TextWrapped("%s: %s", name.c_str(), text.c_str());
                }
                }
            }
        }
        ImGui::PopID();
    }
}

} // namespace wc
