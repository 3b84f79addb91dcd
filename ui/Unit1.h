#pragma once

#include <string_view>

#include "forms/TButton.h"
#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/TLabel.h"

// The main window: type a DNI number, press Enter or click "Buscar", read its letter.
class TForm1 : public forms::TForm {
public:
    TForm1();  // lays out the four controls and attaches the two handlers

    forms::TLabel* Label1;    // "Número DNI:", names the field for screen readers
    forms::TEdit* Edit1;      // the number, typed as the user likes
    forms::TLabel* Label2;    // the result, "Letra:  " and the letter; keeps the last one
    forms::TButton* Button1;  // "Buscar", runs the find-letter action

    // The find-letter action: the field's letter into Label2; an empty field is ignored.
    void Button1Click(forms::TObject* Sender);
    // Enter in the field runs the find-letter action; every key goes on to the field.
    void Edit1KeyPress(forms::TObject* Sender, char32_t& Key);

private:
    char ComputeLetter(std::string_view text);  // number text to letter; throws if invalid
};

extern TForm1* Form1;  // the one main window, owned by the Application
