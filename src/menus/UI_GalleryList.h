#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "localization/LanguageChangeSubscription.h"

namespace engine {
class RectTransform;
class Template;
class Text;
}  // namespace engine

namespace Kestrune {

// Fills a list with `count` copies of an entry template at start, numbered
// from 1 through the localized format `formatKey` ("Entry {0}"), so a long
// list is authored once instead of copied. The labels follow language changes.
class UI_GalleryList : public engine::Behaviour {
public:
    UI_GalleryList() : engine::Behaviour(false) {}

    std::shared_ptr<engine::Template> entryTemplate;
    int count = 0;
    engine::Ref<engine::RectTransform> content;  // the entries' parent, usually a layout group
    std::string formatKey = "GALLERY_LIST_ENTRY_NUMBERED";

    // The entries made so far, in order (the first reads number 1).
    const std::vector<engine::Ref<engine::Text>>& Labels() const { return _labels; }
    // The text entry `number` (1-based) shows in the current language.
    std::string EntryText(int number) const;

    void Start() override;
    void OnDestroy() override;

private:
    void Relabel();

    std::vector<engine::Ref<engine::Text>> _labels;
    LanguageChangeSubscription _languageChanged;
};

}  // namespace Kestrune
