/*
 * Checks turning numbers into text: money grouped for a given locale, fixed and shortest forms
 * that use a dot, and a general form that follows the locale. FromSystem is tested by setting
 * LC_ALL for a moment with ScopedLcAll, since it takes the locale from the environment when
 * called. The last test also holds that the process's own numeric locale stays as it was.
 */
#include "platform/math/NumberFormat.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

namespace wc {
namespace {

TEST(NumberFormatTest, MoneyIsGroupedWithTwoDecimals) {
    struct Case { long long value; const char* ptBR; const char* enUS; };
    // LLONG_MIN has no positive counterpart in long long, so its digits cannot be had by simply
    // negating the value.
    const Case cases[] = {
        {0, "0,00", "0.00"},
        {5, "5,00", "5.00"},
        {999, "999,00", "999.00"},
        {1000, "1.000,00", "1,000.00"},
        {8000, "8.000,00", "8,000.00"},
        {123456, "123.456,00", "123,456.00"},
        {1234567, "1.234.567,00", "1,234,567.00"},
        {-8000, "-8.000,00", "-8,000.00"},
        {-999, "-999,00", "-999.00"},
        {2147483647, "2.147.483.647,00", "2,147,483,647.00"},
        {-2147483648LL, "-2.147.483.648,00", "-2,147,483,648.00"},
        {LLONG_MIN, "-9.223.372.036.854.775.808,00", "-9,223,372,036,854,775,808.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatMoney(c.value, NumberLocale::PtBR()), c.ptBR);
        EXPECT_EQ(FormatMoney(c.value, NumberLocale::EnUS()), c.enUS);
    }
    // Separators are text: a narrow no-break space groups as well as a dot.
    EXPECT_EQ(FormatMoney(1234567, NumberLocale{"\u202F", ","}), "1\u202F234\u202F567,00");
}

TEST(NumberFormatTest, FixedIsLocaleFreeAndCorrectlyRounded) {
    struct Case { float v; int decimals; const char* text; };
    // Rounding goes by the stored value, with exact ties to the even digit: 2.675f lies just under
    // 2.675 and gives 2.67, while 0.125 is a true tie and gives 0.12. A result that rounds to zero
    // loses its minus sign, and -1 decimals count as 0.
    const Case cases[] = {
        {3.14159f, 2, "3.14"}, {2.675f, 2, "2.67"}, {0.125f, 2, "0.12"}, {1.5f, 0, "2"}, {2.5f, 0, "2"},
        {-1.25f, 1, "-1.2"},   {-0.001f, 2, "0.00"}, {12, 3, "12.000"}, {7.9f, -1, "8"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v;
}

TEST(NumberFormatTest, GeneralAndShortest) {
    // Seven significant digits are kept, so 55.555557 becomes 55.55556.
    EXPECT_EQ(FormatGeneral(55.555557f, NumberLocale::EnUS()), "55.55556");
    EXPECT_EQ(FormatGeneral(55.555557f, NumberLocale::PtBR()), "55,55556");
    EXPECT_EQ(FormatGeneral(100, NumberLocale::PtBR()), "100");
    EXPECT_EQ(FormatGeneral(0, NumberLocale::PtBR()), "0");
    EXPECT_EQ(FormatGeneral(12.5f, NumberLocale::PtBR()), "12,5");
    EXPECT_EQ(FormatShortest(12), "12");
    EXPECT_EQ(FormatShortest(0.1f), "0.1");
    EXPECT_EQ(FormatShortest(-3.25f), "-3.25");
}

// Sets LC_ALL for one test and puts the old value back.
class ScopedLcAll {
public:
    explicit ScopedLcAll(const char* value) {
        // getenv returns null for an unset variable, and its text may change with setenv, so a
        // copy is kept.
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    ~ScopedLcAll() {
        if (old_) setenv("LC_ALL", old_->c_str(), 1);
        else unsetenv("LC_ALL");
    }

private:
    // No value means LC_ALL was not set, which the destructor restores with unsetenv and not with
    // an empty text.
    std::optional<std::string> old_;
};

bool LocaleInstalled(const char* name) {
    const locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return false;
    freelocale(loc);
    return true;
}

TEST(NumberLocaleTest, FromSystemFallsBackWhenTheLocaleHasNoGrouping) {
    for (const char* name : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
        // C and POSIX have no thousands separator and the third name cannot be loaded; all three
        // end at EnUS.
        ScopedLcAll env(name);
        EXPECT_EQ(NumberLocale::FromSystem(), NumberLocale::EnUS()) << name;
    }
}

TEST(NumberLocaleTest, FromSystemReadsTheUsersLocaleWithoutChangingTheProcess) {
    if (!LocaleInstalled("pt_BR.UTF-8")) GTEST_SKIP() << "pt_BR.UTF-8 is not installed on this machine";
    // A null second argument only asks; the answer is copied because a later setlocale call may
    // overwrite it.
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    {
        ScopedLcAll env("pt_BR.UTF-8");
        const NumberLocale loc = NumberLocale::FromSystem();
        EXPECT_EQ(loc, NumberLocale::PtBR());
        EXPECT_EQ(FormatMoney(8000, loc), "8.000,00");
    }
    EXPECT_EQ(setlocale(LC_NUMERIC, nullptr), before);
}

}  // namespace
}  // namespace wc
