/*
 * Instantiates the entries once in Start and keeps a reference to each one's text, whose index
 * gives its number. Relabel writes all the texts, first after the entries are built and then on
 * each language change, so a change of language rebuilds no objects.
 */
#include "menus/UI_GalleryList.h"

#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/LocalizedFormat.h"

namespace Kestrune {

std::string UI_GalleryList::EntryText(int number) const {
    return LocalizedFormat(formatKey, std::to_string(number));
}

void UI_GalleryList::Start() {
    if (!entryTemplate || !content) {
        engine::Log::Error(gameObject()->Name() + ": UI_GalleryList needs an entryTemplate and a content");
        return;
    }
    _labels.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* entry = engine::Instantiate(*entryTemplate, content->gameObject());
        if (!entry) return;  // the template's errors are logged; one is enough
        entry->SetName(entry->Name() + " " + std::to_string(i + 1));
        // Stored even when the entry has no text, so that index i still belongs to entry i + 1;
        // Relabel skips the empty reference.
        _labels.emplace_back(entry->GetComponentInChildren<engine::Text>(true));
    }
    Relabel();
    _languageChanged.Connect([this] { Relabel(); });
}

void UI_GalleryList::OnDestroy() {
    // The handler captures this, so the connection must not outlive the object.
    _languageChanged.Disconnect();
}

void UI_GalleryList::Relabel() {
    for (size_t i = 0; i < _labels.size(); ++i) {
        if (engine::Text* label = _labels[i].Get()) label->SetText(EntryText(static_cast<int>(i) + 1));
    }
}

KESTRUNE_REGISTER_TYPE(UI_GalleryList, engine::Behaviour) {
    type.Field("entryTemplate", &UI_GalleryList::entryTemplate)
        .Field("count", &UI_GalleryList::count)
        .Field("content", &UI_GalleryList::content)
        .Field("formatKey", &UI_GalleryList::formatKey);
}

}  // namespace Kestrune
