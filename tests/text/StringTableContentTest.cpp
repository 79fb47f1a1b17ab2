// The shipped main table: its shape, and how far each language is translated.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

#include "TextTestSupport.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "text/KovJsonFile.h"

using platform::Json;
using tundra::KovLanguage;

namespace {

// Reads the shipped main string table through the asset loader and checks it both as raw JSON rows
// and as the object the game builds from the same text. SetUp points the shared asset root at the
// built assets and keeps the text and its parsed array for the test; TearDown puts the old root
// back. Row 0 is the header and cell 0 of a later row is its id, so language k of
// KovLanguage::name sits in column k + 1.
class StringTableContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousRoot = platform::AssetRoot::Dir();
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        auto text = platform::AssetLoader::Instance().ReadNow("string");
        ASSERT_TRUE(text) << "the catalog has no readable address \"string\"";
        m_text = *text;
        m_table = Json::Parse(m_text);
        ASSERT_TRUE(m_table.IsArray()) << "the main table is not a JSON array";
        // The header and at least one row, so that Size() - 1, the number of ids, is never 0 in
        // the tests.
        ASSERT_GE(m_table.Size(), 2u) << "the main table has no rows";
    }
    void TearDown() override {
        platform::AssetRoot::Set(m_previousRoot);
        text_testing::ForgetLanguage();
    }

    static constexpr size_t kCells = KovLanguage::LANGUAGE_COUNT + 1;
    std::string m_previousRoot;
    std::string m_text;
    Json m_table;
};

TEST_F(StringTableContentTest, HeaderHoldsEveryLanguageInOrder) {
    const Json header = m_table.At(0);
    ASSERT_EQ(header.Size(), kCells);
    for (size_t k = 0; k < KovLanguage::name.size(); ++k) {
        EXPECT_TRUE(header.At(k + 1).IsString()) << k + 1;
        EXPECT_EQ(header.At(k + 1).AsString(), KovLanguage::name[k]) << "header cell " << k + 1;
    }
}

TEST_F(StringTableContentTest, EveryIdHasATextInEveryColumn) {
    std::set<std::string> seen;
    for (size_t r = 1; r < m_table.Size(); ++r) {
        const Json row = m_table.At(r);
        const std::string id = row.At(0).AsString();
        SCOPED_TRACE("row " + std::to_string(r) + " \"" + id + "\"");
        ASSERT_TRUE(row.IsArray());
        EXPECT_EQ(row.Size(), kCells);
        EXPECT_FALSE(id.empty());
        EXPECT_TRUE(id.starts_with("ST_")) << id;
        // insert gives false in second when the id is already in the set, which is how a duplicate
        // shows.
        EXPECT_TRUE(seen.insert(id).second) << "id given twice";
        for (size_t k = 1; k < row.Size(); ++k) {
            EXPECT_TRUE(row.At(k).IsString()) << KovLanguage::name[k - 1];
            EXPECT_FALSE(row.At(k).AsString().empty()) << "no text for " << KovLanguage::name[k - 1];
        }
    }
}

// Columns without a translation carry the English text; this prints how many ids each
// language has in its own words, so the gap is in every test log.
TEST_F(StringTableContentTest, TranslationCoverage) {
    const size_t english = size_t(tundra::KOV_LANGUAGE_EN) + 1;
    const size_t ids = m_table.Size() - 1;
    std::ostringstream report;
    report << "string table coverage (" << ids << " ids):";
    for (size_t k = 0; k < KovLanguage::name.size(); ++k) {
        size_t translated = 0;
        for (size_t r = 1; r < m_table.Size(); ++r) {
            const Json row = m_table.At(r);
            // English would always equal itself and count 0, so its own column is counted whole. A
            // text that is rightly the same as the English still counts as untranslated.
            if (k + 1 == english || row.At(k + 1).AsString() != row.At(english).AsString()) ++translated;
        }
        report << (k % 7 == 0 ? "\n  " : "  ") << '"' << KovLanguage::name[k] << "\" " << translated << '/'
               << ids;
        // For Japanese this also means that no text may equal its English one, since such a row
        // lowers the count.
        if (k == size_t(tundra::KOV_LANGUAGE_JA) || k + 1 == english) {
            EXPECT_EQ(translated, ids) << KovLanguage::name[k] << " must be written in full";
        }
    }
    std::cout << report.str() << std::endl;
    RecordProperty("coverage", report.str());
}

// The shipped file goes through the loader without a single complaint, in both of the
// languages written in full.
TEST_F(StringTableContentTest, BuildsCleanlyInJapaneseAndEnglish) {
    // Capture must start before the table is built, or complaints made while reading it would be
    // missed.
    platform::Log::StartCapture();
    auto file = tundra::KovJsonFile::FromText("string", m_text);
    const std::string log = platform::Log::StopCapture();
    EXPECT_EQ(log, "");
    const auto ja = file->GetDataArray("JA");
    const auto en = file->GetDataArray("EN");
    ASSERT_TRUE(ja && en);
    EXPECT_EQ(ja->size(), m_table.Size() - 1);
    EXPECT_EQ(file->GetDataOne("JA", "ST_YES"), "はい");
    EXPECT_EQ(file->GetDataOne("EN", "ST_YES"), "Yes");
}

}  // namespace
