#include "ui/Branding.h"

#include <iterator>

#include "firmware/BuildConstants.h"

namespace branding {

namespace {

template <typename Value>
struct Rule {
    const char* word;
    Value value;
};

// Example: "SALVERO PRO" looked up in kLogo gives 1. A name with no brand word, including an empty
// one, gives otherwise.
template <typename Value, std::size_t N>
Value firstMatch(const QString& productName, const Rule<Value> (&rules)[N], Value otherwise)
{
    for (const Rule<Value>& rule : rules)
        if (productName.contains(QLatin1String(rule.word), Qt::CaseSensitive))
            return rule.value;
    return otherwise;
}

// WIB builds have no language or logo of their own.
constexpr Rule<int> kLanguage[] = {{"ORVANTIS", 1}, {"SALVERO", 0}, {"quenbalt", 1}, {"YOX", 0}};
// The values are positions in IconImageList, whose images InitializeComponent loads in the order
// OV, Salvero, Quenbalt, yox.
constexpr Rule<int> kLogo[] = {{"ORVANTIS", 0}, {"SALVERO", 1}, {"quenbalt", 2}, {"YOX", 3}};
// "WIB" appears only here, so a WIB name gets language 0 and logo 0 from the defaults.
constexpr Rule<const char*> kCopyright[] = {{"ORVANTIS", "StrRes_Copyright_Orvantis"},
                                            {"SALVERO", "StrRes_Copyright_Salvero"},
                                            {"quenbalt", "StrRes_Copyright_Quenbalt"},
                                            {"YOX", "StrRes_Copyright_YOX"},
                                            {"WIB", "StrRes_Copyright_WIB"}};

}  // namespace

// A null constant becomes an empty string, which matches no rule in any table.
QString productName()
{
    const char16_t* name = build::productName();
    return name != nullptr ? QString::fromUtf16(name) : QString();
}

int defaultLanguageSlot(const QString& productName)
{
    return firstMatch(productName, kLanguage, 0);
}

int logoIndex(const QString& productName)
{
    return firstMatch(productName, kLogo, 0);
}

const char* copyrightKey(const QString& productName)
{
    return firstMatch(productName, kCopyright, "StrRes_Copyright_Orvantis");
}

}  // namespace branding
