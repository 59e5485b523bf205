/*
 * Drives the in-level hint button, from the stored solution to the aim line. StartLevel loads the
 * solution into _path, and the shot signals connected in Awake then move that path on or mark the
 * level as changed. A press of HintButton toggles a hint already paid for, asks InGameUI to offer
 * a new one, or shows the strayed message when the path has no next shot. BuyHint takes the tokens
 * and records the purchase in _bought, which outlasts the level. Refresh brings the button and
 * mark in line after each of these changes.
 */
#include "flow/UI_HintControl.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameManager.h"
#include "flow/InGameUI.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelSolver.h"
#include "gameplay/Hero.h"
#include "level/HintLine.h"
#include "level/LevelManager.h"
#include "level/TokenPurchase.h"
#include "level/UI_SniperSubCanvas.h"

namespace Kestrune {
namespace {

// The stored solution of the level template at `path`; empty when it has none.
std::vector<float> StoredSolution(const std::string& path) {
    engine::ResourceStore* store = engine::ResourceStore::Current();
    auto level = store ? store->Load<engine::Template>(path) : nullptr;
    // A level without a string solution is a normal case and returns quietly; only one that fails
    // to parse is logged.
    if (!level || !level->properties.contains("solution") || !level->properties["solution"].is_string())
        return {};
    std::vector<float> angles;
    uint32_t seed = 0;
    if (!LevelSolver::Parse(level->properties["solution"].get<std::string>(), angles, seed)) {
        engine::Log::Warning(path + ": the stored solution cannot be read; no hints in this level");
        return {};
    }
    return angles;
}

}  // namespace

void UI_HintControl::Awake() {
    _shotConnection = Hero::onShotFired.Connect([this](float degrees) {
        if (!_level) return;
        _path.ShotFired(degrees);
        HideLine();
        Refresh();
    });
    // A sniper shot passes no angle to compare with the solution, so the path is told only that
    // the level changed.
    _sniperConnection = UI_SniperSubCanvas::onShotTaken.Connect([this] {
        _path.LevelChanged();
        HideLine();
        Refresh();
    });
}

void UI_HintControl::OnDisable() {
    // Hidden for a special weapon or a result: the line and the message go
    // with the control (the message's timer stops with it anyway).
    HideLine();
    if (strayedMessage) strayedMessage->SetActive(false);
    // Zero means no timer is running, so the next ShowStrayed does not try to stop this one.
    _messageRoutine = 0;
}

void UI_HintControl::OnDestroy() {
    // The handlers capture this, and the signals are static and outlive the control, so both must
    // be disconnected before it goes.
    Hero::onShotFired.Disconnect(_shotConnection);
    UI_SniperSubCanvas::onShotTaken.Disconnect(_sniperConnection);
    if (_line) engine::GameObject::Destroy(_line->gameObject());
}

void UI_HintControl::Update() {
    // A level loaded or replayed: a fresh path on its own solution.
    LevelManager* level = GameManager::LoadedLevel();
    if (level != _level.Get()) StartLevel(level);
}

void UI_HintControl::StartLevel(LevelManager* level) {
    _level = level;
    // The old path, key, line and message are cleared first, so with no level or group nothing of
    // the previous level remains and Refresh disables the button.
    _path = HintPath();
    _levelKey.clear();
    HideLine();
    if (strayedMessage) strayedMessage->SetActive(false);
    const auto& group = GameManager::CurrentLevelGroup();
    if (level && group) {
        _levelKey = group->groupName + "/" + GameManager::CurrentLevelName();
        _path = HintPath(StoredSolution("Levels/" + _levelKey));
    }
    Refresh();
}

// Joins level and shot, so shot 2 of "Group/Level" becomes "Group/Level#2". The same shot number
// in another level is a separate purchase.
std::string UI_HintControl::BoughtKey(int shot) const {
    return _levelKey + "#" + std::to_string(shot);
}

bool UI_HintControl::IsBought(int shot) const {
    return _bought.contains(BoughtKey(shot));
}

bool UI_HintControl::LineShown() const {
    return _line && _line->IsShown();
}

bool UI_HintControl::MessageShown() const {
    return strayedMessage && strayedMessage->activeSelf();
}

void UI_HintControl::Refresh() {
    const bool usable = _level && _path.HasSolution();
    if (hintButton) hintButton->interactable = usable;
    if (look) look->alpha = usable ? 1.0f : DISABLED_ALPHA;
    const auto next = _path.NextShot();
    // Once the path has no next shot the mark goes off, even if hints were bought earlier in the
    // level.
    if (boughtMark) boughtMark->SetActive(next && IsBought(*next));
}

void UI_HintControl::HintButton() {
    if (!_level || !_path.HasSolution()) return;
    const auto next = _path.NextShot();
    if (!next) {
        ShowStrayed();
        return;
    }
    if (IsBought(*next)) {
        // Paid for already: the press shows it again, or puts it away.
        if (LineShown()) {
            HideLine();
        } else {
            ShowLine();
        }
        return;
    }
    // Nothing is charged at this point; the popup only offers the hint, and the tokens are taken
    // in BuyHint.
    if (inGameUI) inGameUI->VerifyHint();
}

void UI_HintControl::BuyHint(int tokenPrice) {
    // The next shot is looked up again at confirmation, so a path that no longer has one leads to
    // the message and costs nothing.
    const auto next = _path.NextShot();
    if (!_level || !next) {
        ShowStrayed();
        return;
    }
    // A shot already in the set skips the charge, so confirming twice for the same shot takes the
    // price once.
    if (!IsBought(*next)) {
        if (!TokenPurchase::CanAfford(tokenPrice)) return;
        TokenPurchase::Charge(tokenPrice, "Hint", "Hint");
        _bought.insert(BoughtKey(*next));
    }
    ShowLine();
    Refresh();
}

void UI_HintControl::ShowLine() {
    const auto angle = _path.NextAngle();
    if (!angle || !_level) return;
    // The line is made on first need and reused for later shots; Show gives it the new angle.
    if (!_line && hintLinePrefab) {
        // In the level, so it goes with it.
        engine::GameObject* made = engine::Instantiate(*hintLinePrefab, _level->gameObject());
        _line = made ? made->GetComponent<HintLine>() : nullptr;
        if (!_line) engine::Log::Error("UI_HintControl: the hint line template has no HintLine");
    }
    if (_line) _line->Show(*angle);
}

void UI_HintControl::HideLine() {
    if (_line) _line->Hide();
}

void UI_HintControl::ShowStrayed() {
    if (!strayedMessage) return;
    strayedMessage->SetActive(true);
    // A repeated press restarts the full time: presses at 0 s and 2 s hide the message at 5 s.
    // Left running, the first timer would hide it at 3 s.
    if (_messageRoutine != 0) StopRoutine(_messageRoutine);
    _messageRoutine = StartRoutine(HideMessageLater());
}

engine::Routine UI_HintControl::HideMessageLater() {
    co_await engine::WaitForSeconds(MESSAGE_SECONDS);
    if (strayedMessage) strayedMessage->SetActive(false);
    _messageRoutine = 0;
}

KESTRUNE_REGISTER_TYPE(UI_HintControl, engine::Behaviour) {
    type.Field("hintButton", &UI_HintControl::hintButton)
        .Field("look", &UI_HintControl::look)
        .Field("boughtMark", &UI_HintControl::boughtMark)
        .Field("strayedMessage", &UI_HintControl::strayedMessage)
        .Field("inGameUI", &UI_HintControl::inGameUI)
        .Field("hintLinePrefab", &UI_HintControl::hintLinePrefab)
        .Method("HintButton", &UI_HintControl::HintButton);
}

}  // namespace Kestrune
