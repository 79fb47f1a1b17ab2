/*
 * Checks that assets asked for by address arrive later and in one place: requests return a handle
 * at once, files are read in the background, and results appear when Poll runs. The tests walk
 * handles through success, failure, cancelling and release, for raw bytes, text and object
 * templates built under a parent. The loader is a single shared instance, so the fixture points it
 * at a known folder before each test. Objects destroyed along the way are only queued, and the
 * tests flush that queue before counting children. A table at the end feeds faulty catalogs
 * straight to the parser.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "support/TestComponents.h"

using namespace platform;
using testing_support::Recorder;
namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(TUNDRA_TEST_FIXTURES) + "/assetloader";

// Counts occurrences of the text anywhere in the log, so a fragment of a line is enough and two
// hits on one line count twice.
size_t CountLines(const std::string& log, const std::string& line) {
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
}

class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        AssetRoot::Set(kFixtures);
        // The loader lives on from test to test, so its catalog is read again once the root points
        // at the fixtures.
        loader.ReloadCatalog();
    }
    void TearDown() override {
        SceneObject::FlushDestroyed();
        // The path is empty unless the test made its own folder, and the fixture folder itself is
        // never removed.
        if (!m_temp.empty()) fs::remove_all(m_temp);
    }

    // One frame boundary: everything asked for so far has been read, but nothing may
    // show as done before the loader's poll at the start of the next frame.
    void NextFrame(std::initializer_list<const AssetHandle*> handles) {
        // Waiting for the reads first makes the check meaningful: a handle that is still not done
        // is then waiting for Poll and not for the disk.
        loader.WaitForReads();
        for (const AssetHandle* h : handles) EXPECT_FALSE(h->IsDone()) << h->Address();
        loader.Poll();
        for (const AssetHandle* h : handles) EXPECT_TRUE(h->IsDone()) << h->Address();
    }

    // An asset folder of its own, for files made by the test.
    void UseTempFolder(const std::string& catalog) {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_temp = fs::temp_directory_path() / ("tundra-assets-" + std::to_string(getpid()));
        fs::create_directories(m_temp / "data");
        Write("catalog.json", catalog);
        AssetRoot::Set(m_temp.string());
    }
    void Write(const std::string& relative, const std::string& content) {
        // Binary mode keeps the line-ending bytes as given. The temporary stream closes at the end
        // of the statement, so the file is complete before a load asks for it.
        std::ofstream(m_temp / relative, std::ios::binary) << content;
    }

    AssetLoader& loader = AssetLoader::Instance();
    SceneObject root{"Root"};
    fs::path m_temp;
};

TEST_F(AssetLoaderTest, BytesAndTextArriveOnALaterFrame) {
    UseTempFolder(R"({"addresses": {"adv1": "data/adv1.bin", "text1": "data/text1.json"}})");
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += char(i);
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once. Its 6 bytes are the zero, a carriage return, a line feed and the three bytes of a
    // byte order mark.
    bytes += std::string("\0\r\n\xEF\xBB\xBF", 6);
    Write("data/adv1.bin", bytes);
    Write("data/text1.json", "\xEF\xBB\xBF[[\"id\", \"JA\"]]");

    auto raw = loader.LoadBytesAsync("adv1");
    auto text = loader.LoadTextAsync("text1");
    auto textAsBytes = loader.LoadBytesAsync("text1");
    NextFrame({raw.get(), text.get(), textAsBytes.get()});

    ASSERT_TRUE(raw->Succeeded()) << raw->Error();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw->Bytes().data()), raw->Bytes().size()), bytes);
    // A byte order mark is not text; it stays in a bytes load.
    EXPECT_EQ(text->Text(), "[[\"id\", \"JA\"]]");
    // The mark is 3 bytes long in UTF-8, which is the whole difference between the two loads of
    // the same file.
    EXPECT_EQ(textAsBytes->Bytes().size(), text->Text().size() + 3);

    EXPECT_TRUE(loader.Release(raw));
    // Releasing empties the handle but the handle itself stays usable, and a second release is
    // refused.
    EXPECT_TRUE(raw->Bytes().empty());
    EXPECT_FALSE(loader.Release(raw));
}

TEST_F(AssetLoaderTest, MissingAddressLogsOnceAndLoadsEmpty) {
    Log::StartCapture();
    auto first = loader.LoadBytesAsync("bg3");
    auto second = loader.LoadTextAsync("bg3");
    auto instance = loader.InstantiateAsync("bg3", &root);
    // The immediate read returns an empty optional at once, while the three handles report their
    // failure at the poll like any other result.
    EXPECT_EQ(loader.ReadNow("bg3"), std::nullopt);
    NextFrame({first.get(), second.get(), instance.get()});
    const std::string log = Log::StopCapture();

    // Four requests of different kinds for the same address share one log line.
    EXPECT_EQ(CountLines(log, "ASSETS: missing address \"bg3\""), 1u) << log;
    for (auto* h : {first.get(), second.get(), instance.get()}) {
        EXPECT_FALSE(h->Succeeded());
        EXPECT_TRUE(h->Bytes().empty());
        EXPECT_EQ(h->Result(), nullptr);
    }
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_FALSE(loader.HasAddress("bg3"));
    EXPECT_TRUE(loader.HasAddress("pair"));
}

TEST_F(AssetLoaderTest, CatalogedFileThatIsGoneFailsAndValidateNamesIt) {
    auto h = loader.LoadTextAsync("gone");
    NextFrame({h.get()});
    EXPECT_FALSE(h->Succeeded());
    EXPECT_NE(h->Error().find("templates/Gone.json"), std::string::npos) << h->Error();

    const std::vector<std::string> problems = loader.Validate();
    // Only the entry whose file is missing is listed. The entry "broken" has a file that fails
    // when it is built, and this check does not report it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"gone\""), std::string::npos) << problems[0];
}

TEST_F(AssetLoaderTest, TwoObjectTemplateIsHeldByAContainerAndReleased) {
    root.CreateChild("Before");
    auto first = loader.InstantiateAsync("pair", &root);
    auto second = loader.InstantiateAsync("pair", &root);
    NextFrame({first.get(), second.get()});
    ASSERT_TRUE(first->Succeeded()) << first->Error();
    ASSERT_TRUE(second->Succeeded()) << second->Error();

    SceneObject* box = first->Result();
    ASSERT_NE(box, nullptr);
    // A template with several top objects gets a container named after its address, so the caller
    // has one object to hold and release.
    EXPECT_EQ(box->Name(), "pair");
    EXPECT_EQ(box->Parent(), &root);
    ASSERT_EQ(box->ChildCount(), 2u);
    EXPECT_EQ(box->Child(0)->Name(), "Left");
    EXPECT_EQ(box->Child(1)->Name(), "Right");
    // Each instance's paths point into itself, not into the one built before it.
    for (auto& h : {first, second}) {
        SceneObject* inst = h->Result();
        EXPECT_EQ(inst->FindChild("Left")->GetComponent<Recorder>()->m_other, inst->FindChild("Right"));
    }

    EXPECT_TRUE(loader.Release(first));
    // The result is cleared straight away, while the objects go at the flush. The sibling made
    // before and the second instance must both survive it.
    EXPECT_EQ(first->Result(), nullptr);
    SceneObject::FlushDestroyed();
    ASSERT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(root.Child(0)->Name(), "Before");
    EXPECT_EQ(root.Child(1), second->Result());
    EXPECT_FALSE(loader.Release(first));
}

TEST_F(AssetLoaderTest, SingleTopObjectIsTheInstanceAndCanBeReleasedByObject) {
    auto h = loader.InstantiateAsync("chara1", &root);
    NextFrame({h.get()});
    SceneObject* chara = h->Result();
    ASSERT_NE(chara, nullptr) << h->Error();
    // With one top object no container is added: the instance keeps its own name and is a direct
    // child of the parent.
    EXPECT_EQ(chara->Name(), "Chara");
    EXPECT_EQ(chara->Parent(), &root);
    EXPECT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(chara->GetComponent<Recorder>()->m_other, chara->FindChild("Face"));

    // An object that the loader did not build is refused, so a release by object cannot destroy
    // something unrelated.
    SceneObject stranger("Stranger");
    EXPECT_FALSE(loader.ReleaseInstance(&stranger));
    EXPECT_TRUE(loader.ReleaseInstance(chara));
    EXPECT_TRUE(h->IsReleased());
    SceneObject::FlushDestroyed();
    EXPECT_EQ(root.ChildCount(), 0u);
    // Deleted by a release or by anyone else, the result never dangles.
    auto again = loader.InstantiateAsync("chara1", &root);
    NextFrame({again.get()});
    ASSERT_NE(again->Result(), nullptr);
    again->Result()->Destroy();
    SceneObject::FlushDestroyed();
    EXPECT_EQ(again->Result(), nullptr);
    // The object was already destroyed by other means, so there is nothing left to release and the
    // call returns false.
    EXPECT_FALSE(loader.Release(again));
}

struct ParentFate {
    const char* name;
    bool flush;  // deleted before the poll, or only queued for destruction
};

class ParentGoneTest : public AssetLoaderTest, public ::testing::WithParamInterface<ParentFate> {};

TEST_P(ParentGoneTest, CompletesAsFailedAndBuildsNothing) {
    SceneObject* parent = root.CreateChild("CharaNode");
    auto h = loader.InstantiateAsync("chara1", parent);
    // The parent goes away after the request and before the poll, so the loader finds out only
    // when it is about to build.
    parent->Destroy();
    if (GetParam().flush) SceneObject::FlushDestroyed();
    NextFrame({h.get()});
    EXPECT_FALSE(h->Succeeded());
    EXPECT_EQ(h->Result(), nullptr);
    // After a flush the parent is deleted and its pointer must not be followed, so its children
    // are counted only in the queued case.
    if (!GetParam().flush) {
        EXPECT_EQ(parent->ChildCount(), 0u);
    }
    SceneObject::FlushDestroyed();
    EXPECT_EQ(root.ChildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fates, ParentGoneTest,
                         ::testing::Values(ParentFate{"Deleted", true}, ParentFate{"BeingDestroyed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetLoaderTest, ReleaseBeforeCompletionCancelsTheInstance) {
    auto h = loader.InstantiateAsync("chara1", &root);
    // Releasing a request that is still under way succeeds. The handle still becomes done at the
    // next poll, as failed, and nothing is built.
    EXPECT_TRUE(loader.Release(h));
    loader.WaitForReads();
    loader.Poll();
    EXPECT_TRUE(h->IsDone());
    EXPECT_FALSE(h->Succeeded());
    EXPECT_EQ(h->Result(), nullptr);
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST_F(AssetLoaderTest, TemplateThatDoesNotLoadLeavesNothingBehind) {
    Log::StartCapture();
    auto h = loader.InstantiateAsync("broken", &root);
    NextFrame({h.get()});
    const std::string log = Log::StopCapture();
    EXPECT_FALSE(h->Succeeded());
    // The handle's error names the unknown component and the log names the template file. No
    // partly built object may remain under the parent.
    EXPECT_NE(h->Error().find("NoSuchComponent"), std::string::npos) << h->Error();
    EXPECT_NE(log.find("ASSETS: templates/Broken.json"), std::string::npos) << log;
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST_F(AssetLoaderTest, NullParentFailsOnTheNextFrame) {
    // A null parent does not fail in the call itself; the failure arrives through the handle at
    // the poll.
    auto h = loader.InstantiateAsync("chara1", nullptr);
    NextFrame({h.get()});
    EXPECT_FALSE(h->Succeeded());
}

// Catalog entries that cannot be used are reported and left out; the good ones stay.
struct BadCatalog {
    const char* name;
    const char* text;
    const char* problem;
};

class AssetCatalogTest : public ::testing::TestWithParam<BadCatalog> {};

TEST_P(AssetCatalogTest, ReportsTheProblemAndKeepsGoodEntries) {
    const AssetCatalog c = AssetCatalog::Parse(GetParam().text, "dir");
    ASSERT_FALSE(c.Problems().empty());
    EXPECT_NE(c.Problems()[0].find(GetParam().problem), std::string::npos) << c.Problems()[0];
    EXPECT_FALSE(c.Has("bad"));
    // Rows that have a good entry next to the bad one must keep it, with its path joined to the
    // catalog's folder. The other rows have nothing to keep.
    if (std::string(GetParam().text).find("\"ok\"") != std::string::npos) {
        EXPECT_EQ(c.FullPath("ok"), "dir/a/ok.json");
        EXPECT_EQ(c.Size(), 1u);
    }
}

// In the last row, "a/.." leads back to the asset folder and the second ".." leaves it, so looking
// at the start of the path alone would not catch it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetCatalogTest,
    ::testing::Values(
        BadCatalog{"NotJson", "{\"addresses\": ", "not a JSON object"},
        BadCatalog{"NoAddresses", R"({"adresses": {}})", "unknown key \"adresses\""},
        BadCatalog{"AddressesNotAnObject", R"({"addresses": ["a"]})", "must be an object"},
        BadCatalog{"NotAFileName", R"({"addresses": {"ok": "a/ok.json", "bad": 5}})", "\"bad\" must name a file"},
        BadCatalog{"Absolute", R"({"addresses": {"ok": "a/ok.json", "bad": "/etc/passwd"}})", "not a path inside"},
        BadCatalog{"ClimbsOut", R"({"addresses": {"ok": "a/ok.json", "bad": "a/../../x"}})", "not a path inside"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
