// The kinds of control the backend creates: the top-level window, which the
// focus rules and the inspector reach by its type, and the factories of the
// others (ModelControls.cpp).
#pragma once

#include "toolkit/model/ModelControl.h"

#include <memory>

namespace tk::model {

// A top-level window: what it remembers for the focus rules, its icon, alpha
// and close handling.
class MWindow final : public MControl<Window>, public core::WindowMemory {
  public:
    MWindow(ModelBackend& b, Control* parent, const Text& title);
    void SetIcon(const Pixels& icon) override;
    void SetAlpha(std::uint8_t alpha) override { Set(alpha_, alpha, peer::aspect::Alpha); }
    std::uint8_t Alpha() const override { return alpha_; }
    void EnableTabNavigation() override { tabNav_ = true; }
    bool TabNavigation() const override { return tabNav_; }
    bool IsModal() const override { return false; }
    void SetModalResult(std::int32_t) override {}
    void BeginUserMove() override {
        if (alive_)
            b_.Native([&] { peer_->BeginUserMove(); });
    }
    void SetVisible(bool visible) override;
    // Whether the last close request closed it.
    bool Closed() const { return closed_; }
    void CloseRequested() override;
    // The window itself got the platform's focus (nothing inside had it):
    // it goes on to the control that should have it.
    void FocusIn() override {
        Run([&] { RestoreFocus(); });
    }

  protected:
    void DefaultHandling(Message& m, std::intptr_t&) override;
    void Shown() override;
    void Activation(bool active, bool byClick) override;
    void FillKind(peer::State& s) const override;

  private:
    void RestoreFocus();
    Pixels icon_;
    std::uint8_t alpha_ = 255;
    bool tabNav_ = false;
    bool closed_ = false;
    bool active_ = false;
    bool showing_ = false; // inside SetVisible(true), until Shown
};

std::unique_ptr<Edit> MakeEdit(ModelBackend& b, Control& parent, bool password, bool readOnly);
std::unique_ptr<Label> MakeLabel(ModelBackend& b, Control& parent, const Text& text);
std::unique_ptr<Button> MakeButton(ModelBackend& b, Control& parent, const Text& caption);
std::unique_ptr<PaintBox> MakePaintBox(ModelBackend& b, Control& parent);

} // namespace tk::model
