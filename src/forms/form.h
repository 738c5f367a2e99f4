// The base of the program's windows: persistent window objects, one global instance
// each (see forms/instances.h), with the events of their design.
//
// Show() loads the window when it is not loaded: the native window and its controls are
// made from the design values and Form_Load runs; then the window is shown, modeless,
// and Form_Activate runs when the window was not the active one of the program. Both
// handlers run from this code, Load first, whatever order the system sends its messages
// in. Form_Activate runs again only when the window becomes active after another of the
// program's windows was (not when the user comes back from another application).
//
// Unload() runs Form_Unload, which may cancel; otherwise the native window is destroyed
// after the handler has returned. The object and its members stay; the next load starts
// from the design values again. Unload and Hide of an unloaded window do nothing; every
// other property of an unloaded window raises RuntimeError err::kObjectUnloaded and
// never loads it. The close box unloads the window as Unload() does, so a window that
// must not close while it works cancels in Form_Unload.
//
// Every handler runs through forms::runHandler: no exception leaves it for the window
// procedure. The names of the loaded windows, in load order, are kept in
// platform::processState().loadedWindows for sysIsFormLoaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace orv::forms {

class Control;

struct FormDesign {
    std::string caption{};
    platform::BorderStyle borderStyle = platform::BorderStyle::FixedDialog;
    int32_t scaleWidth = 0;   // client area, twips
    int32_t scaleHeight = 0;  // client area, twips
    bool centred = true;
    std::string iconResource{};  // the program's icon of that name; empty for none
    platform::Colour backColour = platform::syscolour::kButtonFace;
    platform::FontSpec font{};  // for the controls that name no font of their own
};

class Form : private platform::WindowEvents {
  public:
    Form(std::string name, FormDesign design);
    ~Form() override = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The window's design-time name ("frmSplash").
    const std::string& Name() const { return name_; }
    // True from the start of the load until the window is destroyed.
    bool isLoaded() const { return phase_ != Phase::Unloaded; }

    void Show();
    void Hide();
    void Unload();

    platform::WindowHandle hWnd() const;
    bool Visible() const;
    const std::string& Caption() const;
    void setCaption(std::string caption);
    // The background picture; not owned, and it must outlive its use by the window.
    platform::BitmapHandle Picture() const;
    void setPicture(platform::BitmapHandle picture);
    platform::BorderStyle borderStyle() const;
    // The outer size, frame and title bar included, in twips.
    int32_t Width() const;
    int32_t Height() const;
    // The client area in twips.
    int32_t ScaleWidth() const;
    int32_t ScaleHeight() const;

    const FormDesign& design() const { return design_; }
    // RuntimeError err::kObjectUnloaded unless the window is loaded.
    void requireLoaded() const;

  protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload(bool& cancel) { (void)cancel; }

  private:
    enum class Phase { Unloaded, Loading, Loaded, Unloading };
    friend class Control;

    void addControl(Control& control) { controls_.push_back(&control); }
    void load();
    void createNative();
    void showNative();
    void activate();
    void forget();
    Control* findControl(platform::ControlId id) const;
    std::string procedure(const std::string& handler) const;

    void onActivate(const platform::ActivateEvent& event) override;
    void onAppActivate(const platform::AppActivateEvent& event) override;
    void onClick(const platform::ClickEvent& event) override;
    void onTimer(const platform::TimerEvent& event) override;
    void onCloseRequest(platform::CloseRequest& request) override;
    void onDestroy(const platform::DestroyEvent& event) override;

    std::string name_;
    FormDesign design_;
    std::vector<Control*> controls_;  // not owned: members of the derived window
    Phase phase_ = Phase::Unloaded;
    platform::WindowHandle window_ = 0;
    std::string caption_;
    platform::BitmapHandle picture_;
    bool visible_ = false;
    bool showing_ = false;
};

}  // namespace orv::forms
