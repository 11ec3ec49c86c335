#include "util/TavLocal.h"

#include "engine/Localization.h"

#include <gtest/gtest.h>

namespace {

class TavLocalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Localization::instance().loadTermsFromText(
            R"({"en":{"카르벨":"Karbel","대전 모드 입장 가능":"Battle mode open"},"ja":{"카르벨":"カルベル"}})"));
    }
    void TearDown() override { engine::Localization::instance().loadTermsFromText("{}"); }

    void useLanguage(const char* language) { engine::Localization::instance().setLanguage(language); }
};

TEST_F(TavLocalTest, TranslatesInTheCurrentLanguage) {
    useLanguage("en");
    EXPECT_EQ(TavLocal::get("카르벨"), "Karbel");
    useLanguage("ja");
    EXPECT_EQ(TavLocal::get("카르벨"), "カルベル");
    useLanguage("ko");  // the terms' own language
    EXPECT_EQ(TavLocal::get("카르벨"), "카르벨");
}

TEST_F(TavLocalTest, LineBreaksBecomeSpacesInTheKeyOnly) {
    useLanguage("en");
    EXPECT_EQ(TavLocal::get("대전 모드\n입장 가능"), "Battle mode open");
    EXPECT_EQ(TavLocal::get("번역 없음\n둘째 줄"), "번역 없음\n둘째 줄");  // no translation: unchanged
    EXPECT_EQ(TavLocal::get(""), "");
}

// A shown text leads back to the Korean it came from, line breaks and all, so it can change language.
TEST_F(TavLocalTest, ShownTextsLeadBackToTheirKoreanText) {
    useLanguage("ko");
    const std::string shown = TavLocal::get("대전 모드\n입장 가능");
    EXPECT_EQ(TavLocal::sourceOf(shown), "대전 모드\n입장 가능");
    useLanguage("en");
    EXPECT_EQ(TavLocal::sourceOf(TavLocal::get("대전 모드\n입장 가능")), "대전 모드\n입장 가능");
    EXPECT_EQ(TavLocal::sourceOf("Karbel"), "카르벨");
    EXPECT_EQ(TavLocal::sourceOf("카르벨"), "카르벨");
    EXPECT_EQ(TavLocal::sourceOf("1,250"), std::nullopt);  // no term gives it
    EXPECT_EQ(TavLocal::sourceOf("Karbel 2"), std::nullopt);
}

TEST_F(TavLocalTest, KoreanParticlesAreSettledOnlyInKorean) {
    useLanguage("ko");
    EXPECT_EQ(TavLocal::particles("폭탄(을)를 얻었습니다"), "폭탄을 얻었습니다");
    EXPECT_EQ(TavLocal::particles("보석(을)를 얻었습니다"), "보석을 얻었습니다");
    EXPECT_EQ(TavLocal::particles("오버히트(을)를 얻었습니다"), "오버히트를 얻었습니다");
    useLanguage("en");
    EXPECT_EQ(TavLocal::particles("Got (a) bomb(s)(을)를"), "Got (a) bomb(s)(을)를");
}

TEST(Localization, ShippedTermTable) {
    // The table in the assets loads, and the title of the game has its English name.
    auto& localization = engine::Localization::instance();
    ASSERT_TRUE(localization.loadTerms());
    localization.setLanguage("en");
    EXPECT_EQ(TavLocal::get("카르벨"), "Karbel");
    EXPECT_FALSE(localization.loadTermsFromText("[1]"));
    EXPECT_EQ(TavLocal::get("카르벨"), "카르벨");
}

}  // namespace
