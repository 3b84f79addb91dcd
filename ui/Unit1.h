#pragma once

#include <string_view>

#include "forms/TButton.h"
#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/TLabel.h"

// The main window: type a DNI number, press Enter or click "Buscar", read its letter.
class TForm1 : public forms::TForm {
public:
    TForm1();

    forms::TLabel* Label1;
    forms::TEdit* Edit1;
    forms::TLabel* Label2;
    forms::TButton* Button1;

    void Button1Click(forms::TObject* Sender);
    void Edit1KeyPress(forms::TObject* Sender, char32_t& Key);

private:
    char ComputeLetter(std::string_view text);
};

extern TForm1* Form1;
