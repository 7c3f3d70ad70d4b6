/*
 * Builds the visible parts of a bike from designer JSON: the body's tree of shapes, the wheels and
 * the fork. Each builder first creates posed game objects and queues their meshes and materials as
 * pieces, then hands the queue to DrawTogether, which merges opaque pieces into shared renderers.
 * Merging bakes the poses held at that moment into vertices, so objects must be posed before it
 * runs, and moving one merged shape afterwards leaves its geometry where it was. The material map
 * has to exist first, because shapes look materials up by name and merging groups them by pointer.
 */
#include "content/BikeLook.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "content/DesignerData.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/math/Rgba.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace wc {
namespace {

// A shape waiting for its renderer: the shapes of one look that never move apart are drawn together.
struct Piece {
    // Belongs to the scene, not to the piece; its transform is read when the piece is merged.
    GameObject* object = nullptr;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};
using Pieces = std::vector<Piece>;

// Adds a new renderer on every call, so the caller picks an object that has none yet. For a merged
// mesh, materials[i] belongs to sub-mesh i.
void Draw(GameObject& g, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
    auto* r = g.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->sharedMaterials = std::move(materials);
}

// Appends `in` moved from its object's space into `root`'s one parent at a time: a non-uniform scale
// under a turn makes no single pose.
void AppendInto(Mesh& out, const Mesh& in, const Transform& from, const Transform& root) {
    // Runs from the shape outwards and stops short of `root`, whose own pose is left out because
    // the merged mesh is drawn under it. A shape that is itself the root gets an empty chain and
    // is copied unchanged.
    std::vector<const Transform*> chain;
    for (const Transform* t = &from; t && t != &root; t = t->parent()) chain.push_back(t);
    // An odd number of negative scale axes along the chain turns triangles inside out, while two
    // flips cancel. A scale of (-1, 1, 1) under a parent scaled (1, 1, -1) ends up not mirrored.
    bool mirrored = false;
    for (const Transform* t : chain) {
        const Vec3 s = t->localScale();
        if (s.x * s.y * s.z < 0) mirrored = !mirrored;
    }
    // Taken before any vertex is added: with 24 vertices already in `out`, index 5 of `in` becomes
    // 29.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < in.vertices.size(); ++i) {
        Vec3 p = in.vertices[i];
        // Missing normals and texture coordinates get defaults, so the three vertex arrays grow by
        // the same amount and one index fits them all.
        Vec3 n = i < in.normals.size() ? in.normals[i] : Vec3::up();
        for (const Transform* t : chain) {
            const Vec3 s = t->localScale();
            // Normals take the inverse scale to stay square to a stretched surface: under scale
            // (2, 1, 1) a normal along (1, 1, 0) becomes (0.5, 1, 0). A flattened axis uses 0
            // instead of dividing by zero, and the length is restored once, after the whole chain.
            const Vec3 inverse{s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
            p = t->localPosition() + t->localRotation() * Vec3::Scale(p, s);
            n = t->localRotation() * Vec3::Scale(n, inverse);
        }
        out.vertices.push_back(p);
        out.normals.push_back(n.normalized());
        out.uv.push_back(i < in.uv.size() ? in.uv[i] : Vec2::zero());
    }
    // A shape's renderer draws every sub-mesh of its mesh with its one material, so all of it goes in.
    for (std::size_t i = 0; i + 2 < in.indices.size(); i += 3) {
        out.indices.push_back(base + in.indices[i]);
        // Swapping the last two corners restores the winding of a mirrored shape, so (0, 1, 2) is
        // stored as (0, 2, 1) and still faces outwards.
        out.indices.push_back(base + in.indices[i + (mirrored ? 2 : 1)]);
        out.indices.push_back(base + in.indices[i + (mirrored ? 1 : 2)]);
    }
}

// Gives the pieces their renderers: each group of pieces that stay put relative to one another becomes one
// renderer with a sub-mesh per material, on the group's root. A piece below an object named in
// `keepApart` goes with that object, which the game shows and hides on its own; see-through pieces keep
// their own renderers, drawn far to near.
void DrawTogether(Transform& holder, const Pieces& pieces, const std::set<std::string>& keepApart) {
    std::vector<std::pair<GameObject*, std::vector<const Piece*>>> groups;
    for (const Piece& piece : pieces) {
        if (piece.material->transparent) {
            Draw(*piece.object, piece.mesh, {piece.material});
            continue;
        }
        // The nearest kept object wins, starting with the piece's own, so a piece under two nested
        // kept objects goes with the inner one. The holder is the default and its name is not
        // tested.
        GameObject* root = &holder.gameObject();
        for (Transform* t = &piece.object->transform(); t && t != &holder; t = t->parent())
            if (keepApart.contains(t->gameObject().name)) {
                root = &t->gameObject();
                break;
            }
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == root; });
        if (it == groups.end()) it = groups.insert(groups.end(), {root, {}});
        it->second.push_back(&piece);
    }
    for (auto& [root, members] : groups) {
        // A lone piece keeps its mesh and draws from its own object, with no vertices copied.
        if (members.size() == 1) {
            Draw(*members[0]->object, members[0]->mesh, {members[0]->material});
            continue;
        }
        auto mesh = std::make_shared<Mesh>(root->name + "_Look");
        std::vector<std::shared_ptr<Material>> used;
        // Each material's pieces are appended in one run, since a sub-mesh is one contiguous range
        // of indices. Red, black, red gives a red sub-mesh with the first and third pieces, then a
        // black one. `used` and `subMeshes` grow in step, which is the pairing Draw needs.
        for (const Piece* first : members) {
            if (std::find(used.begin(), used.end(), first->material) != used.end()) continue;
            used.push_back(first->material);
            // The count stays 0 until the pieces are in. If the first material added 36 indices,
            // the second sub-mesh starts at 36 and its count is the final size less 36.
            mesh->subMeshes.push_back(SubMesh{static_cast<std::uint32_t>(mesh->indices.size()), 0});
            for (const Piece* p : members)
                if (p->material == first->material) AppendInto(*mesh, *p->mesh, p->object->transform(), root->transform());
            mesh->subMeshes.back().indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - mesh->subMeshes.back().indexStart;
        }
        mesh->MarkChanged();
        GameObject* owner = root;
        // The root may already have a renderer, for instance when it is itself a see-through piece
        // drawn in the first loop. The child relies on starting with no offset of its own, as the
        // vertices are in the root's space.
        if (owner->GetComponent<MeshRenderer>()) owner = &owner->scene().CreateGameObject("MergedLook", &root->transform());
        Draw(*owner, std::move(mesh), std::move(used));
    }
}

