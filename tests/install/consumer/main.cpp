// Prints the letter of 12345678, then the message and the text of a text that is no number,
// then the library's version, through the library's public headers alone.
#include <checkletter/ComputeLetter.h>
#include <checkletter/Exception.h>
#include <checkletter/Version.h>

#include <cstdio>

int main() {
    std::printf("%c\n", checkletter::ComputeLetter("12345678"));
    try {
        (void)checkletter::ComputeLetter("12a");
    } catch (const checkletter::EConvertError& error) {
        std::printf("%s\n%.*s\n", error.what(), static_cast<int>(error.Text().size()),
                    error.Text().data());
    }
    std::printf("%d.%d.%d\n", CHECKLETTER_VERSION_MAJOR, CHECKLETTER_VERSION_MINOR,
                CHECKLETTER_VERSION_PATCH);
    return 0;
}
