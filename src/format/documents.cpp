#include "format/documents.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace sicom {
namespace {

// Collects the digits of the text; false when a character other than a digit
// or the accepted punctuation occurs.
bool digitsOf(const QString& texto, std::vector<int>& digits)
{
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digits.push_back(c.unicode() - u'0');
        else if (c != u' ' && c != u'-' && c != u'.' && c != u'/' && c != u'_')
            return false;
    }
    return true;
}

// The digit following the weighted ones: weights[i] applies to digits[i] and
// the result is checked against digits[weights.size()].
bool checkDigitMatches(const std::vector<int>& digits, std::span<const int> weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += weights[i] * digits[i];
    return digits[weights.size()] == (sum % 11) % 10;
}

bool valid(const QString& texto, std::size_t length, std::span<const int> first, std::span<const int> second)
{
    std::vector<int> digits;
    if (!digitsOf(texto, digits))
        return false;
    if (digits.empty())
        return true;
    if (digits.size() != length)
        return false;
    if (std::all_of(digits.begin(), digits.end(), [&](int d) { return d == digits.front(); }))
        return false;
    return checkDigitMatches(digits, first) && checkDigitMatches(digits, second);
}

// CPF: 1..9 over the first nine digits, then 1..9 over the second to the tenth
// (a leading weight 0 skips the first digit).
constexpr std::array<int, 9> kCpfFirst = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 10> kCpfSecond = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 12> kCnpjFirst = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 13> kCnpjSecond = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

bool ValidaCPF(const QString& texto)
{
    return valid(texto, 11, kCpfFirst, kCpfSecond);
}

bool ValidaCNPJ(const QString& texto)
{
    return valid(texto, 14, kCnpjFirst, kCnpjSecond);
}

} // namespace sicom
