#pragma once
// A scene's advert layer: the advert manager with its loading overlay, which covers the screen while
// an advert the player asked for is on its way.
namespace wc {

class GameObject;
class Scene;

GameObject& BuildAdvertLayer(Scene& scene);

} // namespace wc
