/*
 * Turns weapons into coloured rectangles in a unit square, either projected from a model or laid
 * out by hand. SideView does the projection: it boxes each shown mesh in the model root's space,
 * finds the extent they share, scales them all by one factor and orders them by depth.
 * TemplateSideView feeds it a temporary copy of a template and destroys that copy before
 * returning. SecondaryIcon shares only the output format and reads no model.
 */
#include "content/WeaponPictures.h"

#include <algorithm>
#include <limits>

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace vl::content {

namespace {

constexpr float kMargin = 0.06f;  // of the picture, round the fitted model

// Shown as part of the model: it and its parents up to the model's root are switched on themselves.
bool ShownWithin(const Entity& e, const Entity& root) {
    // Each object's own switch is read, not its effective state, because TemplateSideView keeps
    // its copy under an inactive holder.
    for (const Transform* t = &e.transform(); t != nullptr; t = t->parent()) {
        if (&t->entity() == &root) return true;  // an unequipped gun is switched off as a whole
        if (!t->entity().activeSelf()) return false;
    }
    // Reached only when the parents run out without meeting the root, with each of them switched
    // on.
    return true;
}

// One mesh's box before scaling: z becomes the picture's horizontal axis and y its vertical one.
struct Part {
    float depth = 0.0f;  // x of the part's centre in the gun's space: the right side is seen last
    float zMin = 0.0f, zMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
    Color color;
};

}  // namespace

std::vector<PictureShape> SideView(const Entity& gun) {
    std::vector<MeshRenderer*> renderers;
    gun.GetAllInChildren<MeshRenderer>(renderers, true);
    std::vector<Part> parts;
    const Transform& root = gun.transform();
    for (const MeshRenderer* r : renderers) {
        if (!r->enabled() || !ShownWithin(r->entity(), gun)) continue;
        const MeshData& mesh = PrimitiveMesh(r->mesh);
        Part p;
        // The limits start inverted so that the first corner sets both ends; lowest() is needed
        // because min() of a float is the smallest positive value.
        p.zMin = p.yMin = std::numeric_limits<float>::max();
        p.zMax = p.yMax = std::numeric_limits<float>::lowest();
        float xSum = 0.0f;
        // Bits 0, 1 and 2 choose the far or near end of x, y and z: corner 5 is max x, min y, max
        // z. All eight are tried, since on a rotated part any of them may be outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{(corner & 1) != 0 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                (corner & 2) != 0 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                (corner & 4) != 0 ? mesh.boundsMax.z : mesh.boundsMin.z};
            // Going through world space and back into the root's makes the result independent of
            // where the gun stands or points.
            const Vector3 at = root.InverseTransformPoint(r->transform().TransformPoint(local));
            p.zMin = std::min(p.zMin, at.z);
            p.zMax = std::max(p.zMax, at.z);
            p.yMin = std::min(p.yMin, at.y);
            p.yMax = std::max(p.yMax, at.y);
            xSum += at.x;
        }
        p.depth = xSum / 8.0f;
        p.color = r->sharedMaterial().color();
        p.color.a = 1.0f;
        parts.push_back(p);
    }
    if (parts.empty()) return {};
    float zMin = parts[0].zMin, zMax = parts[0].zMax, yMin = parts[0].yMin, yMax = parts[0].yMax;
    for (const Part& p : parts) {
        zMin = std::min(zMin, p.zMin);
        zMax = std::max(zMax, p.zMax);
        yMin = std::min(yMin, p.yMin);
        yMax = std::max(yMax, p.yMax);
    }
    // One scale for both axes, so a long rifle stays long; the model is centred.
    const float span = std::max({zMax - zMin, yMax - yMin, 1e-4f});
    // A model 0.8 long and 0.2 high has span 0.8 and scale 0.88 / 0.8 = 1.1, so it fills 0.06 to
    // 0.94 across and 0.39 to 0.61 up. The 1e-4 floor in the span prevents a division by zero.
    const float scale = (1.0f - 2.0f * kMargin) / span;
    const float zOffset = 0.5f - 0.5f * (zMax - zMin) * scale;
    const float yOffset = 0.5f - 0.5f * (yMax - yMin) * scale;
    // The stable sort keeps parts of equal depth in the order their renderers were found.
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.depth < b.depth; });
    std::vector<PictureShape> shapes;
    shapes.reserve(parts.size());
    for (const Part& p : parts) {
        shapes.push_back({{zOffset + (p.zMin - zMin) * scale, yOffset + (p.yMin - yMin) * scale},
                          {zOffset + (p.zMax - zMin) * scale, yOffset + (p.yMax - yMin) * scale},
                          p.color});
    }
    return shapes;
}

