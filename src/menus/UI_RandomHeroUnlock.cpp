/*
 * Gives the player a random locked hero and plays a slowing spin before showing which one.
 * StartRandomHeroUnlock hides the buttons, gathers the candidate cells and starts
 * PlayRandomSequence, which draws the winner, unlocks it, and then cycles through the candidates
 * at intervals taken from HeroUnlockSpin. The winner is held in _newHero, where SelectUseNewHero
 * picks it up later. The pictures passed during the spin are drawn separately and have no bearing
 * on the result.
 */
#include "menus/UI_RandomHeroUnlock.h"

#include "audio/AudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "menus/HeroButton.h"
#include "menus/HeroButtonRuntimeItem.h"
#include "menus/HeroPortrait.h"
#include "menus/HeroUnlockSpin.h"
#include "menus/LocalizedFormat.h"
#include "progression/HeroType.h"

namespace Kestrune {

void UI_RandomHeroUnlock::ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void UI_RandomHeroUnlock::SetTitle(const std::string& text) {
    if (titleText) titleText->SetText(text);
}

void UI_RandomHeroUnlock::StartRandomHeroUnlock() {
    const Localization* table = Localization::instance();
    SetTitle(table ? (*table)[titleTextSpinKey].value_or("") : "");
    ShowButton(okButton, false);
    ShowButton(closeButton, false);
    std::vector<HeroButton*> locked;
    if (heroButtonRuntimeSet) {
        const auto& items = heroButtonRuntimeSet->Items;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            HeroButton* cell = (*it)->button.Get();
            // A cell counts only when it has a hero, is still locked and its hero is bought with
            // coins; the null checks come first because the later ones dereference the cell and
            // its hero.
            if (cell && cell->hero && cell->IsLocked() && cell->hero->purchaseType == PurchaseType::Coin)
                locked.push_back(cell);
        }
    }
    // A spin still running from an earlier start is stopped first, or two would change the same
    // picture and title.
    StopAllRoutines();
    // The list is passed by value so that the coroutine owns it; a reference to this local would
    // dangle once the function returns.
    StartRoutine(PlayRandomSequence(std::move(locked)));
}

void UI_RandomHeroUnlock::ShowPortrait(const HeroButton& cell, bool revealed) {
    if (!heroImage || !cell.hero) return;
    heroImage->sprite = LoadHeroPortrait(*cell.hero);
    heroImage->color = revealed ? engine::Color::White() : engine::Color::Black();
}

engine::Routine UI_RandomHeroUnlock::PlayRandomSequence(std::vector<HeroButton*> lockedHeroes) {
    const int n = static_cast<int>(lockedHeroes.size());
    if (n == 0) {
        // Nothing left to win: the popup can only be closed.
        ShowButton(closeButton, true);
        co_return;
    }
    _spinning = true;
    std::vector<engine::Ref<HeroButton>> cells;
    // Held as Refs because the spin waits between pictures and a cell may be gone by the time it
    // resumes; hence the checks below before a cell is shown.
    for (HeroButton* cell : lockedHeroes) cells.emplace_back(cell);
    _newHero = cells[static_cast<size_t>(engine::Random::Range(0, n))];
    // Paid before the spin: leaving the screen mid-spin cannot undo the purchase.
    _newHero->UnlockHero(false, false);

    HeroUnlockSpin spin(n);
    int shown = engine::Random::Range(0, n);
    do {
        int next = shown;
        // Redraws until the picture changes: with n = 3 and shown = 1, next ends up as 0 or 2. A
        // single candidate could never differ, so n = 1 skips the loop.
        if (n > 1) {
            while (next == shown) next = engine::Random::Range(0, n);
        }
        shown = next;
        if (cells[static_cast<size_t>(shown)]) ShowPortrait(*cells[static_cast<size_t>(shown)], false);
        if (audioEventCycle) audioEventCycle->Play(audioSource.Get());
        co_await engine::WaitForSeconds{spin.Interval()};
    } while (spin.Advance());

    _spinning = false;
    if (!_newHero) co_return;
    ShowPortrait(*_newHero, true);
    if (audioEventStop) audioEventStop->Play(audioSource.Get());
    const std::string name = _newHero->hero->HeroName().value_or(_newHero->hero->heroNameKey);
    SetTitle(LocalizedFormat(titleTextUnlockKey, name));
    ShowButton(okButton, true);
    ShowButton(closeButton, true);
    // The same cell gets a second call, this time with the second argument true, only now that the
    // winner is on screen.
    _newHero->UnlockHero(false, true);
}

void UI_RandomHeroUnlock::SelectUseNewHero() {
    if (!_newHero) return;
    // Goes through the click handling of the winner's own cell instead of choosing the hero here.
    if (auto* item = _newHero->gameObject()->GetComponent<HeroButtonRuntimeItem>()) item->ButtonClicked();
}

KESTRUNE_REGISTER_TYPE(UI_RandomHeroUnlock, engine::Behaviour) {
    type.Field("heroButtonRuntimeSet", &UI_RandomHeroUnlock::heroButtonRuntimeSet)
        .Field("heroImage", &UI_RandomHeroUnlock::heroImage)
        .Field("closeButton", &UI_RandomHeroUnlock::closeButton)
        .Field("okButton", &UI_RandomHeroUnlock::okButton)
        .Field("titleText", &UI_RandomHeroUnlock::titleText)
        .Field("titleTextSpinKey", &UI_RandomHeroUnlock::titleTextSpinKey)
        .Field("titleTextUnlockKey", &UI_RandomHeroUnlock::titleTextUnlockKey)
        .Field("audioSource", &UI_RandomHeroUnlock::audioSource)
        .Field("audioEventCycle", &UI_RandomHeroUnlock::audioEventCycle)
        .Field("audioEventStop", &UI_RandomHeroUnlock::audioEventStop)
        .Method("StartRandomHeroUnlock", &UI_RandomHeroUnlock::StartRandomHeroUnlock)
        .Method("SelectUseNewHero", &UI_RandomHeroUnlock::SelectUseNewHero);
}

}  // namespace Kestrune
