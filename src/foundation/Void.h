#pragma once

namespace TamberHelper::Events {

// The payload of events that carry no data.
struct Void {
    bool operator==(const Void&) const = default;
};

}  // namespace TamberHelper::Events
