#pragma once

#include "engine/assets/PersistentCall.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

// A window onto a larger `content` that the pointer drags about. The content
// is a child of the `viewport` (the scroll rectangle's own rectangle when not
// set), moved through its anchoredPosition; its size is its RectTransform's,
// which a ContentSizeFitter may keep in line with a layout.
//
// Released, the content glides on with `inertia`, keeping `decelerationRate`
// of its speed per second. Past an edge it springs back in about `elasticity`
// seconds (Elastic; dragged past one it follows the pointer ever more
// stiffly), stops there (Clamped), or goes where it likes (Unrestricted).
// Motion runs on unscaled time, so lists still scroll while the game is paused.
//
// Normalized positions: x 0 shows the content's left edge, 1 its right edge;
// y 1 shows its top, 0 its bottom. `onValueChanged` gets the normalized
// position (a Vec2) whenever the content moved in a frame.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed kept per second
    PersistentCallList onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    Vec2 velocity() const { return _velocity; }  // viewport units per second
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    RectTransform* View() const;
    // The content's box in the viewport's space, grown to the view's size
    // about the content's pivot when it is smaller.
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;
    // How far the content, moved by `delta`, must go back to cover the view.
    Vec2 CalculateOffset(Vec2 delta) const;
    Vec2 ToView(Vec2 canvasPoint) const;
    void SetContentPosition(Vec2 position);
    void SetNormalizedAxis(int axis, float value);

    bool _dragging = false;
    int _dragPointer = -1;
    Vec2 _pointerStart;          // viewport units
    Vec2 _contentStartPosition;  // content anchoredPosition at the drag's start
    Vec2 _velocity;
    Vec2 _previousPosition;
    bool _hasPrevious = false;
};

}  // namespace engine
