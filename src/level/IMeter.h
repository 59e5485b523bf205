#pragma once

namespace Kestrune {

// A bar that shows a fraction (a zombie's health).
class IMeter {
public:
    virtual ~IMeter() = default;
    // `fraction` in 0..1.
    virtual void SetMeter(float fraction) = 0;
};

}  // namespace Kestrune
