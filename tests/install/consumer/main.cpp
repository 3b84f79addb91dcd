// Prints the letter of 12345678 and of a text that is no number, through the installed
// headers and library alone.
#include <checkletter/ComputeLetter.h>
#include <checkletter/Exception.h>

#include <cstdio>

int main() {
    std::printf("%c\n", checkletter::ComputeLetter("12345678"));
    try {
        checkletter::ComputeLetter("12a");
    } catch (const checkletter::EConvertError& error) {
        std::printf("%s\n", error.what());
    }
    return 0;
}
