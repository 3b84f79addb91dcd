/*
 * Builds the form and gives its two triggers one path. A click and Enter in the field both end in
 * Button1Click, which reads Edit1, computes the letter and writes it to Label2. The controls are
 * created before anything else, because the later setup dereferences them.
 */
#include "ui/Unit1.h"

#include "checkletter/ComputeLetter.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    Label1 = CreateControl<forms::TLabel>();
    Edit1 = CreateControl<forms::TEdit>();
    Label2 = CreateControl<forms::TLabel>();
    Button1 = CreateControl<forms::TButton>();

    SetCaption("Form1");
    SetBounds(192, 107, 180, 76);
    // The layout was drawn for an 11-pixel "MS Sans Serif"; these stand in for it, the
    // narrower first, so that "Número DNI:" ends before the field.
    SetFont({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial",
             "DejaVu Sans", "sans-serif"},
            11);

    Label1->SetBounds(8, 11, 62, 13);
    Label1->SetCaption("Número DNI:");
    Label1->SetFocusControl(*Edit1);

    Label2->SetBounds(8, 48, 65, 17);
    Label2->SetAutoSize(false);
    Label2->SetCaption("Letra:");

    Edit1->SetBounds(80, 8, 89, 21);
    Edit1->SetTabOrder(0);

    Button1->SetBounds(80, 40, 89, 25);
    Button1->SetCaption("Buscar");
    Button1->SetTabOrder(1);

    // Both handlers capture `this`, so they must not run after the form is destroyed.
    Edit1->OnKeyPress = [this](forms::TObject* sender, char32_t& key) {
        Edit1KeyPress(sender, key);
    };
    Button1->OnClick = [this](forms::TObject* sender) { Button1Click(sender); };
}

void TForm1::Button1Click(forms::TObject* /*Sender*/) {
    const std::string text = Edit1->Text();
    if (text.empty()) return;
    // The letter is computed before the caption is set, so when ComputeLetter throws, Label2 still
    // shows the previous result.
    Label2->SetCaption(std::string("Letra:  ") + ComputeLetter(text));
}

void TForm1::Edit1KeyPress(forms::TObject* /*Sender*/, char32_t& Key) {
    if (Key == U'\r') Button1Click(this);
}

char TForm1::ComputeLetter(std::string_view text) { return checkletter::ComputeLetter(text); }
