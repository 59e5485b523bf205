// The runtime-set sample behaviours and their registration.
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "foundation/Thing.h"
#include "foundation/ThingDisabler.h"
#include "foundation/ThingMonitor.h"

namespace TamberHelper::Sets {

void ThingDisabler::DisableAll() {
    if (!Set) return;
    for (int i = static_cast<int>(Set->Items.size()) - 1; i >= 0; --i) {
        // Checked again in case one deactivation removes several entries. If five things shrink to
        // two after index 4, indexes 3 and 2 are skipped and the walk goes on at 1.
        if (i < static_cast<int>(Set->Items.size())) Set->Items[i]->gameObject()->SetActive(false);
    }
}

void ThingDisabler::DisableRandom() {
    if (!Set || Set->Items.empty()) return;
    int index = engine::Random::Range(0, static_cast<int>(Set->Items.size()));
    Set->Items[index]->gameObject()->SetActive(false);
}

void ThingMonitor::OnEnable() {
    // Written without comparing counts, so the label is right from the start even when there is no
    // set, a case Update never handles.
    UpdateText();
}

void ThingMonitor::Update() {
    if (Set && static_cast<int>(Set->Items.size()) != previousCount) UpdateText();
}

void ThingMonitor::UpdateText() {
    const int count = Set ? static_cast<int>(Set->Items.size()) : 0;
    if (Text) Text->SetText("There are " + std::to_string(count) + " things.");
    // Stored even when there is no label, so Update does not call this again until the count next
    // changes.
    previousCount = count;
}

// No fields to author: `Items` is filled at run time as things are enabled.
KESTRUNE_REGISTER_TYPE(ThingRuntimeSet, engine::Asset) {}
KESTRUNE_REGISTER_TYPE(Thing, engine::Behaviour) {
    type.Field("RuntimeSet", &Thing::RuntimeSet);
}
KESTRUNE_REGISTER_TYPE(ThingDisabler, engine::Behaviour) {
    type.Field("Set", &ThingDisabler::Set)
        .Method("DisableAll", &ThingDisabler::DisableAll)
        .Method("DisableRandom", &ThingDisabler::DisableRandom);
}
KESTRUNE_REGISTER_TYPE(ThingMonitor, engine::Behaviour) {
    type.Field("Set", &ThingMonitor::Set)
        .Field("Text", &ThingMonitor::Text)
        .Field("previousCount", &ThingMonitor::previousCount);
}

}  // namespace TamberHelper::Sets