// Reads one JSON object's fields for error reports that carry `object` as the place. An absent
// optional field gives the fallback, but one present with the wrong type is an error, so a typing
// mistake does not quietly become a default.
struct ShapeReader {
    DataReader data;
    std::string object;

    [[noreturn]] void Fail(const std::string& what) const { data.Fail(object, what); }

    const Json& At(const Json& j, const char* key) const {
        if (!j.contains(key)) Fail(std::string("missing \"") + key + "\"");
        return j.at(key);
    }
    float Float(const Json& j, const char* key, float fallback) const {
        if (!j.contains(key)) return fallback;
        if (!j.at(key).is_number()) Fail(std::string("\"") + key + "\" must be a number");
        return j.at(key).get<float>();
    }
    // The form without a fallback is for required numbers: an absent key fails in At.
    float Float(const Json& j, const char* key) const {
        if (!At(j, key).is_number()) Fail(std::string("\"") + key + "\" must be a number");
        return j.at(key).get<float>();
    }
    std::string Text(const Json& j, const char* key, const std::string& fallback) const {
        if (!j.contains(key)) return fallback;
        if (!j.at(key).is_string()) Fail(std::string("\"") + key + "\" must be a text, got " + DescribeJson(j.at(key)));
        return j.at(key).get<std::string>();
    }
    template <class T>
    T Value(const Json& j, const char* key, T fallback) const {
        if (!j.contains(key)) return fallback;
        return data.Read<T>(j.at(key), object + ": \"" + key + "\"", fallback);
    }
    std::vector<Vec2> Points(const Json& j, const char* key) const {
        const Json& list = At(j, key);
        if (!list.is_array() || list.size() < 2) Fail(std::string("\"") + key + "\" must list at least two [a, b] points");
        std::vector<Vec2> points;
        for (const Json& p : list) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                Fail(std::string("\"") + key + "\" has a point that is not [a, b]: " + p.dump());
            points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        return points;
    }
};

