#include "platform/windows/page.h"

#include <spellcheck.h>

#include <gtest/gtest.h>

#include "platform/windows/com_handler.h"

namespace mirel {
namespace {

std::string read_all(IStream* stream) {
  std::string bytes(100, '\0');
  ULONG size = 0;
  if (stream) stream->Read(bytes.data(), bytes.size(), &size);
  return bytes.substr(0, size);
}

TEST(PageHost, ServesFilesByTheirPathBelowItsOwnOriginOnly) {
  PageHost host;
  host.setup.serve = [](std::string_view path) -> std::optional<PageFile> {
    if (path != "/assets/a.js") return std::nullopt;
    return PageFile{"text/javascript", "run()"};
  };

  const PageResponse found = host.respond(L"http://mirel.localhost/assets/a.js?v=1#top");
  EXPECT_EQ(found.status, 200);
  EXPECT_EQ(found.headers, L"Content-Type: text/javascript");
  EXPECT_EQ(read_all(found.body.Get()), "run()");

  for (const wchar_t* url : {L"http://mirel.localhost/assets/b.js", L"http://mirel.localhost",
                             L"http://other.localhost/assets/a.js", L""}) {
    EXPECT_EQ(host.respond(url).status, 404) << url;
  }
}

TEST(PageHost, KeepsAWindowOnItsOwnPages) {
  EXPECT_TRUE(PageHost::may_navigate_to(L"http://mirel.localhost/index.html"));
  EXPECT_TRUE(PageHost::may_navigate_to(L"blob:http://mirel.localhost/0b5e"));
  for (const wchar_t* url : {L"file:///C:/dropped.html", L"http://mirel.localhost.example/",
                             L"http://mirel.localhost:81/", L"http://mirel.localhost@example/"}) {
    EXPECT_FALSE(PageHost::may_navigate_to(url)) << url;
  }
}

TEST(ShippedLibrary, IsLoadedFromTheExecutablesFolderAndNoOther) {
  namespace fs = std::filesystem;
  const fs::path any_library = R"(C:\windows\system32\version.dll)";
  const fs::path shipped = executable_path().replace_filename("shipped.dll");
  const fs::path planted = fs::temp_directory_path() / "planted.dll";
  for (const fs::path& copy : {shipped, planted})
    CopyFileW(any_library.c_str(), copy.c_str(), FALSE);
  const fs::path working_folder = fs::current_path();
  fs::current_path(planted.parent_path());

  EXPECT_TRUE(load_shipped_function("shipped.dll", "VerQueryValueW"));
  EXPECT_FALSE(load_shipped_function("shipped.dll", "Missing"));
  EXPECT_FALSE(load_shipped_function("planted.dll", "VerQueryValueW"));
  fs::current_path(working_folder);
}

TEST(ComHandlers, MakeObjectsThatOutliveThemButThenCallNothing) {
  using Callback = ISpellCheckerChangedEventHandler;  // any such interface
  std::optional<ComHandlers> handlers(std::in_place);
  const auto calls = std::make_shared<int>();
  auto handler = handlers->make<Callback>(__uuidof(Callback), [calls](auto*) { ++*calls; });

  Callback* kept = nullptr;
  EXPECT_EQ(handler->QueryInterface(__uuidof(IStream), reinterpret_cast<void**>(&kept)),
            E_NOINTERFACE);
  ASSERT_EQ(handler->QueryInterface(__uuidof(Callback), reinterpret_cast<void**>(&kept)), S_OK);
  handler.Reset();

  kept->Invoke(nullptr);
  handlers.reset();
  kept->Invoke(nullptr);
  EXPECT_EQ(*calls, 1);

  kept->Release();
  EXPECT_EQ(calls.use_count(), 1);
}

}  // namespace
}  // namespace mirel
