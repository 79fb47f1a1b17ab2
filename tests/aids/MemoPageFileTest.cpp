// The pad's page files through the game scene: read at every start (short files leave a
// page blank, long ones give a page's worth), written on close one page per free frame,
// and the pages back byte for byte after the scene starts again.
#include <gtest/gtest.h>

#include <string>

#include "MemoRig.h"

namespace memo_test {
namespace {

TEST_F(MemoRig, PageFilesOfEveryLengthAreReadAsFarAsAPageGoes) {
    const size_t page = size_t(3) * 540 * 740;
    struct Case {
        int no;
        size_t bytes;
        bool read;
    } cases[] = {{1, 0, false}, {2, page - 1, false}, {3, page, true}, {4, page + 100, true}};
    for (const Case& c : cases) {
        std::string bytes(c.bytes, char(0x30 + c.no));
        if (c.bytes > page) bytes.replace(page, std::string::npos, 100, '\xff');  // past the page: not its
        PutFile("memo" + std::to_string(c.no) + ".bin", bytes);
    }
    LoadGame();
    const std::vector<Rgba8> blank = Page(0);
    for (const Case& c : cases) {
        const std::vector<Rgba8> got = Page(c.no);
        if (!c.read) {
            EXPECT_TRUE(got == blank) << c.bytes << " bytes";
            continue;
        }
        const uint8_t v = uint8_t(0x30 + c.no);
        EXPECT_EQ(got.front(), (Rgba8{v, v, v, blank.front().a})) << "colour from the file, alpha from the page";
        EXPECT_EQ(got.back(), (Rgba8{v, v, v, blank.back().a})) << c.bytes << " bytes";
    }
}

TEST_F(MemoRig, ClosingWritesEveryPageAndTheyComeBackByteForByte) {
    LoadGame();
    Open();
    Tap(100, 100);
    m_memo->OnSelectPen(2);
    m_memo->OnSetColor(2);
    m_memo->OnSaveFileNo(7);
    Drag(10, 10, 400, 600);
    std::vector<std::vector<uint8_t>> before;
    for (int n = 0; n < Memo::MEMO_MAX; ++n) before.push_back(tundra::MemoPageToFile(m_memo->GetBuffer(n)));

    m_memo->OnButtonPush(Memo::MEMO_BUTTON_CLOSE);
    ASSERT_TRUE(FramesUntil([&] { return !m_game->IsMemoSaveRequested(); }, 30));
    tundra::KovFile::WaitForAllJobs();
    for (int n = 0; n < Memo::MEMO_MAX; ++n) {
        const auto file = ReadFile("memo" + std::to_string(n) + ".bin");
        ASSERT_TRUE(file.has_value()) << "page " << n;
        EXPECT_TRUE(std::vector<uint8_t>(file->begin(), file->end()) == before[size_t(n)]) << "page " << n;
    }

    Restart();
    for (int n = 0; n < Memo::MEMO_MAX; ++n)
        EXPECT_TRUE(tundra::MemoPageToFile(m_memo->GetBuffer(n)) == before[size_t(n)]) << "page " << n;
    EXPECT_EQ(m_memo->PageNo(), 0) << "a new start opens on the first page";
    EXPECT_EQ(m_memo->DrawTexture()->GetPixel(100, 100), m_memo->GetBuffer(0)[100 * 540 + 100]) << "and shows it";
}

}  // namespace
}  // namespace memo_test
