/*
 * Converts points between screen, world and device space, and finds the main camera. The
 * conversions share one camera-to-world transform and the pixelsPerUnit scale, so they agree with
 * each other. Enabling and disabling keep the list that main() searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Camera, Behaviour) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
}

namespace {
std::vector<Camera*>& LiveCameras() {
    // Built on first use, so it does not depend on the order of static initialisation. The
    // pointers are not owned.
    static std::vector<Camera*> live;
    return live;
}

// Camera space: origin at the camera, axes turned with it, world units.
Affine2 CameraToWorld(const Camera& camera) {
    return Affine2::TRS(camera.transform()->position(), camera.transform()->rotation(), {1, 1});
}
}  // namespace

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}
void Camera::OnDisable() {
    std::erase(LiveCameras(), this);
}

// Searches in the order of enabling; a camera switched off and on again moves to the back.
Camera* Camera::main() {
    for (Camera* c : LiveCameras()) {
        if (c->gameObject()->tag() == MAIN_CAMERA_TAG) return c;
    }
    return LiveCameras().empty() ? nullptr : LiveCameras().front();
}

// On 1080x1920 with orthographicSize 5 a unit is 192 pixels, so (1080, 1920) lies (2.8125, 5) from
// the camera.
Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const float ppu = pixelsPerUnit();
    Vec2 local{(screen.x - screenSize.x * 0.5f) / ppu, (screen.y - screenSize.y * 0.5f) / ppu};
    return CameraToWorld(*this).TransformPoint(local);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    Vec2 local = CameraToWorld(*this).Inverse().TransformPoint(world);
    const float ppu = pixelsPerUnit();
    return {local.x * ppu + screenSize.x * 0.5f, local.y * ppu + screenSize.y * 0.5f};
}

Rect Camera::ViewRect() const {
    const float h = orthographicSize, w = orthographicSize * aspect();
    // Turned by 90 degrees, a view 5.625 wide and 10 high gives a box 10 wide and 5.625 high.
    return BoundsOf(CameraToWorld(*this), {{-w, -h}, {w, -h}, {w, h}, {-w, h}});
}

Affine2 Camera::WorldToDeviceMatrix() const {
    const float ppu = pixelsPerUnit();
    // The negative scale turns y down: the top edge at 5 lands on 5 * -192 + 960 = 0.
    Affine2 cameraToDevice{{ppu, 0}, {0, -ppu}, {screenSize.x * 0.5f, screenSize.y * 0.5f}};
    return cameraToDevice * CameraToWorld(*this).Inverse();
}

}  // namespace engine
