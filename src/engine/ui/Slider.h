#pragma once

#include "engine/assets/PersistentCall.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between `minValue` and `maxValue` picked along a track: tapping the
// track jumps there, dragging follows the pointer (a press on the handle keeps
// where on the handle it was taken). `fillRect` is stretched from the start of
// the track to the value and `handleRect` is placed at it, both through their
// anchors; the track is the parent rectangle of the handle (else of the fill,
// else the slider's own). `onValueChanged` gets the new value as a float.
class Slider : public Selectable, public IDragHandler {
public:
    // Where the minimum is: LeftToRight starts at the left edge, BottomToTop at the bottom.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // rounds the value to whole numbers
    float value = 0;
    PersistentCallList onValueChanged;

    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    void Set(float newValue, bool notify);
    float ClampValue(float v) const;
    RectTransform* Track() const;
    void FollowPointer(Vec2 canvasPoint);
    void UpdateVisuals();
    bool Horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    // Whether the value grows towards smaller coordinates (canvas y grows downwards).
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    }

    Vec2 _grabOffset;  // track units from the handle's centre to the press
};

}  // namespace engine
