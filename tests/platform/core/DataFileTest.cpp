// Reading JSON: what cannot be held is refused with the source and the line, before it becomes a value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"

namespace wc {
namespace {

// Only DataError is caught, so an exception of another type escapes and fails the test. Text that
// parses gives a placeholder that matches none of the expected messages.
std::string ErrorOf(const std::string& text) {
    try {
        ParseJsonText(text, "data.json");
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(DataFile, RefusesWhatItCannotHoldNamingTheSourceAndTheLine) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"{\n \"until\": 1e400\n}", "data.json:2: malformed JSON (number out of range: 1e400)"},
        {"[-1e309]", "data.json:1: malformed JSON (number out of range: -1e309)"},
        {std::string(60000, '[') + std::string(60000, ']'), "data.json:1: nested deeper than 100 levels"},
        {"{\"a\":\n" + std::string(101, '{'), "data.json:2: nested deeper than 100 levels"},
        {"{\"a\": 1,\n\"b\": }", "data.json:2: malformed JSON (parse error at line 2, column 6: syntax error"},
    };
    // Matches a part of the message, so the parser's own wording may follow the expected text.
    for (const Case& c : cases) EXPECT_NE(ErrorOf(c.text).find(c.error), std::string::npos) << ErrorOf(c.text);
}

TEST(DataFile, ReadsDeepButSaneNestingAndBracketsInsideTexts) {
    // Exactly at the limit, which must still be accepted; one level more is refused.
    const std::string deep = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_NO_THROW(ParseJsonText(deep, "data.json"));
    // The 500 brackets are text and must not count as nesting. The escaped quote must not end the
    // string either, or the brace after it would look like structure. Unescaped, the name holds
    // 500 brackets, a quote and a brace: 502 characters.
    const Json j = ParseJsonText(R"({"name": ")" + std::string(500, '[') + R"(\"{"})", "data.json");
    EXPECT_EQ(j["name"].get<std::string>().size(), 502u);
    EXPECT_EQ(ParseJsonText("1e38", "data.json").get<double>(), 1e38);
}

TEST(DataFile, NumbersPastTheirFieldAreRefusedNotWrapped) {
    float f = 0;
    int i = 0;
    std::string error;
    // 1e39 is an ordinary double but lies beyond the largest float, about 3.4e38, so the range
    // check has to be that of the field and not of the JSON number.
    EXPECT_FALSE(FieldFromJson(FieldRef{&f, &FieldTypeOf<float>()}, Json(1e39), nullptr, error));
    EXPECT_EQ(error, "number out of range: 1e+39");
    EXPECT_TRUE(FieldFromJson(FieldRef{&f, &FieldTypeOf<float>()}, Json(-3e38), nullptr, error));
    // 4294967396 is 2^32 + 100, which cut down to 32 bits would pass as a plausible 100.
    EXPECT_FALSE(FieldFromJson(FieldRef{&i, &FieldTypeOf<int>()}, Json(4294967396ull), nullptr, error));
    EXPECT_FALSE(FieldFromJson(FieldRef{&i, &FieldTypeOf<int>()}, Json(18446744073709551615ull), nullptr, error))
        << "2^64 - 1 must not read as -1";
    // The lowest int is itself in range, so the lower bound is inclusive.
    EXPECT_TRUE(FieldFromJson(FieldRef{&i, &FieldTypeOf<int>()}, Json(-2147483648ll), nullptr, error));
    EXPECT_EQ(i, -2147483648);
}

} // namespace
} // namespace wc