std::shared_ptr<Mesh> MakeMesh(const Json& s, const ShapeReader& in) {
    const std::string kind = in.At(s, "shape").is_string() ? s.at("shape").get<std::string>() : "";
    if (kind == "box") return MeshBuilder::Box(in.Value<Vec3>(s, "size", Vec3::one()));
    if (kind == "cylinder")
        return MeshBuilder::Cylinder(in.Float(s, "radius"), in.Float(s, "height"),
                                     static_cast<int>(in.Float(s, "segments", 20)));
    // Segment counts are read as floats and cut down to whole numbers, so 12.9 gives 12.
    if (kind == "sphere") return MeshBuilder::Sphere(in.Float(s, "radius"), static_cast<int>(in.Float(s, "segments", 16)), 12);
    if (kind == "capsule") return MeshBuilder::Capsule(in.Float(s, "radius"), in.Float(s, "height"), 14, 4);
    if (kind == "torus")
        return MeshBuilder::Torus(in.Float(s, "ring"), in.Float(s, "tube"), static_cast<int>(in.Float(s, "segments", 28)), 10);
    if (kind == "lathe") return MeshBuilder::Lathe(in.Points(s, "profile"), static_cast<int>(in.Float(s, "segments", 20)));
    if (kind == "profile") {
        // The outline is drawn as seen from the bike's right side; the extrusion runs along the mesh's z,
        // so a quarter turn about y lays it across the bike.
        std::vector<Vec2> outline = in.Points(s, "outline");
        // Points accepts two, enough for a lathe profile, but an outline must enclose an area.
        if (outline.size() < 3) in.Fail("\"outline\" needs at least three points");
        auto flat = MeshBuilder::Extrude(outline, in.Float(s, "width"));
        auto turned = std::make_shared<Mesh>("Profile");
        turned->Append(*flat, Vec3::zero(), Quat::Euler(0, -90, 0));
        turned->MarkChanged();
        return turned;
    }
    in.Fail("unknown shape \"" + kind + "\" (box, cylinder, sphere, capsule, torus, profile, lathe)");
}

// Declared ahead because BuildShape and BuildShapes call each other to walk nested children.
void BuildShapes(Transform& parent, const Json& shapes, const BikeMaterials& materials, const std::string& file, Pieces& out);

// Creates the shape's object, queues its mesh if it has one, builds its children under it, then
// builds the mirrored twin as a sibling. Nothing is drawn yet.
void BuildShape(Transform& parent, const Json& s, const BikeMaterials& materials, const std::string& file, bool mirrored,
                Pieces& out) {
    ShapeReader in{DataReader(file), parent.gameObject().path()};
    if (!s.is_object()) in.Fail("a shape must be an object, got " + s.dump());
    const std::string name = in.Text(s, "name", "Shape");
    in.object += "/" + name;
    // The twin's name differs, and `keepApart` matches whole names: keeping both "Guard" and its
    // twin apart takes "Guard" and "Guard_L".
    GameObject& g = parent.gameObject().scene().CreateGameObject(mirrored ? name + "_L" : name, &parent);
    Vec3 position = in.Value<Vec3>(s, "position", Vec3::zero());
    Vec3 euler = in.Value<Vec3>(s, "rotation", Vec3::zero());
    if (mirrored) {
        // Seen in a mirror across the bike's centre plane: x flips, and so do yaw and roll.
        position.x = -position.x;
        // For example, position (0.3, 0.8, 0) with rotation (10, 20, 30) becomes (-0.3, 0.8, 0)
        // with (10, -20, -30); pitch is unchanged.
        euler.y = -euler.y;
        euler.z = -euler.z;
    }
    g.transform().SetLocalPosition(position);
    g.transform().SetLocalRotation(Quat::Euler(euler));
    g.transform().SetLocalScale(in.Value<Vec3>(s, "scale", Vec3::one()));
    // An entry without "shape" is a bare pivot that only poses its children.
    if (s.contains("shape")) {
        auto mesh = MakeMesh(s, in);
        const std::string material = in.Text(s, "material", "");
        auto it = materials.find(material);
        if (it == materials.end()) in.Fail("unknown material \"" + material + "\"");
        out.push_back(Piece{&g, std::move(mesh), it->second});
    }
    if (s.contains("children")) BuildShapes(g.transform(), s.at("children"), materials, file, out);
    // The `mirrored` test stops the twin, which reads the same JSON, from making twins without
    // end.
    if (!mirrored && in.Value<bool>(s, "mirror", false)) BuildShape(parent, s, materials, file, true, out);
}

