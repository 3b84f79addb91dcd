#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/TControl.h"

namespace forms {

// A top-level window holding controls at fixed positions. Resizing it moves nothing.
class TForm : public TObject {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // Screen position of the window's frame, and the size of its client area: the frame
    // itself belongs to the window manager.
    void SetBounds(int left, int top, int clientWidth, int clientHeight);

    // The first family installed is used; the rest are fallbacks.
    void SetFont(const QStringList& families, int pixelSize);

    void Show();

    // Creates a control owned by this form.
    template <class Control>
    Control* CreateControl() {
        auto control = std::make_unique<Control>(*this);
        Control* created = control.get();
        controls_.push_back(std::move(control));
        return created;
    }

    // Links the controls that have a tab order into the window's focus chain.
    void ChainTabOrder();

    QWidget* Window() const { return window_.get(); }

private:
    // Declared first so that it is destroyed last, after the controls that refer to it.
    std::unique_ptr<QWidget> window_;
    std::vector<std::unique_ptr<TControl>> controls_;
};

}  // namespace forms
