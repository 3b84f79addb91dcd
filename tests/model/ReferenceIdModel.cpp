/*
 * Normalizes a text, classifies the result by regular expression and works out which check
 * characters it may end in. Checking and completing both start from the normalized form, and
 * completion calls the check once per candidate character, so a change to the check moves both
 * answers. The letters of DNI, NIE and NIF come from ReferenceLetter, those of CIF from the digit
 * sum here.
 */
#include "ReferenceIdModel.h"

#include <regex>

#include "ReferenceModel.h"

namespace model {
namespace {

const std::regex kSeparator("[ ./-]");
const std::regex kBadByte("[^0-9A-Z]");
const std::regex kDni("([0-9]{8})[A-Z]");
const std::regex kNie("([XYZ])([0-9]{7})[A-Z]");
const std::regex kNif("([KLM])([0-9]{7})[A-Z]");
const std::regex kCif("([ABCDEFGHJNPQRSUVW])([0-9]{7})[0-9A-Z]");
const std::regex kLetterOnly("[NPQRSW]");
const std::regex kDigitOnly("[ABEH]");
const std::regex kShortNumber("[0-9]{1,8}");

// The sum of the decimal digits of a number.
int DigitSum(int number) { return number < 10 ? number : number % 10 + DigitSum(number / 10); }

// For "1234567" the doubled odd positions add 2+6+1+5 and the even ones 2+4+6, 26 in all. Control
// is then 4, so the digit is '4' and the letter 'D'; key C accepts "4D", key A only "4" and key P
// only "D".
std::string EntityAccepted(char key, const std::string& digits) {
    int total = 0;
    for (int position = 1; position <= 7; ++position) {
        const int digit = digits[position - 1] - '0';
        total += position % 2 == 1 ? DigitSum(2 * digit) : digit;
    }
    // The outer remainder turns 10 into 0 when the total ends in 0, which keeps the index inside
    // the ten letters.
    const int control = (10 - total % 10) % 10;
    std::string digit(1, static_cast<char>('0' + control));
    std::string letter(1, "JABCDEFGHI"[control]);
    const std::string keyText(1, key);
    if (std::regex_match(keyText, kLetterOnly)) return letter;
    if (std::regex_match(keyText, kDigitOnly)) return digit;
    if (digits.starts_with("00")) return letter;
    return digit + letter;
}

}  // namespace

std::string ReferenceNormalizeId(std::string_view text) {
    std::string compact = std::regex_replace(std::string(text), kSeparator, "");
    for (char& byte : compact) {
        if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - ('a' - 'A'));
    }
    // The prefix is looked for after separators are gone and letters raised, so "e-s 12" becomes
    // "12". It is removed only once.
    return compact.starts_with("ES") ? compact.substr(2) : compact;
}

IdAnswer ReferenceCheckId(std::string_view text) {
    IdAnswer answer{"bad-format", "-", ReferenceNormalizeId(text), ""};
    const std::string& id = answer.compact;
    // Bad bytes are tested before the length, so a text with both faults is "bad-format".
    if (std::regex_search(id, kBadByte)) return answer;
    if (id.size() != 9) {
        answer.verdict = "bad-length";
        return answer;
    }
    // The groups point into answer.compact, which must stay unchanged while they are read.
    std::smatch match;
    if (std::regex_match(id, match, kDni)) {
        answer.kind = "DNI";
        answer.accepted = ReferenceLetter(std::stoi(match[1]));
    } else if (std::regex_match(id, match, kNie)) {
        answer.kind = "NIE";
        // X, Y and Z become a leading 0, 1 or 2: "Y1234567" is computed as 11234567.
        const std::string number = std::to_string(match[1].str()[0] - 'X') + match[2].str();
        answer.accepted = ReferenceLetter(std::stoi(number));
    } else if (std::regex_match(id, match, kNif)) {
        answer.kind = "NIF-" + match[1].str();
        answer.accepted = ReferenceLetter(std::stoi(match[2]));
    } else if (std::regex_match(id, match, kCif)) {
        answer.kind = "CIF";
        answer.accepted = EntityAccepted(match[1].str()[0], match[2]);
    } else {
        return answer;
    }
    answer.verdict = answer.accepted.find(id[8]) == std::string::npos ? "wrong-check" : "valid";
    return answer;
}

std::string ReferenceCompleteId(std::string_view text) {
    std::string body = ReferenceNormalizeId(text);
    // Pads "123" to "00000123". The pattern's limit of eight digits keeps the subtraction from
    // wrapping.
    if (std::regex_match(body, kShortNumber)) body.insert(0, 8 - body.size(), '0');
    if (body.size() != 8) return "";
    // Digits are tried before letters, so a CIF that accepts both is completed with the digit.
    for (const char check : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        if (ReferenceCheckId(body + check).verdict == "valid") return body + check;
    }
    return "";
}

}  // namespace model