void BuildShapes(Transform& parent, const Json& shapes, const BikeMaterials& materials, const std::string& file, Pieces& out) {
    if (!shapes.is_array()) throw DataError(file + ": " + parent.gameObject().path() + ": shapes must be a list");
    for (const Json& s : shapes) BuildShape(parent, s, materials, file, false, out);
}

GameObject& Child(GameObject& parent, const char* name, Vec3 localPosition) {
    GameObject& g = parent.scene().CreateGameObject(name, &parent.transform());
    g.transform().SetLocalPosition(localPosition);
    return g;
}

} // namespace

// Makes one shared material per name. Two names with identical values stay separate materials, and
// so separate sub-meshes.
BikeMaterials MakeBikeMaterials(const Json& materials, const std::string& file) {
    if (!materials.is_object()) throw DataError(file + ": \"materials\" must be an object of named materials");
    BikeMaterials made;
    for (auto it = materials.begin(); it != materials.end(); ++it) {
        ShapeReader in{DataReader(file), "materials/" + it.key()};
        const Json& m = it.value();
        if (!m.is_object()) in.Fail("expected an object with \"color\"");
        auto material = Material::Create(it.key(), in.Value<Rgba>(m, "color", Rgba{}), in.Float(m, "metallic", 0),
                                         in.Float(m, "glossiness", 0.5f));
        material->emission = in.Value<Rgba>(m, "emission", Rgba{0, 0, 0, 1});
        made[it.key()] = std::move(material);
    }
    return made;
}

// Collects the whole tree before drawing, because a group can gather pieces from different
// branches. A shape the game moves or hides on its own must be named in `keepApart`, or its
// geometry may be baked into a larger mesh.
void BuildBikeShapes(Transform& parent, const Json& shapes, const BikeMaterials& materials, const std::string& file,
                     const std::set<std::string>& keepApart) {
    Pieces pieces;
    BuildShapes(parent, shapes, materials, file, pieces);
    DrawTogether(parent, pieces, keepApart);
}

