#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class CameraNoise;

// A virtual camera: each LateUpdate it places the camera it drives at the
// rig's own pose, plus the shake of a CameraNoise on the rig's object.
class CameraRig : public Behaviour {
public:
    Ref<Camera> camera;             // none: the main camera
    float orthographicSize = 0.0f;  // above 0: given to the camera

    CameraNoise* noise() const;
    // The camera at the rig's own pose now, with no shake.
    void PlaceAtRest();
    void LateUpdate() override;
};

}  // namespace engine
