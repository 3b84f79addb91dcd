// A library of the user's own that calls into the library.
#include <checkletter/ComputeLetter.h>

char LetterOf(const char* text) { return checkletter::ComputeLetter(text); }
