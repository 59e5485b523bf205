#pragma once

namespace engine {

// What the platform tells the application about itself, whatever the
// back-end: the window's focus and visibility, a phone moving the app to the
// background and back, and the requests to end it.
enum class ApplicationEvent {
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Hidden,
    Shown,
    WillEnterBackground,  // a phone is about to suspend the app
    DidEnterForeground,
    QuitRequested,  // the window was closed
    Terminating,    // the system is ending the app; it may not get another frame
};

// Folds application events into whether the game is paused and whether
// anything it draws can be seen. Paused means the player is not there: no
// focus, or nothing visible. Each cause is tracked apart, so a window that is
// minimised and then loses focus stays paused until both are undone.
class ApplicationState {
public:
    // True when Paused() changed.
    bool Apply(ApplicationEvent event) {
        const bool before = Paused();
        switch (event) {
            case ApplicationEvent::FocusLost:
                _unfocused = true;
                break;
            case ApplicationEvent::FocusGained:
                _unfocused = false;
                break;
            case ApplicationEvent::Minimized:
                _minimized = true;
                break;
            case ApplicationEvent::Restored:
                _minimized = false;
                break;
            case ApplicationEvent::Hidden:
                _hidden = true;
                break;
            case ApplicationEvent::Shown:
                _hidden = false;
                break;
            case ApplicationEvent::WillEnterBackground:
                _background = true;
                break;
            case ApplicationEvent::DidEnterForeground:
                _background = false;
                break;
            case ApplicationEvent::QuitRequested:
            case ApplicationEvent::Terminating:
                _quit = true;
                break;
        }
        return Paused() != before;
    }

    bool Paused() const { return _unfocused || Invisible(); }
    // Nothing drawn would be seen: drawing is skipped and the loop sleeps.
    bool Invisible() const { return _minimized || _hidden || _background; }
    bool QuitAsked() const { return _quit; }

private:
    bool _unfocused = false;
    bool _minimized = false;
    bool _hidden = false;
    bool _background = false;
    bool _quit = false;
};

}  // namespace engine