std::vector<PictureShape> TemplateSideView(Scene& scene, const std::string& templateName) {
    if (!Templates::Exists(templateName)) return {};
    // Spawned beneath an inactive holder, so the copy never ticks, draws or collides.
    Entity& holder = scene.CreateEntity("PictureModel");
    holder.SetActive(false);
    std::vector<PictureShape> shapes;
    if (Entity* copy = Spawn(templateName, {}, {}, &holder.transform())) {
        shapes = SideView(*copy);
    }
    // The copy goes with its holder; the shapes hold plain values and outlive both.
    scene.DestroyNow(holder);
    return shapes;
}

// Each shape is its lower corner, its upper corner and its colour, with y growing upwards as in
// SideView. Names are matched exactly, case included.
std::vector<PictureShape> SecondaryIcon(const std::string& name) {
    const Color steel{0.75f, 0.78f, 0.82f, 1.0f};
    const Color grip{0.25f, 0.2f, 0.16f, 1.0f};
    const Color wood{0.6f, 0.42f, 0.22f, 1.0f};
    const Color olive{0.35f, 0.42f, 0.22f, 1.0f};
    const Color dark{0.15f, 0.15f, 0.17f, 1.0f};
    const Color red{0.85f, 0.2f, 0.12f, 1.0f};
    const Color glass{0.3f, 0.55f, 0.35f, 1.0f};
    const Color flame{1.0f, 0.6f, 0.1f, 1.0f};
    const Color can{0.2f, 0.55f, 0.95f, 1.0f};
    if (name == "Knife") return {{{0.12f, 0.44f}, {0.42f, 0.56f}, grip}, {{0.42f, 0.42f}, {0.88f, 0.58f}, steel}};
    if (name == "Grenade")
        return {{{0.3f, 0.15f}, {0.7f, 0.7f}, olive}, {{0.42f, 0.7f}, {0.58f, 0.8f}, dark}, {{0.58f, 0.72f}, {0.74f, 0.76f}, steel}};
    if (name == "Bat") return {{{0.08f, 0.45f}, {0.3f, 0.55f}, grip}, {{0.3f, 0.42f}, {0.92f, 0.6f}, wood}};
    if (name == "ThrowingAxe")
        return {{{0.1f, 0.46f}, {0.8f, 0.54f}, wood}, {{0.62f, 0.3f}, {0.9f, 0.7f}, steel}};
    if (name == "Molotov")
        return {{{0.35f, 0.12f}, {0.65f, 0.55f}, glass}, {{0.44f, 0.55f}, {0.56f, 0.75f}, glass},
                {{0.42f, 0.75f}, {0.58f, 0.9f}, flame}};
    if (name == "Katana")
        return {{{0.04f, 0.46f}, {0.28f, 0.54f}, grip}, {{0.28f, 0.4f}, {0.32f, 0.6f}, dark},
                {{0.32f, 0.47f}, {0.96f, 0.53f}, steel}};
    if (name == "RPG")
        return {{{0.05f, 0.45f}, {0.85f, 0.58f}, olive}, {{0.85f, 0.42f}, {0.97f, 0.61f}, red},
                {{0.35f, 0.3f}, {0.42f, 0.45f}, grip}, {{0.55f, 0.3f}, {0.62f, 0.45f}, grip}};
    if (name == "Grapple")
        return {{{0.1f, 0.4f}, {0.55f, 0.58f}, dark}, {{0.55f, 0.46f}, {0.8f, 0.52f}, steel},
                {{0.8f, 0.34f}, {0.86f, 0.64f}, steel}, {{0.2f, 0.25f}, {0.3f, 0.4f}, grip}};
    // The steel band lies within the can's rectangle, so it has to follow the can to be seen.
    if (name == "Drink")
        return {{{0.36f, 0.15f}, {0.64f, 0.8f}, can}, {{0.36f, 0.42f}, {0.64f, 0.55f}, steel}};
    return {{{0.2f, 0.2f}, {0.8f, 0.8f}, steel}};
}

}  // namespace vl::content