void BuildWheelLook(Transform& spin, float radius, float width, const Json& style, const BikeMaterials& materials,
                    const std::string& file) {
    ShapeReader in{DataReader(file), "wheelLook (" + spin.gameObject().path() + ")"};
    auto material = [&](const char* key) {
        const std::string name = in.Text(style, key, "");
        auto it = materials.find(name);
        if (it == materials.end()) in.Fail(std::string("wheel \"") + key + "\": unknown material \"" + name + "\"");
        return it->second;
    };
    Scene& scene = spin.gameObject().scene();
    // Round meshes stand on y; a quarter roll lays them on the axle (x).
    const Quat onAxle = Quat::Euler(0, 0, 90);
    Pieces pieces;
    auto part = [&](const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vec3 pos, Quat rot) {
        GameObject& g = scene.CreateGameObject(name, &spin);
        g.transform().SetLocalPosition(pos);
        g.transform().SetLocalRotation(rot);
        pieces.push_back(Piece{&g, std::move(mesh), std::move(mat)});
    };
    // The tyre's ring is drawn in by the tube's radius so that its outer edge lands on `radius`.
    // With radius 0.3 and width 0.1 the tube is 0.05, the tyre's ring 0.25 and the rim's ring
    // 0.22.
    const float tube = width * 0.5f;
    const float rimRadius = radius - tube * 1.6f;
    part("Tyre", MeshBuilder::Torus(radius - tube, tube, 36, 12), material("tyre"), Vec3::zero(), onAxle);
    part("Rim", MeshBuilder::Torus(rimRadius, width * 0.16f, 32, 8), material("rim"), Vec3::zero(), onAxle);
    part("Hub", MeshBuilder::Cylinder(radius * 0.16f, width * 1.1f, 16), material("hub"), Vec3::zero(), onAxle);
    if (style.contains("disc"))
        part("Disc", MeshBuilder::Cylinder(radius * 0.55f, 0.012f, 28), material("disc"), {width * 0.45f, 0, 0}, onAxle);
    const int spokes = static_cast<int>(in.Float(style, "spokes", 0));
    // Spokes take precedence: any positive count makes "arms" irrelevant. A style with neither
    // gets 5 thick arms, and "arms": 0 without spokes leaves the wheel open.
    const int arms = static_cast<int>(in.Float(style, "arms", spokes > 0 ? 0 : 5));
    const int count = spokes > 0 ? spokes : arms;
    const float thick = spokes > 0 ? 0.006f : 0.035f;
    for (int i = 0; i < count; ++i) {
        // Each spoke runs from the hub to the rim, fanned around the axle.
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        // From the hub's surface to the rim's ring: with radius 0.3 and width 0.1 that is 0.22 -
        // 0.048 = 0.172, and the box is centred 0.134 from the axle.
        const float length = rimRadius - radius * 0.16f;
        const Quat around = Quat::AngleAxis(angle, Vec3::right());
        // Alternate spokes sit 0.02 to either side along the axle, while arms stay central. The
        // turn is about x, so it leaves that offset alone.
        const Vec3 middle = around * Vec3{spokes > 0 ? ((i % 2) ? 0.02f : -0.02f) : 0, radius * 0.16f + length * 0.5f, 0};
        part("Spoke", MeshBuilder::Box({thick, length, spokes > 0 ? thick : thick * 1.6f}), material("rim"), middle, around);
    }
    // Merged on `spin`, the opaque parts turn with it as one renderer.
    DrawTogether(spin, pieces, {});
}

// `toAxle` is in the handles' local space and must not be zero, as it gives both the direction and
// the length of the legs.
void BuildForkLook(Transform& handlesTransform, Vec3 toAxle, const Json& fork, const BikeMaterials& materials, const std::string& file) {
    GameObject& handles = handlesTransform.gameObject();
    const ShapeReader in{DataReader(file), handles.path() + "/fork"};
    // Two legs from the steering head down the steering axis to the axle, a crown across their tops.
    const float gap = in.Float(fork, "halfWidth");
    const float radius = in.Float(fork, "radius");
    const float length = toAxle.magnitude();
    // Cylinders stand on y, so this turns their up axis to point from the axle back to the
    // steering head.
    const Quat along = Quat::FromToRotation(Vec3::up(), -toAxle);
    auto material = [&](const char* key) {
        auto it = materials.find(fork.value(key, std::string()));
        if (it == materials.end()) in.Fail(std::string("unknown material for \"") + key + "\"");
        return it->second;
    };
    Pieces pieces;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& leg = Child(handles, side < 0 ? "ForkLeg_L" : "ForkLeg_R", toAxle * 0.5f + Vec3{side * gap, 0, 0});
        leg.transform().SetLocalRotation(along);
        pieces.push_back(Piece{&leg, MeshBuilder::Cylinder(radius, length, 14), material("material")});
        // Centred 0.78 of the way down and 0.42 of the length long, the slider covers the stretch
        // from 0.57 to 0.99, ending just short of the axle.
        GameObject& slider = Child(handles, side < 0 ? "ForkSlider_L" : "ForkSlider_R", toAxle * 0.78f + Vec3{side * gap, 0, 0});
        slider.transform().SetLocalRotation(along);
        pieces.push_back(Piece{&slider, MeshBuilder::Cylinder(radius * 1.35f, length * 0.42f, 14), material("sliderMaterial")});
    }
    GameObject& crown = Child(handles, "ForkCrown", Vec3::zero());
    // The legs' outer edges are gap * 2 + radius * 2 apart, so the crown overhangs each by half a
    // radius: 0.26 against 0.24 for a gap of 0.1 and a radius of 0.02.
    pieces.push_back(Piece{&crown, MeshBuilder::Box({gap * 2 + radius * 3, 0.05f, 0.09f}), material("crownMaterial")});
    // The merged mesh hangs on the handles, so steering them carries the fork along.
    DrawTogether(handlesTransform, pieces, {});
}

} // namespace wc
