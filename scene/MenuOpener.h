#pragma once
// The menu button as the scene controller's back key reaches it, without knowing who builds the menu
// (the app's main menu). The menu button derives from this as well.
class MenuOpener {
public:
    // Releases the selection (recording a due undo step) and shows the main menu.
    virtual void OnClickButtonMenu() = 0;

protected:
    ~MenuOpener() = default;
};
