#pragma once
// Paints every canvas of a scene through a painter, in drawing order, each widget into its rectangle
// and turned by its transform's rotation about its pivot.
namespace wc {

class Scene;
class UiPainter;

class CanvasRenderer {
public:
    static void Paint(Scene& scene, UiPainter& painter);
};

} // namespace wc
